#include "i18n/Language.h"

int LanguageFromLocale(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::German: return 1;
    case QLocale::Swedish: return 3;
    case QLocale::French: return 4;
    case QLocale::Dutch: return 5;
    case QLocale::Spanish: return 6;
    case QLocale::Italian: return 7;
    default: return 2;
    }
}
