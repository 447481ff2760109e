/*
 * Runs a set of countdowns off a single one-second clock, one grid row per countdown. The counting
 * state sits in timers_, while the form turns clicks, function keys and clock ticks into calls on
 * it and shows the result. MeasureTimer is started with a countdown and stopped once none is
 * running. Showing the window goes through FormShow, which fills in texts and stored values before
 * any autostart; closing it goes through FormClose, which stores the values and halts the clock.
 * The countdowns themselves are not cleared by closing, so a later show can carry on with them.
 */
#include "journal/ui/TMeasureTimerForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

#include "core/Numbers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"
#include "core/ui/PageRegistry.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PageContext.h"

namespace {
// Rows of the text table.
constexpr int kRowTimeIsUp = 346, kRowTimer = 347, kRowStartSelected = 390, kRowStopAll = 391, kRowName = 3411,
              kRowMinutes = 3412, kRowSeconds = 3413, kRowAutostart = 3414, kRowStartMarkedOnOpen = 3415,
              kRowStart = 3416, kRowStop = 3417;
// Font sizes of a row's display: 18 for the running time and the idle dashes, 9 for the text shown
// when the time is up.
constexpr int kRunningPoints = 18, kDonePoints = 9;
const QString kIdle = QStringLiteral("--:--");

// Timers are indexed from 0 but their object names count from 1: "ETimer" with n = 0 gives
// "ETimer1".
QString Numbered(const char* stem, int n) { return QString::fromLatin1(stem) + QString::number(n + 1); }
// The editor holds a floating-point value, while countdowns and settings take whole numbers, so it
// is rounded to the nearest one before the conversion: 4.6 becomes 5.
int WholeOf(const TFloatSpinEdit* e) { return ClampedInt(std::nearbyint(e->Value())); }
void SetPoints(QLabel* l, int points) {
    QFont f = l->font();
    f.setPointSize(points);
    l->setFont(f);
}
} // namespace

// Builds the controls once and leaves their captions empty. FormShow sets the captions from the
// text table on each show.
TMeasureTimerForm::TMeasureTimerForm(TSettingsModel& settings, QWidget* parent)
    : QDialog(parent), Sound(MakeTimerSound()), settings_(settings) {
    setObjectName(QStringLiteral("MeasureTimerForm"));
    setModal(false);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const int headers[] = {kRowName, kRowMinutes, kRowSeconds, kRowAutostart};
    for (int c = 0; c < 4; ++c) {
        auto* h = new QLabel(this);
        h->setObjectName(QStringLiteral("LTimerHeader") + QString::number(c + 1));
        // Keeps the text table row on the label itself, so that FormShow can find the headers
        // among the labels. The countdown displays carry no such property, read as 0 there, and
        // are skipped.
        h->setProperty("row", headers[c]);
        SetTextStyle(h, u"color: #4a6a8a;");
        grid->addWidget(h, 0, c);
    }
    for (int n = 0; n < kMeasureTimerCount; ++n) {
        // Grid row 0 holds the headers, so timer n sits one row lower.
        const int row = n + 1;
        ETimer[n] = named(new QLineEdit(this), Numbered("ETimer", n));
        SETimerMin[n] = named(new TFloatSpinEdit(this, 0, 1), Numbered("SETimerMin", n));
        SETimerMin[n]->setDesignRange(0, kMeasureTimerMaxMinutes);
        SETimerSec[n] = named(new TFloatSpinEdit(this, 0, 1), Numbered("SETimerSec", n));
        SETimerSec[n]->setDesignRange(0, kMeasureTimerMaxSeconds);
        CBTimer[n] = named(new QCheckBox(this), Numbered("CBTimerAuto", n));
        BtnStart[n] = named(new QPushButton(this), QStringLiteral("BtnT%1Start").arg(n + 1));
        BtnStop[n] = named(new QPushButton(this), QStringLiteral("BtnT%1Stop").arg(n + 1));
        LTimer[n] = named(new QLabel(this), Numbered("LTimer", n));
        LTimer[n]->setMinimumWidth(150);
        ETimer[n]->setMinimumWidth(160);
        SETimerMin[n]->setFixedWidth(80);
        SETimerSec[n]->setFixedWidth(80);
        grid->addWidget(ETimer[n], row, 0);
        grid->addWidget(SETimerMin[n], row, 1);
        grid->addWidget(SETimerSec[n], row, 2);
        grid->addWidget(CBTimer[n], row, 3, Qt::AlignCenter);
        grid->addWidget(BtnStart[n], row, 4);
        grid->addWidget(BtnStop[n], row, 5);
        grid->addWidget(LTimer[n], row, 6);
        // n is captured by value because each button must keep the index of its own row after the
        // loop has moved on.
        connect(BtnStart[n], &QPushButton::clicked, this, [this, n] { BtnStartClick(n); });
        connect(BtnStop[n], &QPushButton::clicked, this, [this, n] { BtnStopClick(n); });
        // The form sees F1..F5 before its editors.
        auto* key = new QShortcut(QKeySequence(Qt::Key_F1 + n), this);
        // The key codes are consecutive, so n = 4 gives F5. With the window context the key works
        // wherever the focus is inside this window.
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, n] { toggle(n); });
    }
    top->addLayout(grid);
    auto* bottom = new QHBoxLayout;
    // This box, named without a number, starts the marked timers on opening; the row boxes
    // CBTimerAuto1 and up do the marking.
    CBTimerAuto = named(new QCheckBox(this), "CBTimerAuto");
    bottom->addWidget(CBTimerAuto, 1);
    BtnStartAll = named(new QPushButton(this), "BtnStartAll");
    BtnStopAll = named(new QPushButton(this), "BtnStopAll");
    bottom->addWidget(BtnStartAll);
    bottom->addWidget(BtnStopAll);
    top->addLayout(bottom);
    connect(BtnStartAll, &QPushButton::clicked, this, &TMeasureTimerForm::BtnStartAllClick);
    connect(BtnStopAll, &QPushButton::clicked, this, &TMeasureTimerForm::BtnStopAllClick);
    // MeasureTimerTimer calls Tick once per timeout, so this interval sets the pace of the
    // countdowns.
    MeasureTimer.setInterval(1000);
    connect(&MeasureTimer, &QTimer::timeout, this, &TMeasureTimerForm::MeasureTimerTimer);
    for (int n = 0; n < kMeasureTimerCount; ++n) {
        BtnStop[n]->setEnabled(false);
        showIdle(n, kIdle, kRunningPoints);
    }
}

