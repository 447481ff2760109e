#pragma once
// Main page 24: applying kalkwasser (lime water). From the wanted daily calcium rise (or the
// alkalinity rise it is coupled to) the page gives the litres of lime water to drip in per day
// for the chosen tank, and for the mixing container the calcium hydroxide, the teaspoons and,
// for the recipe with vinegar, the vinegar. The inputs are program settings, not the tank's.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QFrame;
class QLabel;
class QWidget;
class TComboBox;
class TFloatSpinEdit;
class TImage;
struct TKalkRaise;
class TTanksModel;

class KalkwasserPage : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void tankShown(int TI) override;
    void clear() override;
    void unitsChanged() override;
    void retranslate() override;
    KalkwasserPage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    TFloatSpinEdit *SEKalkCaRaise, *SEKalkAlkRaise, *SEKalkAlkRaiseMeq, *SEKalkAlkRaisePPM;
    TFloatSpinEdit *SEKalkMixVol, *SEKalkMixVolGal;
    TComboBox* CKalkTypeSelect;
    QLabel *LKalkTankVol, *LKalkReqAmount, *LKalkRaiseInfoCa, *LKalkRaiseInfoAlk;
    QLabel *LKalkCaOH2Amount, *LKalkSpoonAmount, *LKalkVinegarAmount;
    QLabel *LWarnKalkMixingVesselSmall, *LWarnKalkpH, *LWarnKalkpH2, *LWarnKalkBacteriaFood;
    TImage *ImgWarnKalkMixingVesselSmall, *ImgWarnKalkpH, *ImgWarnKalkBacteriaFood;
    QFrame* PanKalkVinegar;

    void Kalkwasser_ShowDosage();
    void KalkMixPaint();
    void CKalkTypeSelectChange();
    void SEKalkMixVolChange();
    void SEKalkMixVolGalChange();
    void SEKalkCaRaiseChange();
    void SEKalkAlkRaiseChange();
    void SEKalkAlkRaiseMeqChange();
    void SEKalkAlkRaisePPMChange();

private:
    void build(QWidget* page);
    void join(const TTanksModel& tanks);
    // The coupled rise from the alkalinity editor of the unit, when it is the current one.
    void alkRaiseChange(int unit, TFloatSpinEdit* edited);
    // The rise and its twins in their editors, with their decimals (the coupling guard set).
    void showRaise(const TKalkRaise& r);
    // The litres the mixing amounts and the container check are for: the editor the unit shows.
    double mixLitres() const;
    TPageContext& ctx_;
    bool coupling_ = false; // the editors are being set from each other
    bool mixing_ = false;   // the container's two editors are being set from each other
    QLabel* unitCa_;
};
