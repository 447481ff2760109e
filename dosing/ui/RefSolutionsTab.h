#pragma once
// Settings tab 6: the calibration of the test kits against a reference solution. Per parameter
// a box, the solution's value and the kit's reading, the deviation warning and the correction
// (factor or offset, by the mode); below, the built-in reference solutions with their values
// and the take-over of their values. Each tank keeps its own calibration in its record; the
// settings file keeps the last one.
#include <QObject>
#include <array>
#include <functional>

#include "core/ui/PageContext.h"
#include "dosing/RefSolutions.h"
#include "core/ui/Page.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TComboBox;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
struct AppState;
struct TImageLists;
struct TSettingsModel;

class RefSolutionsTab : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    RefSolutionsTab(TPageContext& ctx, QWidget* tab, const TImageLists& images);

    // --- Controls (per parameter in the order Ca, KH, Mg, K, Sr, NO3, PO4) ---
    QLabel* LSettingsRefSolutions;
    QGroupBox* GBRefSolutions;
    QLabel *LReferenceSol01, *LReferenceSol02, *LReferenceSol03, *LReferenceSol04;
    std::array<QCheckBox*, kRefCalParamCount> CBCalibrate{};
    std::array<TFloatSpinEdit*, kRefCalParamCount> SERefTarget{}, SERefMeasured{};
    std::array<TImage*, kRefCalParamCount> ImgRefDeviationWarn{};
    std::array<QLabel*, kRefCalParamCount> LRefDeviationWarn{}, LRefCorrection{};
    QLabel* LTextCorrectionWP01;
    TComboBox* CBCorrectionWP_Mode;
    TImage* ImgCorrectionWP_Mode;
    QGroupBox* GBRefSolutionStd;
    TComboBox* ComboRefSolParams;
    QLabel *LRefSolParams, *LRefSolNote;
    QPushButton* BtnAdaptRefSol;
    TImage* BtnShowInfoRefSolutions;
    TLinkLabel* MFaq_WW09_direct;
    QLabel* LRefSolutionInfoTanks;
    QPushButton* BtnTimer; // shows the measuring timer

    // The calibration as the panel shows it.
    TRefCalibration Calibration() const;
    // The calibration the panel shows once it is made (it is made on its first show): that of
    // the tank on show (-1: none), else the one the settings keep (nullptr: no settings file was
    // read). Until then readers take it from here; nothing makes the panel for them.
    static TRefCalibration CalibrationOnShow(const AppState& state, int tank, const TSettingsModel* settings);

    // --- The operations ---
    // Warnings, corrections and the editors' state; with UpdateTankData the chosen tank takes the
    // panel and is marked changed.
    void CheckReferenceSolutionSettings(bool UpdateTankData);
    void CBCorrectionWP_ModeChange();
    void PaintRefSolCombobox();
    void ComboRefSolParamsChange();
    void BtnAdaptRefSolClick();
    void BtnShowInfoRefSolutionsClick();

private:
    void build(QWidget* tab);
    // The panel shows a calibration without counting it as an edit.
    void show(const TRefCalibration& c);
    // The picture and the formula hint of the chosen mode.
    void paintMode();
    // An edit of the user: not while a tank or the settings are put onto the panel.
    void edited();

    TPageContext& ctx_;
    const TImageLists& images_;
    bool showing_ = false;
};
