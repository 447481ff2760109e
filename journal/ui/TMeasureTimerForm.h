#pragma once
// The measuring timer: five named countdowns for the waiting times of test kits, each with its
// minutes and seconds, an autostart box, start and stop buttons and a display; F1 to F5 start or
// stop them; the marked ones start together, by the button or when the window opens. Their names,
// times and boxes live in the settings model: read on show, stored on close.
#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

#include "journal/MeasureTimers.h"
#include "journal/ui/TimerSound.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFloatSpinEdit;
struct TSettingsModel;

class TMeasureTimerForm : public QDialog {
    Q_OBJECT
public:
    TMeasureTimerForm(TSettingsModel& settings, QWidget* parent = nullptr);
    ~TMeasureTimerForm() override;

    // Shows the timer (not modal) over window; opened from a modal form, the timer becomes that
    // form's window so that it takes input too.
    void ShowOver(QWidget& window);

    // The sound at the end of a countdown (a test puts a recorder in its place).
    std::unique_ptr<ITimerSound> Sound;

    // --- Controls, index 0..4 for timers 1..5 ---
    std::array<QLineEdit*, kMeasureTimerCount> ETimer{};
    std::array<TFloatSpinEdit*, kMeasureTimerCount> SETimerMin{}, SETimerSec{};
    std::array<QCheckBox*, kMeasureTimerCount> CBTimer{};
    std::array<QPushButton*, kMeasureTimerCount> BtnStart{}, BtnStop{};
    std::array<QLabel*, kMeasureTimerCount> LTimer{};
    QPushButton *BtnStartAll, *BtnStopAll;
    QCheckBox* CBTimerAuto;
    // The clock of the countdowns: each timeout is one second.
    QTimer MeasureTimer;

    // --- The Part's operations (n 0..4) ---
    void BtnStartClick(int n);
    void BtnStopClick(int n);
    void BtnStartAllClick();
    void BtnStopAllClick();
    void MeasureTimerTimer();
    void FormShow();
    void FormClose();
    // The settings model's values into the form (names, times, boxes).
    void RestoreSettings();
    // The form's values into the settings model; nothing until the form has shown them.
    void StoreSettings(TSettingsModel& m) const;
    const TMeasureTimers& Countdowns() const { return timers_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    void showIdle(int n, const QString& text, int points);
    void toggle(int n);
    TSettingsModel& settings_;
    TMeasureTimers timers_;
    bool restored_ = false; // the controls hold the model's values
};
