#pragma once
// The window's language application: it puts the texts of the current language on the window
// (the language bindings, i18n/ui/UpdateLanguage.h), then tells what paints texts of its own.
#include <QObject>

class TLanguageApplication : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The texts of the current language have been applied to the window.
    void applied();
};
