#include "support/ProcessState.h"

#include "i18n/MiniFaq.h"
#include "i18n/TextTable.h"

ProcessStateGuard::ProcessStateGuard() : language_(Language), faqLanguage_(FaqLanguage) {}

ProcessStateGuard::ProcessStateGuard(int language) : ProcessStateGuard() { Language = language; }

ProcessStateGuard::~ProcessStateGuard() {
    Language = language_;
    FaqLanguage = faqLanguage_;
}
