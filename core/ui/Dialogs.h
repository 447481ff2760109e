#pragma once
// Every message box of the program goes through here. Tests install a responder that records
// each message and answers it, so that nothing in a test waits for a person.
#include <QString>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
    mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6,
};
using TMsgDlgButtons = unsigned;

// The answer: which button closed the box.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

extern const QString kAppCaption; // "OrloCalculator"

struct DialogRecord {
    QString caption;
    QString text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
};
using DialogResponder = std::function<int(const DialogRecord&)>;

// A message box captioned caption; returns the TModalResult of the button pressed.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, const QString& caption = kAppCaption);
// A plain notice captioned with the application's title, with an OK button.
void ShowMessage(const QString& text);

// Replaces the real boxes (tests); an empty responder restores them.
void SetDialogResponder(DialogResponder responder);

// Every small form is shown modally through here, so that tests can answer it instead of a person.
using FormResponder = std::function<int(QDialog&)>;
int ShowModal(QDialog& form);
void SetFormResponder(FormResponder responder);
// Places a form that has no parent widget over the middle of the window it belongs to (its
// first opening at the size of its layout), its title bar kept on the screen, and tells the
// window system whose form it is.
void PlaceOverWindow(QWidget& form, QWidget& owner);

// The file-dialog filter of a text row written as "Description |*.ext;*.ext2" (pairs may follow,
// each "|"-separated), in Qt's form "Description (*.ext ...)"; every pattern is offered in its given,
// upper- and lower-case spelling, since file names here tell letter case apart.
QString FileDialogFilter(const QString& pairs);

// Shows the window's open dialog (one dialog, kept between uses) with the caller's title and
// filter, in the desktop folder, through the form responder; the chosen file, or empty when
// cancelled.
QString ChooseOpenFileDialog(QFileDialog& dialog, const QString& title, const QString& filter);
// The save dialog of the pictures and the workbook, shown through the form responder, in the
// folder of start with its file name given; the question before overwriting is the caller's. The
// chosen file with suffix added when it has none, or empty when cancelled.
QString ChooseSaveFileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix, const QString& start);