TMeasureTimerForm::~TMeasureTimerForm() = default;

// Sets text and font size together, because the two kinds of text need different sizes. It also
// writes the time-is-up message, not just the idle dashes.
void TMeasureTimerForm::showIdle(int n, const QString& text, int points) {
    LTimer[n]->setText(text);
    SetPoints(LTimer[n], points);
}

void TMeasureTimerForm::BtnStartClick(int n) {
    // When Start refuses, the row keeps its buttons and its display, and the clock is left as it
    // is.
    if (!timers_.Start(n, WholeOf(SETimerMin[n]), WholeOf(SETimerSec[n]))) return;
    BtnStop[n]->setEnabled(true);
    BtnStart[n]->setEnabled(false);
    SetPoints(LTimer[n], kRunningPoints);
    // Shown at once; otherwise the row would keep its old text until the first timeout a second
    // later.
    LTimer[n]->setText(TMeasureTimers::Display(timers_.Remaining(n)));
    MeasureTimer.start();
}

// Also called for rows that are not running, by BtnStopAllClick. There it replaces a time-is-up
// message with the dashes and puts the buttons back. The clock is shared, so it stops only when no
// other countdown needs it.
void TMeasureTimerForm::BtnStopClick(int n) {
    timers_.Stop(n);
    showIdle(n, kIdle, kRunningPoints);
    BtnStart[n]->setEnabled(true);
    BtnStop[n]->setEnabled(false);
    if (!timers_.AnyRunning()) MeasureTimer.stop();
}

// Decides by the countdown's own state, so a function key does the same as whichever of the two
// buttons applies.
void TMeasureTimerForm::toggle(int n) {
    if (timers_.Running(n)) BtnStopClick(n);
    else BtnStartClick(n);
}

// Used by the button and by the autostart in FormShow. A row whose start is refused does not keep
// the later ones from starting.
void TMeasureTimerForm::BtnStartAllClick() {
    for (int n = 0; n < kMeasureTimerCount; ++n)
        if (CBTimer[n]->isChecked()) BtnStartClick(n);
}

void TMeasureTimerForm::BtnStopAllClick() {
    for (int n = 0; n < kMeasureTimerCount; ++n) BtnStopClick(n);
}

// Advances the countdowns by one step, then redraws. Rows still running get their new remaining
// time; the rows Tick returned as finished get the sound, the message and their buttons back.
// BtnStopClick is not used for these because it would overwrite the message with dashes.
void TMeasureTimerForm::MeasureTimerTimer() {
    const std::vector<int> done = timers_.Tick();
    for (int n = 0; n < kMeasureTimerCount; ++n)
        if (timers_.Running(n)) LTimer[n]->setText(TMeasureTimers::Display(timers_.Remaining(n)));
    for (const int n : done) {
        // Sound is a public, replaceable pointer and may be empty; the countdown then ends
        // silently.
        if (Sound) Sound->PlayTimerSound();
        showIdle(n, UiText(kRowTimeIsUp), kDonePoints);
        BtnStop[n]->setEnabled(false);
        BtnStart[n]->setEnabled(true);
    }
    if (!timers_.AnyRunning()) MeasureTimer.stop();
}

void TMeasureTimerForm::showEvent(QShowEvent* e) {
    // Runs before the base handler so that texts and values are in place as the window appears.
    FormShow();
    QDialog::showEvent(e);
}

