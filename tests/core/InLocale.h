#pragma once
// A fixture that runs a test once in each locale our users have: the C locale and two with a
// decimal comma (German with "." and Swedish with a blank as the group separator). The C locale
// and Qt's default locale are both set; a locale the machine cannot set fails the test, naming it.
#include <gtest/gtest.h>

#include <QLocale>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>

struct LocaleCase {
    const char* name;         // as setlocale takes it
    const char* decimalPoint; // as localeconv then gives it
};

inline void PrintTo(const LocaleCase& l, std::ostream* os) { *os << l.name; }

inline const LocaleCase kEveryLocale[] = {{"C", "."}, {"de_DE.UTF-8", ","}, {"sv_SE.UTF-8", ","}};

class InLocale : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        const LocaleCase& l = GetParam();
        ASSERT_NE(std::setlocale(LC_ALL, l.name), nullptr)
            << "the locale " << l.name << " cannot be set on this machine (create it with localedef, "
            << "e.g. localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
        ASSERT_STREQ(std::localeconv()->decimal_point, l.decimalPoint) << "in the locale " << l.name;
        QLocale::setDefault(std::string(l.name) == "C" ? QLocale::c() : QLocale(QString::fromLatin1(l.name)));
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        QLocale::setDefault(savedQt_);
    }

private:
    const std::string saved_ = std::setlocale(LC_ALL, nullptr);
    const QLocale savedQt_;
};

// "de_DE.UTF-8" -> "de_DE_UTF_8", for the test names.
inline std::string LocaleTestName(const ::testing::TestParamInfo<LocaleCase>& info) {
    std::string s = info.param.name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

#define ORLO_IN_EVERY_LOCALE(suite) \
    INSTANTIATE_TEST_SUITE_P(Locales, suite, ::testing::ValuesIn(kEveryLocale), LocaleTestName)

// A ctest entry that runs a test program under another locale (LANG=de_DE.UTF-8) names in
// ORLO_DECIMAL_POINT the decimal point that the program must then have taken from it; in the
// other entries there is nothing to compare and the check reports itself skipped.
inline const char* DecimalPointOfTheEntry() { return std::getenv("ORLO_DECIMAL_POINT"); }
inline void ExpectTheEnvironmentsDecimalPoint(const char* expected) {
    const char* lang = std::getenv("LANG");
    EXPECT_STREQ(std::localeconv()->decimal_point, expected) << "C locale under LANG=" << (lang ? lang : "");
    EXPECT_EQ(QLocale::system().decimalPoint(), QString::fromUtf8(expected)) << "Qt under LANG=" << (lang ? lang : "");
    EXPECT_EQ(QLocale().decimalPoint(), QString::fromUtf8(expected)) << "Qt's default under LANG=" << (lang ? lang : "");
}
