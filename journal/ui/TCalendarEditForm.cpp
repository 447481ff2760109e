/*
 * Builds the calendar's task dialog, collects its fields into a TCalTaskInput and hands that to
 * SaveCalTask together with Tag, which names the entry being written. The caller sets Tag and the
 * fields first and then runs FormShow, because the save button's caption depends on Tag. Saving is
 * reached from the button or from Enter in the text field. The outcome decides whether the dialog
 * stays open, and Saved runs only after a real save. However the dialog closes, done() copies the
 * interval and the repeat box into the remembered fields.
 */
#include "journal/ui/TCalendarEditForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DateTime.h"
#include "core/Numbers.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LazyPicture.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/DateField.h"

namespace {
// Rows of the text table.
constexpr int kRowSave = 199, kRowAssignmentDate = 259, kRowNewEntry = 277, kRowDays = 304, kRowRepeat = 323, kRowRemindAgain = 326,
              kRowAdd = 548, kRowSaveAsComment = 1170, kRowSaveAsCommentHint = 1171;
// Upper end of the interval's range; the lower end is 1, so a repeat of zero days is outside it.
constexpr int kMaxRepeatDays = 50000;
} // namespace

TCalendarEditForm::TCalendarEditForm(TCalendar& tasks) : QDialog(nullptr), tasks_(tasks) {
    setObjectName(QStringLiteral("TCalendarEditForm"));
    setModal(true);
    setFixedSize(520, 250);
    LCalSaveDate = named(new QLabel(this), "LCalSaveDate");
    LCalSaveDate->setGeometry(16, 14, 200, 24);
    CalCalPanel = named(new TDateField(TDateField::Shows::Date, this), "CalCalPanel");
    CalCalPanel->setGeometry(220, 12, 140, 28);
    ECalComment = named(new QLineEdit(this), "ECalComment");
    ECalComment->setGeometry(16, 52, 450, 28);
    // The filter lets this form see Enter and Escape before the line edit does.
    ECalComment->installEventFilter(this);
    BtnClearCalComment = named(new QPushButton(this), "BtnClearCalComment");
    BtnClearCalComment->setIcon(TLazyPicture([] { return Artwork::Tool(Artwork::ToolIcon::ClearFilter, 18); }, QSize(18, 18)).icon());
    BtnClearCalComment->setGeometry(472, 52, 32, 28);
    BtnClearCalComment->setCursor(Qt::PointingHandCursor);
    CbSaveSerialCalEntry = named(new QCheckBox(this), "CbSaveSerialCalEntry");
    CbSaveSerialCalEntry->setGeometry(16, 94, 480, 24);
    LCalSerEnt1 = named(new QLabel(this), "LCalSerEnt1");
    LCalSerEnt1->setGeometry(40, 124, 270, 28);
    SECalSerEnt = named(new TFloatSpinEdit(this, 0, 1), "SECalSerEnt");
    SECalSerEnt->setRoundsToWhole(true);
    SECalSerEnt->setDesignRange(1, kMaxRepeatDays);
    SECalSerEnt->setGeometry(316, 124, 90, 28);
    // RememberedDays still has its initial 50 here; TakeRemembered replaces it once the settings
    // are known.
    SECalSerEnt->setValue(RememberedDays);
    LCalSerEnt2 = named(new QLabel(this), "LCalSerEnt2");
    LCalSerEnt2->setGeometry(412, 124, 90, 28);
    CBSaveAsCommentIfDone = named(new QCheckBox(this), "CBSaveAsCommentIfDone");
    CBSaveAsCommentIfDone->setGeometry(16, 164, 488, 24);
    CBSaveAsCommentIfDone->installEventFilter(this);
    BtnSaveCalendarTask = named(new QPushButton(this), "BtnSaveCalendarTask");
    BtnSaveCalendarTask->setGeometry(344, 204, 160, 32);
    BtnSaveCalendarTask->setCursor(Qt::PointingHandCursor);
    BtnSaveCalendarTask->setAutoDefault(false);
    // The connection below is not made yet, and an unchecked box raises no toggled signal of its
    // own, so the interval row is hidden by this direct call.
    CbSaveSerialCalEntryClick();

    // toggled also fires when code changes the box, so a setChecked from a caller shows or hides
    // the interval row just as a click does.
    connect(CbSaveSerialCalEntry, &QCheckBox::toggled, this, &TCalendarEditForm::CbSaveSerialCalEntryClick);
    connect(BtnSaveCalendarTask, &QPushButton::clicked, this, &TCalendarEditForm::BtnSaveCalendarTaskClick);
    connect(BtnClearCalComment, &QPushButton::clicked, ECalComment, &QLineEdit::clear);
}

