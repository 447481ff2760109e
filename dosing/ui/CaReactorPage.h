#pragma once
// Main page 20: measuring a calcium reactor. The user collects the outlet's water for some
// minutes and measures how much more calcium (or alkalinity) it carries than the tank water; the
// page shows the reactor's flow per day and the daily consumption its output covers in the
// chosen tank. The inputs are program settings, not the tank's.
#include <QObject>
#include <functional>

#include "core/ui/PageContext.h"
#include "dosing/Reactor.h"
#include "core/ui/Page.h"

class QLabel;
class QRadioButton;
class QWidget;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
struct TSettingsModel;
class TTanksModel;

class CaReactorPage : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void tankShown(int TI) override;
    void clear() override;
    void unitsChanged() override;
    void retranslate() override;
    CaReactorPage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    TFloatSpinEdit *CaX_Measure_ml, *CaX_Measure_mins;
    TFloatSpinEdit *SECaX_Measure_ReactorCa, *SECaX_Measure_TankCa;
    TFloatSpinEdit *SECaX_Measure_ReactorAlk, *SECaX_Measure_ReactorAlkMeq, *SECaX_Measure_ReactorAlkPPM;
    TFloatSpinEdit *SECaX_Measure_TankAlk, *SECaX_Measure_TankAlkMeq, *SECaX_Measure_TankAlkPPM;
    QRadioButton *RBCaX_Measure_Ca, *RBCaX_Measure_Alk;
    QLabel *LCaXFlowrate, *LCaXResultCa, *LCaXResultAlk, *LCaX_CheckMeasurements;
    TImage* ImgCaX_CheckMeasurements;
    TLinkLabel* LCaXTankvol;

    // The measured element: calcium (else alkalinity).
    bool CaXMeasureCa = true;
    // The flow of the last computation, ml per day.
    double CaXFlowPerDay = 0;
    TCaXResult LastResult;

    void CalcCaXFlowrate();
    void CaX_ShowDosage();
    void CaX_Measure_mlChange();
    void CaX_Measure_minsChange();
    void SECaX_Measure_ReactorCaChange();
    void SECaX_Measure_TankCaChange();
    void SECaX_Measure_ReactorAlkChange();
    void SECaX_Measure_TankAlkChange();
    void SECaX_Measure_ReactorAlkMeqChange();
    void SECaX_Measure_TankAlkMeqChange();
    void SECaX_Measure_ReactorAlkPPMChange();
    void SECaX_Measure_TankAlkPPMChange();
    void RBCaX_Measure_CaClick();
    void RBCaX_Measure_AlkClick();
    void LCaXTankvolClick();

private:
    void build(QWidget* page);
    void join(const TTanksModel& tanks);
    // The editors the settings file keeps, from the model.
    void takeValues(const TSettingsModel& m);
    // The dKH editor's handler: its clamp, in dKH its twins, the result.
    void alkChange(TFloatSpinEdit* dKH, TFloatSpinEdit* meq, TFloatSpinEdit* ppm);
    // A twin's handler in its own unit: the dKH editor and the other twin follow.
    void twinChange(int unit, TFloatSpinEdit* edited, TFloatSpinEdit* dKH, TFloatSpinEdit* other);
    // The meq/l and ppm twins of a dKH editor take its value, without their handlers.
    void twinsFollow(TFloatSpinEdit* dKH, TFloatSpinEdit* meq, TFloatSpinEdit* ppm);
    void showAlkalinityPair();
    // The editors of the element measured on, the others off, and the result.
    void measureBy(bool calcium);
    // The unit captions and the result's captions, in the units and the language in use.
    void paintUnits();
    TPageContext& ctx_;
    QLabel *unitCaReactor_, *unitCaTank_, *unitMin_, *captionCa_, *captionAlk_;
};
