#include "core/ui/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QWindow>
#include <algorithm>

#include "core/Files.h"

const QString kAppCaption = QStringLiteral("OrloCalculator");

namespace {
DialogResponder& responder() {
    static DialogResponder r;
    return r;
}

QMessageBox::Icon iconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonMap { TMsgDlgBtn ours; QMessageBox::StandardButton qt; TModalResult result; };
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

// A message box waits for the user: it shows the normal cursor, whatever work around it shows the
// busy one, and the busy cursor comes back once the box is answered. (A form keeps the cursor it
// is given: one that takes long to paint shows the busy cursor until it is on the screen.)
class NormalCursorWhileWaiting {
public:
    NormalCursorWhileWaiting() {
        const QCursor* c = QApplication::overrideCursor();
        pushed_ = c && c->shape() != Qt::ArrowCursor;
        if (pushed_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursorWhileWaiting() {
        if (pushed_) QApplication::restoreOverrideCursor();
    }
    NormalCursorWhileWaiting(const NormalCursorWhileWaiting&) = delete;
    NormalCursorWhileWaiting& operator=(const NormalCursorWhileWaiting&) = delete;

private:
    bool pushed_ = false;
};
} // namespace

void SetDialogResponder(DialogResponder r) { responder() = std::move(r); }

namespace {
FormResponder& formResponder() {
    static FormResponder r;
    return r;
}
} // namespace

void SetFormResponder(FormResponder r) { formResponder() = std::move(r); }

int ShowModal(QDialog& form) {
    if (formResponder()) return formResponder()(form);
    return form.exec();
}

void PlaceOverWindow(QWidget& form, QWidget& owner) {
    if (&form == &owner) return;
    if (!form.testAttribute(Qt::WA_Resized)) form.adjustSize();
    QRect r = form.frameGeometry();
    r.moveCenter(owner.frameGeometry().center());
    if (const QScreen* screen = owner.screen()) {
        const QRect avail = screen->availableGeometry();
        r.moveLeft(std::max(r.left(), avail.left()));
        r.moveTop(std::max(r.top(), avail.top()));
    }
    form.move(r.topLeft());
    if (QWindow* ownerWindow = owner.windowHandle()) {
        form.winId(); // the form's native window, to name its owner
        if (QWindow* w = form.windowHandle()) w->setTransientParent(ownerWindow);
    }
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, const QString& caption) {
    if (buttons == 0) buttons = mbOK;
    const NormalCursorWhileWaiting normal;
    if (responder()) return responder()({caption, text, type, buttons});
    QMessageBox box(iconOf(type), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    for (const ButtonMap& b : kButtons)
        if (buttons & b.ours) box.addButton(b.qt);
    const int pressed = box.exec();
    for (const ButtonMap& b : kButtons)
        if (pressed == b.qt) return b.result;
    return (buttons & mbCancel) ? mrCancel : mrNone; // closed by Escape or the window's close box
}

void ShowMessage(const QString& text) {
    const QString title = QApplication::applicationDisplayName().isEmpty() ? kAppCaption : QApplication::applicationDisplayName();
    MessageDlg(text, mtCustom, mbOK, title);
}

QString FileDialogFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString& v : {p.trimmed(), p.trimmed().toUpper(), p.trimmed().toLower()})
                if (!patterns.contains(v)) patterns << v;
        filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

QString ChooseOpenFileDialog(QFileDialog& dialog, const QString& title, const QString& filter) {
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    dialog.setDirectory(DesktopOrHomeFolder());
    const int result = ShowModal(dialog);
    // The suggestions for a typed path are a window of their own, which the dialog closing on
    // Return would leave on the screen (the window keeps its dialog for the next use).
    for (QCompleter* c : dialog.findChildren<QCompleter*>())
        if (c->popup()) c->popup()->hide();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseSaveFileDialog(QWidget* parent, const QString& title, const QString& filter, const QString& suffix, const QString& start) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    // The question before overwriting is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QFileInfo info(start);
    if (info.dir().exists()) dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    QString file = dialog.selectedFiles().constFirst();
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty()) file += QLatin1Char('.') + suffix;
    return file;
}
