#pragma once
// What pages ask of the small info window (core/ui/TInfoForm); the page context hands it out
// (TPageHost::infoForm), made on the first call.
#include <QString>

class IInfoForm {
public:
    virtual ~IInfoForm() = default;
    // Sets the caption, the header, the text, whether the memo is read-only and its scroll bars,
    // then shows the window modally.
    virtual int ShowInfo(const QString& caption, const QString& header, const QString& text, bool readOnly = true,
                         bool verticalScrollBar = true) = 0;
    // The program's version history in the current language: after an update (IsUpdated) under
    // the update line of the language, on request under "Version History".
    virtual void PaintHistory(bool IsUpdated) = 0;
};
