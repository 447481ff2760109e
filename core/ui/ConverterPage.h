#pragma once
// The conversion page: five converters that work only on their own fields (volume, weight,
// temperature, alkalinity, and salinity in its four forms with their values referred to 25 °C).
// It changes no tank; the settings file keeps the salinity converter's salinity, temperature,
// density and conductivity. The page object lives as a child of the page widget it builds its
// controls in.
#include <QObject>
#include <QString>
#include <functional>

#include "core/Converter.h"
#include "core/ui/Page.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TFloatSpinEdit;
class TImage;
class TSettingsLoader;

// What the page reads from elsewhere, at the moment it needs it: the unit system, the pressure
// of the conductivity conversions, the reference temperature of the relative density and the
// standard values of the targets tab. The starts are the settings
// page's start values; the main window replaces them with its own fields.
struct TConverterInputs {
    std::function<int()> UnitSystem = [] { return 1; };            // 1 metric, 2 US
    std::function<double()> MeasurementPressure = [] { return 1.0; }; // dbar
    std::function<double()> RelDensTemp = [] { return 25.0; };     // °C
    std::function<double()> StdSalinity = [] { return 34.8; };     // psu
    std::function<double()> StdDensity = [] { return 1.0232; };    // g/cm³
    std::function<double()> StdConductivity = [] { return 52.8; }; // mS/cm
    std::function<double()> StdTemperature = [] { return 25.0; };  // °C
};

class ConverterPage : public QObject, public TPage {
    Q_OBJECT
public:
    // Builds the controls inside page (the page widget of the main page control).
    explicit ConverterPage(QWidget* page);

    TConverterInputs Inputs;

    // Captions of the current language, the unit captions with them.
    void ApplyLanguage();
    // Unit captions and the shown temperature field by the unit system; no value is converted.
    void UpdateUnits();
    // TPage: its own texts (the unit captions of its converters, the °F field's hint) follow the
    // language with the bound ones, its captions the units.
    void retranslate() override { ApplyLanguage(); }
    void unitsChanged() override { UpdateUnits(); }
    // The relative density's two unit captions, copies of the settings page's holder labels.
    void SetRelDensityUnitTexts(const QString& unit, const QString& unitAt25);
    // The salinity converter's fields that the settings file keeps: into the settings model
    // before the file is written, back onto the page after it was read.
    void JoinSettings(TSettingsLoader& loader);

    // --- Controls ---------------------------------------------------------------------------
    QLabel* LConversionsHeader;
    TImage* Image84; // the header icon
    QGroupBox *GBVolCalc, *GBMassCalc, *GBTempCalc, *GBAlkCalc, *GBSaltConvMain;
    TFloatSpinEdit *SE_L, *SE_Gal, *SE_Gramm, *SE_Oz, *SE_Celsius, *SE_Fahrenheit;
    TFloatSpinEdit *SE_ConvertDH, *SE_ConvertmEq, *SE_Convertppm;
    TFloatSpinEdit *SETemp, *SETempF, *SESalinity, *SEDensity, *SEDensity25, *SERelDensity, *SERelDensity25, *SECond,
        *SECond25;
    QPushButton *BtnLiter2Gal, *BtnGramm2Oz, *BtnCelsius2Fahrenheit, *BtnDh2mEq, *BtnCalcFromSalinity;
    QLabel *LLiterTxt, *LGalTxt, *LGrammTxt, *LOzTxt, *LCelsiusTxt, *LFahrenheitTxt, *LDHTxt, *LmEqTxt, *LppmTxt;
    QLabel *LCalcTemp1, *LSalTempUnit1, *LSalConv, *LSalConv2, *LSalConv3, *LSalConv4;
    QLabel *LSalinityUnity, *LDensityUnity, *LDensityUnityT, *LRelDensityUnity, *LRelDensityUnityT, *LCondUnity,
        *LCondUnityT;

    // --- Event handlers ---------------------------------------------------------------------
    void SE_LEnter();
    void SE_GalEnter();
    void BtnLiter2GalClick();
    void SE_GrammEnter();
    void SE_OzEnter();
    void BtnGramm2OzClick();
    void SE_CelsiusEnter();
    void SE_FahrenheitEnter();
    void BtnCelsius2FahrenheitClick();
    void SE_ConvertDHEnter();
    void SE_ConvertmEqEnter();
    void SE_ConvertppmEnter();
    void BtnDh2mEqClick();
    void SESalinityEnter();
    void SEDensityEnter();
    void SERelDensityEnter();
    void SECondEnter();
    void BtnCalcFromSalinityClick();
    void SEDensityChange();
    void SERelDensityChange();
    void SECondChange();
    void SETempChange();
    void SETempFChange();
    void SESalinityDblClick();
    void SEDensityDblClick();
    void SECondDblClick();
    void SETempDblClick();

Q_SIGNALS:
    // The header icon was clicked (the main window runs the menu command of the page again).
    void headerIconClicked();

private:
    QGroupBox* group(QWidget* parent, const char* name, int x, int y, int w, int h);
    TFloatSpinEdit* field(QWidget* parent, const char* name, int decimals, double step, int x, int y, int w = 84);
    QLabel* label(QWidget* parent, const char* name, int x, int y, int w, int h = 20);
    QPushButton* calcButton(QWidget* parent, const char* name, int x, int y);
    // A field enter: the source index into the button's tag, then the colours of the group.
    void enter(QPushButton* button, int source);
    void paintSources();
    // After "Calculate": no control keeps the focus, the source is shown highlighted.
    void finishCalculate();
    // Writes a converter's results without running the change handlers.
    void write(TFloatSpinEdit* field, FieldValue value);
    FieldValue read(const TFloatSpinEdit* field) const;
    SalinityFields readSalinity() const;

    bool writing_ = false;
};
