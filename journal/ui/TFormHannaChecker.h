#pragma once
// The photometer converter: the raw display of a handheld photometer, chosen by the tag the entry
// form's photometer button sets, turned into the value the entry form expects, and written into
// the form's editor when accepted.
#include <QDialog>
#include <functional>

#include "journal/Photometer.h"

class QFrame;
class QLabel;
class QPushButton;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
struct TImageLists;

class TFormHannaChecker : public QDialog {
    Q_OBJECT
public:
    explicit TFormHannaChecker(const TImageLists& images, QWidget* parent = nullptr);

    // What the entry form gives the converter: the caption of its phosphate box, its alkalinity
    // unit (1 dKH, 2 meq/l, 3 ppm) and the write of an accepted value into its editor, whose
    // change handler then runs.
    struct TInputs {
        std::function<QString()> PhosphateCaption = [] { return QString(); };
        std::function<int()> AlkalinityUnit = [] { return 1; };
        std::function<void(const TPhotometerWrite&)> Write;
    } Inputs;

    // The tester (1, 10, 11, 20, 30 or 31) and the display the entry form's button sets.
    int Tag = 1;
    void Prepare(int tag, double display);

    // --- Controls ---
    TImage* ImgHanna;
    QFrame *PanN2, *PanPO4, *PanCa, *PanAlkDkH, *PanAlkPPM;
    QLabel *LN2Value, *LPO4Caption, *LPO4Value, *LCaValue, *LAlkDkHMeq, *LAlkDkHPPM, *LAlkPPMDkH, *LAlkPPMMeq;
    TFloatSpinEdit* SEHannaDisplay;
    TLinkLabel* LSwitchTesterType;
    QPushButton* BtnAcceptValue;

    // --- The Part's operations ---
    void FormShow();
    void SEHannaDisplayChange();
    void LSwitchTesterTypeClick();
    void BtnAcceptValueClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The tester's picture, caption, display form, panel and switch label.
    void showTester();
    void setDisplayForm(int decimals, double step);
    const TImageLists& images_;
    QList<QLabel*> headers_;
};