void TMeasureTimerForm::FormShow() {
    setWindowTitle(UiText(kRowTimer));
    for (QLabel* h : findChildren<QLabel*>())
        if (const int row = h->property("row").toInt(); row > 0) h->setText(UiText(row));
    // Must come before the autostart below, which reads the row boxes, minutes and seconds that
    // are set here.
    RestoreSettings();
    for (int n = 0; n < kMeasureTimerCount; ++n) {
        BtnStart[n]->setText(UiText(kRowStart));
        BtnStop[n]->setText(UiText(kRowStop));
        // Clears an old time-is-up message, but leaves the display of a countdown that is still
        // running.
        if (!timers_.Running(n)) showIdle(n, kIdle, kRunningPoints);
    }
    CBTimerAuto->setText(UiText(kRowStartMarkedOnOpen));
    BtnStartAll->setText(UiText(kRowStartSelected));
    BtnStopAll->setText(UiText(kRowStopAll));
    // Countdowns still marked running when the window was closed go on from where they stood.
    if (timers_.AnyRunning()) MeasureTimer.start();
    if (CBTimerAuto->isChecked()) BtnStartAllClick();
}

void TMeasureTimerForm::RestoreSettings() {
    const TSettingsModel& m = settings_;
    for (int n = 0; n < kMeasureTimerCount; ++n) {
        const auto i = static_cast<size_t>(n);
        // Stored values outside the range are pulled to its ends: 130 minutes become 120, and -5
        // become 0.
        SETimerMin[n]->setValue(std::clamp(m.TimerMinutes[i], 0, 120));
        SETimerSec[n]->setValue(std::clamp(m.TimerSeconds[i], 0, 59));
        // A timer without a stored name gets the word for timer and its number, so n = 2 ends in
        // 3.
        ETimer[n]->setText(m.TimerNames[i].isEmpty() ? UiText(kRowTimer) + QLatin1Char(' ') + QString::number(n + 1) : m.TimerNames[i]);
        CBTimer[n]->setChecked(m.TimerAutostart[i]);
    }
    CBTimerAuto->setChecked(m.TimerStartMarked);
    restored_ = true;
}

void TMeasureTimerForm::StoreSettings(TSettingsModel& m) const {
    // Before the first RestoreSettings the controls still hold their initial values, and storing
    // those would overwrite the saved timers.
    if (!restored_) return;
    for (int n = 0; n < kMeasureTimerCount; ++n) {
        const auto i = static_cast<size_t>(n);
        m.TimerMinutes[i] = WholeOf(SETimerMin[n]);
        m.TimerSeconds[i] = WholeOf(SETimerSec[n]);
        m.TimerNames[i] = ETimer[n]->text();
        m.TimerAutostart[i] = CBTimer[n]->isChecked();
    }
    m.TimerStartMarked = CBTimerAuto->isChecked();
}

// Halts the clock without stopping the countdowns in timers_, so they pause while the window is
// closed and FormShow resumes them.
void TMeasureTimerForm::FormClose() {
    StoreSettings(settings_);
    MeasureTimer.stop();
}

void TMeasureTimerForm::closeEvent(QCloseEvent* e) {
    // The base handler closes a visible dialog through reject and done, so FormClose can run a
    // second time; it then stores the same values again.
    FormClose();
    QDialog::closeEvent(e);
}

void TMeasureTimerForm::done(int r) {
    // Esc closes the form as well.
    FormClose();
    QDialog::done(r);
}

void TMeasureTimerForm::ShowOver(QWidget& window) {
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
    // Changing the parent hides a visible window. The test below therefore places it anew over its
    // new owner, while a window already open over the same owner stays where the user put it.
    if (parentWidget() != owner) setParent(owner, Qt::Dialog);
    // Placed over its owner and named the owner's window: a window that belongs to the modal
    // form takes input while that form is open, and the window manager keeps it above the form.
    if (!isVisible()) PlaceOverWindow(*this, *owner);
    show();
    raise();
    activateWindow();
}

// The measuring timer, asked for by the entry form and settings tab 6: one window, not modal.
template <>
void PageEntry<TMeasureTimerForm>(TPageMaking& m) {
    m.Pages.add<TMeasureTimerForm>({}, [&m] {
        TMeasureTimerForm* timer = m.Pages.own(std::make_unique<TMeasureTimerForm>(m.Ctx.Settings));
        // While it is open its values are the ones in use (closing stores them too); a settings
        // file read again (a restore) reaches it. Its values go with the window's own, first.
        constexpr int kStepWithTheWindow = 10;
        m.Ctx.Loader.CollectSettings.add(kStepWithTheWindow, [timer](TSettingsModel& s) {
            if (timer->isVisible()) timer->StoreSettings(s);
        });
        m.Ctx.Loader.ApplySettings.add(kStepWithTheWindow, [timer](const TSettingsModel&) {
            if (timer->isVisible()) timer->RestoreSettings();
        });
        return timer;
    });
}
