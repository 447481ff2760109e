#pragma once
// The pieces the dosing pages build their rows from: a read-only result field, a consumption or
// dose bar, and the scope in which code writes linked editors without their guarded handlers.
struct AppState;
class QLineEdit;
class QWidget;
class TFloatSpinEdit;
class TPercentBar;

namespace DosingControls {
QLineEdit* ResultField(QWidget* parent, const char* name, int x, int y, int w);
TPercentBar* Bar(QWidget* parent, const char* name, int x, int y, int w, int maximum);

// The bars of the daily consumptions are full at 20 mg/l Ca, 3 dKH and 10 mg/l Mg a day (their
// position is the value x 100).
constexpr int kBarCa = 2000, kBarAlk = 300, kBarMg = 1000;

// The colours of the containers' letters: C, A, M, F, T.
extern const char* const kContainerColors[5];

// Sets GuiUpdating for its lifetime and puts the previous value back.
class Updating {
public:
    explicit Updating(AppState& s);
    ~Updating();
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    AppState& s_;
    bool was_;
};

// The alkalinity editors of one value in dKH, meq/l and ppm: the one of `unit` was typed into, the
// other two take its value, without their guarded handlers. Returns the value in dKH.
double MirrorAlkalinity(AppState& s, TFloatSpinEdit* const (&editors)[3], int unit);
} // namespace DosingControls
