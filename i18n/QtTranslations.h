#pragma once
// Qt's own texts (the buttons of the message boxes, the file dialogs, the context menus of the
// edits) in the chosen language, from the translations of the system's Qt in
// QLibraryInfo::path(QLibraryInfo::TranslationsPath) (Debian: qt6-translations-l10n).
#include <QString>

// Installs Qt's translation of the language 1..7 into the application, in place of the one
// installed before; English is Qt's own and needs none. False when the language's translation is
// not installed on this machine: Qt's texts then stay English.
bool InstallQtTranslation(int language);

// The file of Qt's translation of a language 1..7 ("qt_de.qm"); empty for English.
QString QtTranslationFile(int language);

// The language of the system for the program's texts and for Qt's own: what the program speaks
// from its first box on, until a settings file names another.
void UseSystemLanguage();
