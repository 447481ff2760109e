#pragma once
// The rules and values of the salt calculator (page 3) and of the salinity part of the tank
// sheet, made with the window and kept apart from their controls, which are made later: the
// salinities in psu that the calculators and the dosing pages use, the salt chosen, the input
// format and the measuring tool, the readings and the tank's actual Ca/Alk/Mg, the copies
// between them and a tank's record and the settings model, and the handlers the settings
// loader runs by name. The page, once made, shows what this holds and hands its user's edits
// here; it follows the signals below for what it paints.
//
// Each reading is held as its editor holds it: the exact value beside the value shown with the
// editor's decimals. A value put in whose shown value changes runs what an edit of the editor
// runs; one that shows as before is kept silently.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "core/TargetValues.h"
#include "core/ui/HeldValue.h"
#include "core/ui/PageContext.h"
#include "core/ui/SaltingCalls.h"
#include "salt/SaltCalc.h"
#include "salt/SaltProducts.h"

struct TCAM_Recipe;
struct TTAnkRec;
class TLanguageApplication;
class TTanksModel;
class TUnitSettingsModel;

// The salinities of the current tank: the psu values and the last reading of each other form.
struct TSalinityValues {
    double ActualSalinityPsu = 34.6, ActualDensity = 1.022, ActualRelDensity = 1.025, ActualConductivity = 52.8;
    double TargetSalinityPsu = 34.8, TargetDensity = 1.023, TargetRelDensity = 1.026, TargetConductivity = 52.8;
};

class TSaltingModel : public QObject, public ISaltingPage {
    Q_OBJECT
public:
    // saltPictures: how many salt pictures there are (the picture shown is one of them).
    // tanks: whose volumes the page shows, and has shown anew for another kind of salt.
    TSaltingModel(TPageContext& ctx, TTanksModel& tanks, const TUnitSettingsModel& units, const TLanguageApplication& language,
                  std::function<int()> saltPictures);

    // --- The editors' values ------------------------------------------------------------------
    enum class TEditor { ActualReading, TargetReading, TempC, TempF, Ca, KH, Alk, AlkPPM, Mg, Count };
    // As an editor holds a value: the exact value it stands for, the value it showed for it
    // (held: one was put in), the value it shows, and its decimals.
    struct THeld : THeldValue {
        int decimals = 2;
    };
    const THeld& held(TEditor e) const { return held_[index(e)]; }
    // The exact value while the shown value is the one shown for it; the shown value otherwise.
    double linked(TEditor e) const;
    // Puts a value in as the page shows a stored or computed one.
    void put(TEditor e, double v);
    // The twin mirror: put unless it stands for v already.
    void mirror(TEditor e, double v);
    // The editor on the page changed what it shows (the user typed or stepped, an edit was
    // refused back): now is what it holds and shows.
    void userEdit(TEditor e, double value, bool held, double heldShown, double shown);

    // --- The choices --------------------------------------------------------------------------
    // The salinity input format (the tank sheet's choice; -1 none): a change runs its click.
    int inputFormat() const { return inputFormat_; }
    void setInputFormat(int format);
    // The data basis of the salt (0 our own data, 1 the manufacturer's): a change runs its click.
    int saltDataBasis() const { return dataBasis_; }
    void setSaltDataBasis(int basis);
    // Ca/Alk/Mg with the salinity: a change runs its click.
    bool adaptCAM() const { return adaptCAM_; }
    void setAdaptCAM(bool on);

    // --- State the others read ----------------------------------------------------------------
    TSalinityValues Values;
    TSaltChoice Choice;
    TSaltList CBoxSalt;
    int SaltToolID = 0;
    // The results form's documentation box, kept in the settings file.
    bool SaltingSaveAsDocu = false;
    // The results of the last calculation, read by the results form.
    TSaltCalcResult LastResult;
    // The chosen row is of a newer recipe than its data (shown by the page).
    bool NewSaltMixtureShown = false;
    // The volumes of no tank were shown once.
    bool NoTankVolumesShown = false;
    // The row of the salt picture shown (-1 none).
    int ShownSaltPicture = -1;

    // --- Readings and targets -----------------------------------------------------------------
    void SETanksActualSalDensChange();
    void ActualSalDensChange();
    void SETanksTargetSalDensChange();
    void TargetSalDensChangeTankOnly();
    void TargetSalDensChange();
    void SESWTempChange();
    void SESWTempFChange();
    void RelDensTempChanged();
    void RGInputFormatSalinityClick();
    void ChangeInputFormatSalinity();
    void UpdateDisplaySalting() override;
    void MyStdDensChange();
    void MyStdCondChange();
    void MyStdDensRelChange();
    // The choices of the measuring-tool chooser: the format, the tool and the reference
    // temperature; true when one changed.
    bool takeMeasurementChoice(int format, int tool, double refTempCelsius);

