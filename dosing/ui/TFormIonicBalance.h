#pragma once
// The ionic balance form: calcium, alkalinity and magnesium before and after a one-off
// correction against natural seawater, and the Ca:Alk balance of the tank's deficit against the
// correction's on two line meters, with a recommendation. FormShow rewrites everything from the
// public values.
#include <QDialog>
#include <array>

#include "core/ui/DosingCalls.h"
#include "dosing/IonicBalance.h"

class QFrame;
class QLabel;
class QProgressBar;
class TLineMeter;

class TFormIonicBalance : public QDialog, public IIonicBalance {
    Q_OBJECT
public:
    explicit TFormIonicBalance(QWidget* parent = nullptr);

    // Filled by the one-off correction and its opening handler; FormShow writes the match and
    // balance fields.
    TIonicBalanceValues Values;
    int CaAlkMode = 0; // Def_Ca_Alk_Mode of the recipe in use

    QLabel *LMainInfo, *LIonBalDoThis;
    QFrame *PanIonBal01, *PanIonBal02, *PanIonBal03;
    QLabel *LHeaderBal01, *LHeaderBal02, *LHeaderBal03;
    QLabel *LNaturalSWFit_01, *LNaturalSWFit_03;
    QLabel *LIonBal01Instr, *LIonBal02Instr, *LIonBal03Instr;
    QLabel *LCa_01, *LAlk_01, *LMg_01, *LCa_03, *LAlk_03, *LMg_03;
    QProgressBar *PBarIonBal01Ca, *PBarIonBal01Alk, *PBarIonBal01Mg;
    QProgressBar *PBarIonBal03Ca, *PBarIonBal03Alk, *PBarIonBal03Mg;
    QLabel *LIBYAxis, *LConsumption, *LDosage;
    TLineMeter *LMeterIonBal_CA2_Consumption, *LMeterIonBal_CA2_Dosage;
    QLabel *LRecommendation_02a, *LRecommendation_02b;
    QLabel* ImgCaAlkBalance;

    // The texts of the current language and the values, bars and meters of Values.
    void FormShow();
    // Takes the values, fills the form and shows it modally.
    int ShowFor(const TIonicBalanceValues& values, int caAlkMode) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* valuesPanel(const char* name, const char* suffix, QLabel*& header, QLabel*& fit, QLabel*& instr,
                        std::array<QLabel*, 3>& values, std::array<QProgressBar*, 3>& bars);
};
