#pragma once
// The measuring-tool chooser: the four kinds of instrument as pictures, a frame over the chosen
// one, what it shows and how to read it, and the reference temperature of relative-density
// instruments. The spindle and the hydrometer come in a density and a relative-density kind,
// the conductivity meter shows conductivity or salinity: a small chooser asks which.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TFloatSpinEdit;
class TImage;

class TFChooseMTool;

// Which kind of spindle or hydrometer (density or relative density).
class TFormSelDensityType : public QDialog {
    Q_OBJECT
public:
    TFormSelDensityType(TFChooseMTool& chooser, QWidget* parent);
    TImage *ImgSpindle, *ImgHydrometer;
    QLabel *LInfoTextChooseType, *LTxtDensity, *LTxtSpecDensity, *LHintHdyrometers;
    QPushButton *BtnChooseDensity, *BtnChooseSpecDensity;
    // Shown for the spindle (tools 2, 3) and the hydrometer (4, 5); closes at once otherwise.
    int Execute();
    void BtnChooseDensityClick();
    void BtnChooseSpecDensityClick();

private:
    TFChooseMTool& chooser_;
};

// Whether the conductivity meter shows conductivity or salinity.
class TFormSelectConductivityTool : public QDialog {
    Q_OBJECT
public:
    TFormSelectConductivityTool(TFChooseMTool& chooser, QWidget* parent);
    QLabel *LInfoTextChooseType, *LTxtConductivity, *LTxtSalinity;
    QPushButton *BtnConductivity, *BtnSalinity;
    int Execute();
    void BtnConductivityClick();
    void BtnSalinityClick();

private:
    TFChooseMTool& chooser_;
};

class TFChooseMTool : public QDialog {
    Q_OBJECT
public:
    explicit TFChooseMTool(QWidget* parent);

    // What the opener sets and reads back.
    int SaltToolID = 0;
    int SaltMeasurementType = 0; // the input format the tool reads
    bool MeasurementMethodChosen = false;
    int SaltToolIDBak = 0;
    int UnitSystem = 1;
    // The reference temperature in °C, shown in the unit system's editor.
    void SetReferenceTemperature(double celsius);
    double ReferenceTemperature() const;

    TImage *ImgRefrac, *ImgSpindle, *ImgHydrometer, *ImgConductivity;
    QFrame* Border;
    QLabel *LTempInfo1, *LMeasTool, *LMeasFormat, *LInfo01, *LSalToolInfo, *LChoosenMeasurmentUnit, *LChoosenMeasurementTool,
        *LToolInfo, *LTempInfo2, *LRelDensityTxt1, *LRelDensityTxt2, *LRelDensitySetUnity;
    QFrame *PanTempInfo, *PanTempInfo2;
    TImage* ImgWShieldNoSelectionYet;
    TFloatSpinEdit *SERelDensTemp, *SERelDensTempF;
    QPushButton* BtnAcceptValue;
    TFormSelDensityType* FormSelDensityType;
    TFormSelectConductivityTool* FormSelectConductivityTool;

    // FormShow, then modally; true when the user accepted the tool.
    bool Execute();
    void FormShow();
    void PaintFrame();
    void PaintTexts();
    void ImgRefracClick();
    void ImgSpindleClick() { chooseWithKind(2, true); }
    void ImgHydrometerClick() { chooseWithKind(4, true); }
    void ImgConductivityClick() { chooseWithKind(6, false); }
    void SERelDensTempFChange();
    void BtnAcceptValueClick() { accept(); }

private:
    void chooseWithKind(int tool, bool densityKinds);
};
