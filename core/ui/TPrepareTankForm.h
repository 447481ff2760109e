#pragma once
// The tank preparation form: the sea-salt mix for filling a new or empty tank with a measured
// volume of fresh water, the salt water it gives, and the steps to follow. Whoever opens it sets
// the three inputs (or SetInputs) and calls Execute; the form writes nothing back.
#include <QDialog>

class QLabel;
class TFloatSpinEdit;
struct TSaltRec;

class TPrepareTankForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrepareTankForm(QWidget* parent = nullptr);

    // Inputs of one showing.
    double PrepareSalFact = 0;         // psu per g/l of the chosen salt; 0 or below: not known
    double PrepareTargetSalinity = 0;  // psu
    double PrepareTankVolume = 0;      // litres, the current tank's volume
    int PrepareUnitSystem = 1;         // the unit system shown: 1 metric, 2 US
    // The chosen salt row's salt factor (SalFact), the target salinity and the tank volume.
    void SetInputs(const TSaltRec& salt, double targetSalinityPsu, double tankVolumeLitres);

    // FormShow, then the form modally.
    int Execute();

    TFloatSpinEdit* SESWVolLiter;
    TFloatSpinEdit* SESWVolGal;
    QLabel* LResultSaltmixtureNeeded;
    QLabel* LResultVolumeSaltwater;
    QLabel* LNoSaltFactor; // shown when the salt has no salt factor
    QLabel *LHeader01, *LHeader02, *LInfo01, *LInfo02, *LWaterVol, *LSWTUnity, *LSaltmixture, *LResultsin;

    void FormShow();
    void SESWVolGalChange();
    void SESWVolLiterChange();
};