    // --- The salt product ---------------------------------------------------------------------
    void PaintSaltCombobox() override;
    void CBoxSaltChange();
    void RGSaltDataDBClick();
    // A pick of the product list: the list item.
    void chooseSaltItem(int item);
    // The product chooser and the data's source are forms of the page: these open them.
    std::function<void()> OpenProductChooser, OpenSaltDisclaimer;
    // The measuring-tool chooser is the tank sheet's.
    std::function<void()> OpenToolChooser;
    void ChooseMeasurementTool();
    void PicSalzTypClick() override;
    void ShowSaltDisclaimerClick() override;
    TOwnSalts OwnSalts() const;
    const TSaltRec& CurrentSalt() const;
    // What the data basis showed when it was last painted, in the language of then (painted:
    // the Ca/Alk/Mg lines of the salt were written once).
    struct TBasisShown {
        QString hint;
        bool painted = false;
        QString header348, values348, headerTarget, valuesTarget;
    };
    const TBasisShown& basisShown() const { return basisShown_; }
    // The name and source hint of the salt box.
    QString saltBoxName() const;
    QString saltBoxHint() const;

    // --- Ca/Alk/Mg ----------------------------------------------------------------------------
    void CBSaltAdaptCAMClick();
    void PaintSalt_CAMAdaption_Elements();
    void ESaltActualKHChange();
    void ESaltActualAlkChange();
    void ESaltActualAlkPPMChange();
    const TCAM_Recipe& recipeInUse() const;
    // The Ca/Alk/Mg targets as the Ca/Alk/Mg line shows them.
    QString camTargetsText() const;

    // --- The calculator -----------------------------------------------------------------------
    // The inputs of one calculation in mode 0, 1 or 2 (formatName: the format's caption).
    TSaltCalcInput CalcInput(int mode, const QString& formatName) const;
    void CopySaltingResults(const TSaltCalcResult& r);
    void CopyEntryValues(double reading, double tempC, double Ca, double dKH, double Mg);
    void TakeCopiedActualValues();
    // The volumes of tank TI and what depends on them.
    void PaintTankVolumes(int TI);
    void SaveSaltingDocumentation(const QString& text);

    TTAnkRec* selectedTank();
    const TTAnkRec* selectedTank() const;
    bool hasTanks() const;
    // The reference temperature of relative densities in °C.
    double refTemp() const;
    // The display's guard: the window is ready and a tank is chosen.
    bool displays() const;

Q_SIGNALS:
    // What an editor holds or shows changed, or its decimals.
    void heldChanged(TEditor e);
    void inputFormatChanged();
    void saltDataBasisChanged();
    void adaptCAMChanged();
    // What the page paints: the captions and editors of the input format (after the readings
    // were put in), the display of the salinities and the salt, the data basis of the salt,
    // the Ca/Alk/Mg line, the reference of relative densities, the volumes of a tank.
    void inputFormatShown();
    void displayPainted();
    void basisPainted();
    void camElementsPainted();
    void camTargetsPainted();
    void relDensityCaptionsPainted();
    void tankVolumesPainted(int TI);
    // The input format has been shown anew, with the salinities it rereads (what names it paints
    // it again), or the user chose another one while tanks exist (the journal shows its rows in it).
    void salinityFormatShown();
    void salinityFormatChosen();

private:
    static size_t index(TEditor e) { return static_cast<size_t>(e); }
    // The editor's shown value changed: what its change runs.
    void changed(TEditor e);
    void wire(const TUnitSettingsModel& units, const TLanguageApplication& language);
    void registerSteps();
    void paintTank(int TI);
    void takeTank(int TI);
    void paintTargetPsu(int format, TTargetParam target);
    const TTargetValues& targets() const;
    void keepActualValues();
    void setDecimals(TEditor e, int decimals);

    TPageContext& ctx_;
    TTanksModel& tanks_;
    std::function<int()> saltPictures_;
    std::array<THeld, static_cast<size_t>(TEditor::Count)> held_{};
    int inputFormat_ = -1;
    int dataBasis_ = 0;
    bool adaptCAM_ = false;
    bool basisPainting_ = false;
    TBasisShown basisShown_;
};
