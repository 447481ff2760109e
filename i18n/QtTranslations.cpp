/*
 * Swaps Qt's own translation file in and out of the running application. One static record holds
 * the translator in use and its language; InstallQtTranslation replaces both, and
 * UseSystemLanguage calls it after setting the program's language. English is represented by no
 * translator at all.
 */
#include "i18n/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "i18n/Language.h"
#include "i18n/TextTable.h"

namespace {
// The language codes of Qt's translation files, by language 1..7.
const char* const kQtCodes[7] = {"de", "en", "sv", "fr", "nl", "es", "it"};
constexpr int kEnglish = 2;

struct Installed {
    std::unique_ptr<QTranslator> translator;
    int language = kEnglish;
};
Installed& installed() {
    static Installed i;
    return i;
}
} // namespace

QString QtTranslationFile(int language) {
    if (language < 1 || language > 7 || language == kEnglish) return {};
    return QStringLiteral("qt_%1.qm").arg(QLatin1String(kQtCodes[language - 1]));
}

bool InstallQtTranslation(int language) {
    Installed& current = installed();
    // Without a loaded translator only English counts as installed, so a language whose file was
    // not found is looked for again on the next call.
    if (language == current.language && (language == kEnglish || current.translator)) return true;
    std::unique_ptr<QTranslator> next;
    const QString file = QtTranslationFile(language);
    bool found = file.isEmpty();
    if (!file.isEmpty()) {
        next = std::make_unique<QTranslator>();
        found = next->load(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(file));
        if (!found) next.reset();
    }
    // Removed before the assignment below destroys it.
    if (current.translator) QCoreApplication::removeTranslator(current.translator.get());
    current.translator = std::move(next);
    current.language = language;
    if (current.translator) QCoreApplication::installTranslator(current.translator.get());
    return found;
}

void UseSystemLanguage() {
    SetCurrentLanguage(LanguageFromLocale(QLocale::system()));
    InstallQtTranslation(Language);
}
