#pragma once
// The process-wide state a test may change: the current language and the language of the FAQ
// (the text table and the built-in tables are filled once and stay as they are). A guard saves
// both when it is made and puts them back when it goes, so that no test hands its language on
// to the next one; the fixture holds a guard for the whole of each test.
#include <QChar>
#include <gtest/gtest.h>

#include "core/FormatSettings.h"

class ProcessStateGuard {
public:
    ProcessStateGuard();
    // Saves the state, then sets the current language.
    explicit ProcessStateGuard(int language);
    ~ProcessStateGuard();
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

private:
    int language_;
    int faqLanguage_;
};

// A test fixture that gives the process-wide state back after every test.
class ProcessStateTest : public ::testing::Test {
private:
    ProcessStateGuard processState_;
};

// Puts back the user's decimal separator that a test changed to write numbers as another user.
struct DecimalSeparatorGuard {
    QChar saved = LocaleDecimalSeparator();
    explicit DecimalSeparatorGuard(QChar c) { InitFormatSettings(c); }
    ~DecimalSeparatorGuard() { InitFormatSettings(saved); }
};