void TCalendarEditForm::FormShow() {
    ECalComment->setPlaceholderText(UiText(kRowNewEntry));
    LCalSaveDate->setText(UiText(kRowAssignmentDate));
    LCalSerEnt1->setText(UiText(kRowRemindAgain));
    LCalSerEnt2->setText(UiText(kRowDays));
    CbSaveSerialCalEntry->setText(UiText(kRowRepeat));
    CBSaveAsCommentIfDone->setText(UiText(kRowSaveAsComment));
    CBSaveAsCommentIfDone->setToolTip(UiText(kRowSaveAsCommentHint));
    BtnSaveCalendarTask->setText(UiText(Tag == 0 ? kRowAdd : kRowSave));
    CbSaveSerialCalEntryClick();
    ECalComment->setFocus();
}

// The interval and its two labels are visible only while the repeat box is checked. Hiding does
// not clear the number, so it returns unchanged when the box is checked again.
void TCalendarEditForm::CbSaveSerialCalEntryClick() {
    const bool on = CbSaveSerialCalEntry->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LCalSerEnt1, SECalSerEnt, LCalSerEnt2}) w->setVisible(on);
}

void TCalendarEditForm::BtnSaveCalendarTaskClick() {
    // If the date field is not taken, nothing is saved and the form stays open.
    if (!DatesTaken({CalCalPanel})) return;
    // A number still being typed becomes the spin edit's value only on commit; without this,
    // Value() below could return the earlier interval.
    SECalSerEnt->commitEdit();
    const QDate day = CalCalPanel->date();
    TCalTaskInput in;
    in.date = EncodeDateTime(day.year(), day.month(), day.day());
    in.text = ECalComment->text();
    in.repeat = CbSaveSerialCalEntry->isChecked();
    // Passed on even when the repeat box is off; in.repeat tells whether it applies.
    in.repeatDays = ClampedInt(SECalSerEnt->Value());
    in.saveAsComment = CBSaveAsCommentIfDone->isChecked();
    // An empty text and a full calendar both leave the form open with its input intact, the full
    // one after a warning. Any other result closes the form.
    const TCalSaveResult r = SaveCalTask(tasks_, Tag, in);
    if (r == TCalSaveResult::EmptyText) return;
    if (r == TCalSaveResult::Full) {
        MessageDlg(CalendarFullMessage(), mtWarning, mbOK);
        return;
    }
    // Saved runs before accept(), so during the callback RememberedDays and RememberedRepeat still
    // hold the values from before this closing.
    if (r == TCalSaveResult::Saved && Saved) Saved();
    accept();
}

// Sets the fields and the controls together, because done() later overwrites the fields with
// whatever the controls show.
void TCalendarEditForm::TakeRemembered(int days, bool repeat) {
    RememberedDays = days;
    RememberedRepeat = repeat;
    SECalSerEnt->setValue(days);
    CbSaveSerialCalEntry->setChecked(repeat);
}

void TCalendarEditForm::done(int result) {
    // The interval and the repeat box are remembered whichever way the form closes.
    SECalSerEnt->commitEdit();
    // accept() and reject() both end in done(), so a cancelled edit keeps its interval and repeat
    // choice too.
    RememberedDays = ClampedInt(SECalSerEnt->Value());
    RememberedRepeat = CbSaveSerialCalEntry->isChecked();
    QDialog::done(result);
}

bool TCalendarEditForm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key, so the dialog's own Enter and Escape handling does not act
    // a second time.
    if (watched == ECalComment && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BtnSaveCalendarTaskClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    // The help cursor while the box of the measurement log has the focus.
    if (watched == CBSaveAsCommentIfDone) {
        // Focus events are only observed: they fall through to the base class, and the check box
        // still handles them.
        if (event->type() == QEvent::FocusIn) CBSaveAsCommentIfDone->setCursor(Qt::WhatsThisCursor);
        else if (event->type() == QEvent::FocusOut) CBSaveAsCommentIfDone->unsetCursor();
    }
    return QDialog::eventFilter(watched, event);
}
