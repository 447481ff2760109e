/*
 * Shows one picture scaled to the window, with an editable note and date laid over its top edge.
 * FormShow loads the picture, fills the fields and sizes the window, and each resize scales again
 * from the kept picture. An edit reveals the save button, which hands note and date to the
 * SaveChanges callback and closes the form as accepted.
 */
#include "journal/ui/TPicForm.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/Pictures.h"
#include "core/ui/PageKit.h"
#include "core/ui/ShownPicture.h"
#include "i18n/TextTable.h"
#include "journal/ui/PicturePane.h"
#include "core/ui/widgets/DateField.h"

#include <cmath>

namespace {
constexpr int kRowNote = 106, kRowSaveChanges = 839;
} // namespace

TPicForm::TPicForm(QWidget* parent, int mode) : QDialog(parent), mode_(mode) {
    setObjectName(QStringLiteral("TPicForm"));
    ImageEnView = named(new TPictureView(this), "ImageEnView");
    ImageEnView->setCursor(Qt::ArrowCursor);
    ImageEnView->setStyleSheet(QStringLiteral("background: black;"));
    ENote = named(new QLineEdit(this), "ENote");
    DTPDate = named(new TDateField(TDateField::Shows::Date, this), "DTPDate");
    BtnSaveChanges = named(new QPushButton(this), "BtnSaveChanges");
    BtnSaveChanges->hide();
    // textEdited reports typing but not setText, so filling the note in FormShow does not reveal
    // the button. The date has no such distinction, which is why FormShow blocks its signals.
    connect(ENote, &QLineEdit::textEdited, BtnSaveChanges, &QWidget::show);
    connect(DTPDate, &TDateField::dateChanged, BtnSaveChanges, &QWidget::show);
    // Entering the note selects its text.
    ENote->installEventFilter(this);
    connect(BtnSaveChanges, &QPushButton::clicked, this, &TPicForm::BtnSaveChanges_Click);
}

bool TPicForm::FormShow(const QString& file, const QString& caption, const QString& note, TDateTime date) {
    const QImage image = LoadShownPicture(file, parentWidget() ? parentWidget() : this);
    if (image.isNull()) {
        // Deferred to the event loop, because a reject before exec() has started would not end the
        // dialog.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    picture_ = QPixmap::fromImage(image);
    setWindowTitle(caption);
    ENote->setText(note);
    ENote->setToolTip(UiText(kRowNote));
    ENote->setPlaceholderText(UiText(kRowNote));
    BtnSaveChanges->setText(UiText(kRowSaveChanges));
    {
        const QSignalBlocker quiet(DTPDate);
        DTPDate->setDate(TDateTimeToQDateTime(date).date());
    }
    // The fraction of a day that the date field cannot hold: 45000.75 leaves 0.75, which is 18:00.
    // Date() adds it back.
    time_ = date - std::floor(date);
    BtnSaveChanges->hide();
    // The picture's own size when it is smaller than the screen in a direction, else the screen's.
    const QScreen* screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    const QSize frame = frameGeometry().size() - geometry().size();
    QSize size = picture_.size();
    // Only a picture that reaches the screen in both directions takes this branch. One of 3000 x
    // 500 on a 1920 x 1080 area goes to the next, which cuts the width to the area less the frame
    // and keeps the height of 500.
    if (size.width() >= area.width() && size.height() >= area.height()) size = area.size() - frame;
    else size = size.expandedTo(minimumFormSize()).boundedTo(area.size() - frame);
    resize(size);
    move(area.center() - QPoint(width() / 2, height() / 2));
    // Called directly because resize() sends no event at once for a hidden window, and none for an
    // unchanged size.
    FormResize();
    return true;
}

void TPicForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    FormResize();
}

bool TPicForm::eventFilter(QObject* o, QEvent* e) {
    // Deferred because the mouse press that brought the focus is handled afterwards and would
    // clear the selection.
    if (o == ENote && e->type() == QEvent::FocusIn) QTimer::singleShot(0, ENote, &QLineEdit::selectAll);
    return QDialog::eventFilter(o, e);
}

// A small picture still leaves room for the note, the save button and the date along the top.
QSize TPicForm::minimumFormSize() const {
    // The button must first fit its present caption, since its width enters the sum: a button 100
    // wide gives a minimum of 422 x 154.
    BtnSaveChanges->adjustSize();
    return {4 + 160 + 12 + BtnSaveChanges->width() + 12 + 130 + 4, 4 + 26 + 4 + 120};
}

void TPicForm::FormResize() {
    ImageEnView->setGeometry(rect());
    // Scales from the full picture rather than from the last result, so repeated resizing does not
    // add up losses.
    if (!picture_.isNull()) ImageEnView->setPixmap(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const int w = width();
    DTPDate->setGeometry(w - 4 - 130, 4, 130, 26);
    ENote->setGeometry(4, 4, std::max(60, w / 4), 26);
    BtnSaveChanges->adjustSize();
    BtnSaveChanges->move((w - BtnSaveChanges->width()) / 2, 4);
}

QString TPicForm::Note() const { return ENote->text(); }

TDateTime TPicForm::Date() const {
    const QDate d = DTPDate->date();
    return EncodeDateTime(d.year(), d.month(), d.day()) + time_;
}

void TPicForm::BtnSaveChanges_Click() {
    // When the date is not accepted the form stays open and nothing is handed over.
    if (!DatesTaken({DTPDate})) return;
    if (SaveChanges) SaveChanges(Note(), Date());
    accept();
}
