#pragma once
// The new-tank form: adds a tank or edits its base data (name, note, set-up date, volumes, shape
// and dimensions), beside a volume estimator of four panels (display tank, reef construction,
// piping, sumps). The mode is the tag of the confirm button: 1 add, 2 edit the chooser's tank.
#include <QDialog>
#include <array>
#include <utility>
#include <vector>

#include "core/DateTime.h"

class TDateField;
class QLabel;
class QLineEdit;
class QFrame;
class QTabWidget;
class TFloatSpinEdit;
class TTankWaterModel;
class TTanksModel;
struct TPageContext;
class TImage;
struct TTAnkRec;

class TNewTankForm : public QDialog {
    Q_OBJECT
public:
    // It adds and edits the tanks of the tanks model and sets the top-off water of a new tank.
    TNewTankForm(TPageContext& ctx, TTanksModel& tanks, TTankWaterModel& water, QWidget* parent);

    // The dimension fields of a shape page.
    enum Dim { Height, Waterlevel, GlassThickness, L1, W1, L2, W2, DimCount };
    // The millimetre field of a shape page 1..3 (nullptr for L2/W2 on page 1) and its inch twin.
    TFloatSpinEdit* DimField(int page, Dim d) const;
    TFloatSpinEdit* DimTwin(int page, Dim d) const;
    // Fills the three shape pages: page 1 without L2 and W2.
    void SetDimensions(int page, int height, int waterlevel, int glass, int l1, int w1, int l2 = 0, int w2 = 0);
    int DimValue(int page, Dim d) const;

    QLineEdit* EMyTankName;
    QLineEdit* ETankNote;
    TDateField* DatePickerTankEstablished;
    QLabel* LLastChanged;
    TFloatSpinEdit* SEMytankVol;
    TFloatSpinEdit* SEMytankVolFract;
    TFloatSpinEdit* SEMytankWWVol;
    TFloatSpinEdit* SEMytankWWVolFract;
    QTabWidget* PCTankType;
    TFloatSpinEdit* SEMyTechTanks;
    std::array<TFloatSpinEdit*, 8> SETubeVol{};
    std::array<TFloatSpinEdit*, 4> SEReefConstruct{};
    QLabel* LBruttoVolume;
    QLabel* LNettoVolume;
    TImage* ImgWarnBruttoCalc;
    TImage* ImgWarnNettoCalc;
    std::array<QLabel*, 8> LTubeDia{};
    std::array<QLabel*, 8> LTubeVol{};
    QLabel* LTotalTubingVol;
    QLabel* LTotalReefVol;
    QLabel* LTEstimatorTank;
    QLabel* LTEstimatorTechTank;
    QLabel* LTEstimatorPiping;
    QLabel* LTEstimatorReefConstruct;
    QLabel* LTEstimatorTotal;
    QFrame* PanTankEstimator;
    QFrame* PanReefConst;
    QFrame* PanPipeEstimator;
    QFrame* PanTechTank;
    QPushButton* BtnEstimatorTank;
    QPushButton* BtnEstimatorReef;
    QPushButton* BtnEstimatorPiping;
    QPushButton* BtnEstimatorTechTank;
    QPushButton* BtnConfirmTankChange;

    // The estimator's results in litres; they keep their last values for the life of the form.
    double NettoVolume = 0;
    double TechTankVolume = 0;
    double PipingVolume = 0;
    double ReefConstructVolume = 0;
    double EstimatedTotalVolume = 0;
    // The salinity input format and tool the first-start wizard chose; -1 none.
    int PresetInputFormatSalinity = -1;
    int PresetSaltToolID = -1;

    void FormShow();
    void BtnConfirmTankChangeClick();
    void PaintTankInfos();
    void CalcTubingVolume();
    void CalcReefConstructVolume();
    void PaintTankEstimatorValues();
    void PCTankTypeChange() { PaintTankInfos(); }
    void ShowEstimatorPanel(QFrame* panel);
    void EMyTankNameChange();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct DimRow {
        TFloatSpinEdit* mm = nullptr;
        TFloatSpinEdit* inch = nullptr;
        QLabel* unit = nullptr;
    };
    QWidget* buildShapePage(int page);
    QWidget* buildDataPanel();
    QWidget* buildEstimator();
    void applyTexts();
    void applyUnits();
    // The unit system of the program state: true for US units; a volume in the shown unit.
    bool us() const;
    QString litres(double v, int decimals) const;
    // A field's value in the tank's storage unit: whole millimetres, litres.
    static int wholeMm(const TFloatSpinEdit* e);
    void writeShape(TTAnkRec& tank) const;
    void inchChanged(int page, Dim d);

    TPageContext& Ctx;
    TTanksModel& Tanks;
    TTankWaterModel& Water;
    std::array<std::array<DimRow, DimCount>, 4> dims_{};
    std::vector<QLabel*> volumeUnitLabels_;
    // Set while the twins are filled from the stored values: that is no edit, nothing converts back.
    bool fillingTwins_ = false;
    // The labels whose caption is a text row, and the labels that show the volume unit.
    std::vector<std::pair<QLabel*, int>> textRows_;
    std::vector<QLabel*> lengthUnitLabels_;
};
