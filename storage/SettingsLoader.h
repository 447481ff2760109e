#pragma once
// What reading the settings file sets going in the window: a model made with the window, which
// the settings file (storage/SettingsFile.h) runs while it reads and before it writes. Its
// ordered lists take the pages' values into the settings model and give them back, and bring the
// models and pages in line with the values read (after the last line) or with the start values
// (a first start, no file): each model adds its steps when it is made, each page when it is made
// on its first show, under the numbers below (or its own), which fix the order; a page not made
// yet has no step and paints itself from the models when it is made. The loader's own steps sit
// among them. What needs no order is a signal: a line read whose value one model or page takes
// at once, the copy of the pages into a tank slot, a notice.
#include <QObject>
#include <QString>

#include "core/StepList.h"
#include "storage/SettingsModel.h"

struct AppState;

// The steps after reading, in the order in which they run (a step that joins may take a free
// number between two of them in its own file).
namespace ReadSteps {
constexpr int InputFormatSalinity = 10; // the salting page's salinity input format
constexpr int AlkalinityUnit = 20;      // the unit settings' alkalinity unit
constexpr int ActualAlkalinity = 30;    // the Ca/Alk/Mg status page's actual alkalinity
constexpr int TankChooser = 40;         // the tank chooser on the tank of the last run
constexpr int Freshwater = 50;          // the tank sheet's top-off water
constexpr int CaAlkAdaptation = 60;     // the recipe in use: the Ca/Alk adaptation,
constexpr int DoseSpeed = 70;           // its alkalinity dose speed,
constexpr int AlkShare = 80;            // its shares of sodium bicarbonate and magnesium chloride
constexpr int MgShare = 90;
constexpr int SaltFree = 100;           // and its sodium-chloride-free salt
constexpr int CaPerDay = 110;           // continuous dosing's daily consumptions
constexpr int AlkPerDay = 120;
constexpr int MgPerDay = 130;
constexpr int CaStart = 140;            // the consumption page's start values
constexpr int AlkStart = 150;
constexpr int MgStart = 160;
constexpr int TargetSalinity = 170;     // the salting page's target and actual salinity
constexpr int ActualSalinity = 180;
constexpr int NitrateSalt = 190;        // the nutrient raise: the nitrate salt,
constexpr int PhosphateListReset = 200; // (the loader: the phosphate list at its first salt)
constexpr int PhosphateSalt = 210;      // the phosphate salt and the two rises
constexpr int NitrateRise = 220;
constexpr int PhosphateRise = 230;
constexpr int OwnSaltList = 240;        // the own salts' list
constexpr int GridDisplay = 250;        // the measurement grid's view
constexpr int PictureLimit = 260;       // the largest picture size
constexpr int SaltItemCheck = 270;      // (the loader: the salt list's item within the list)
constexpr int Salt = 280;               // the salting page's salt
constexpr int OwnSaltDisplay = 290;     // the own salts' display and salt factor
constexpr int OwnSaltFactor = 300;
constexpr int OwnSaltChoice = 310;      // (the loader: the first own salt chosen, when there are any)
constexpr int Language = 320;           // the language applied
constexpr int Units = 330;              // the unit pass
constexpr int StartOver = 340;          // (the loader: the start is no first start)
constexpr int Proxy = 350;              // the proxy
constexpr int Recipe = 360;             // the recipe in use applied
constexpr int Scale = 370;              // the display scale
} // namespace ReadSteps

// The steps of a first start, in the order in which they run (so too).
namespace FirstStartSteps {
constexpr int InputFormatSalinity = 10;
constexpr int AlkalinityUnit = 20;
constexpr int TankChooser = 30;
constexpr int OwnSaltList = 40;
constexpr int Freshwater = 50;
constexpr int TargetSalinity = 60;
constexpr int ActualSalinity = 70;
constexpr int CorrectionMode = 80; // the reference solutions' correction mode
constexpr int Language = 90;
constexpr int Units = 100;
constexpr int StartValues = 110;   // (the loader: the pages hide their buttons; the standard recipe and salt)
constexpr int Pages = 120;         // the window shows its pages
constexpr int Wizard = 130;        // the wizard's first page
constexpr int Disclaimer = 140;    // the wizard's terms box
} // namespace FirstStartSteps

class TSettingsLoader : public QObject {
    Q_OBJECT
public:
    // The loader's own steps work on the settings model and the state the file reads into.
    TSettingsLoader(TSettingsModel& model, AppState& state);

    // Before reading (lines the file lacks keep these values) and before writing: the pages put
    // their values into the model.
    TStepList<TSettingsModel&> CollectSettings;
    // The pages take the values of the model: right after line 270 and after the last line.
    TStepList<const TSettingsModel&> ApplySettings;
    TStepList<> AfterReading;
    TStepList<> FirstStart;

Q_SIGNALS:
    // Right after line 270, before every tank slot becomes a copy of the pages: the recipe in use
    // is applied to the values read.
    void tankSlotsAboutToBeFilled();
    // Tank slot slot becomes a copy of the pages.
    void tankSlotDue(int slot);
    // Lines read whose values a model or page takes at once: the alkalinity unit (line 124), the
    // data folder (161), the recipe in use (226), the correction mode of the reference solutions
    // (706), the way of measuring the reactor (1213: by calcium or by alkalinity), the lime
    // water's rise (1215).
    void alkalinityUnitRead();
    void dataFolderRead();
    void recipeInUseRead();
    void correctionModeRead();
    void reactorMeasureRead(bool byCalcium);
    void kalkRiseRead();
    // After reading: the first own salt is chosen (the file held own salts).
    void ownSaltChosen();
    // A first start: the pages hide the buttons that need data (the measurement grid's).
    void firstStartButtonsHidden();
    // A plain notice to the user (the error report; the secret store out of reach; a restore
    // that a crash cut short, put right).
    void notice(const QString& text);

private:
    TSettingsModel& model_;
    AppState& state_;
};
