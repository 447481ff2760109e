/*
 * Saves two language globals and restores the current one through its setter.
 */
#include "support/ProcessState.h"

#include "i18n/MiniFaq.h"
#include "i18n/TextTable.h"

ProcessStateGuard::ProcessStateGuard() : language_(Language), faqLanguage_(FaqLanguage) {}

// Delegating first saves the old language before this one replaces it.
ProcessStateGuard::ProcessStateGuard(int language) : ProcessStateGuard() { SetCurrentLanguage(language); }

ProcessStateGuard::~ProcessStateGuard() {
    SetCurrentLanguage(language_);
    FaqLanguage = faqLanguage_;
}
