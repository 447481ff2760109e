#pragma once
// The pages and forms of the main window, made in app/Pages.cpp: the main window holds them so that
// the shell, the screenshot tool and the tests reach each page by its own class. Each is made on
// its first show (or when code first reaches it), so that the main menu shows sooner; the models
// beside them, made with the window, hold what others read of them before. Qt's parents own them.
#include <memory>

#include "core/ui/PageKit.h"

class ConverterPage;
class QFileDialog;
class FaqPage;
class InfoPage;
class TBackupTab;
class TFirstStartWizard;
class TInfoForm;
class TanksTab;
class TTankWaterModel;
class TTanksModel;
class TargetsTab;
class TTargetsSheetModel;
class UnitSettingsPage;
class TUnitSettingsModel;
class SaltingPage;
class TSaltingModel;
class TSalinityMeasurementPanel;
class OwnSaltsTab;
class TOwnSaltsModel;
class ProxyTab;
class TProxySettings;
class AccountTab;
class TAccountService;
class RefSolutionsTab;
class SalinityAssistant;
class RecipeSettingsPage;
class WaterParamsPage;
class AnimalsPage;
class DocuPicsPane;
class NutrientAssistant;
class NoPoXPage;
class NutrientRaisePage;
class NutrientCheckPage;
class CaReactorPage;
class KalkwasserPage;
class CaXInfoPages;
class GeneralSettingsTab;
class LiquidDosingPage;
class ConsumptionPage;
class CamAssistantPages;
class TBalLiqInfoForm;
class CaAlkMgPage;
class TCaMgInfoForm;
class TFormIonicBalance;
class TFormWPEdit;
class TIcpJournal;
class TMeasureTimerForm;
class TRecipeInUse;
class TWebUpdate;
class TWebUpdateTab;
struct TDosingContext;
class TFormWPEdit;
class CalendarPage;

struct TPageSet {
    TBuiltOnDemand<TanksTab> TankSheet;         // settings tab 4, made with the two below
    // The tank list, the tank chooser's state and the tank switch, which the tank sheet shows.
    std::unique_ptr<TTanksModel> Tanks;
    // The top-off water and the reference temperature, which the tank sheet shows.
    std::unique_ptr<TTankWaterModel> TankWater;
    TBuiltOnDemand<UnitSettingsPage> UnitSettings; // settings tab 4, the unit groups
    // The unit choice that the unit groups show, and what its changes rerun.
    std::unique_ptr<TUnitSettingsModel> UnitChoice;
    TBuiltOnDemand<TargetsTab> TargetSheet;     // settings tab 5
    // The rules and values of the targets sheet, which its tab shows once made.
    std::unique_ptr<TTargetsSheetModel> TargetsModel;
    TBuiltOnDemand<TBackupTab> BackupTab;       // settings tab 2, and the wizard's restore
    TBuiltOnDemand<ProxyTab> ProxySheet;        // settings tab 3
    // The rules of the proxy tab, which it shows once made.
    std::unique_ptr<TProxySettings> ProxySettings;
    TBuiltOnDemand<AccountTab> NimboTab;        // settings tab 1
    // The account's actions and the connection display, which the tab shows once made.
    std::unique_ptr<TAccountService> AccountService;
    TBuiltOnDemand<ConverterPage> Converter;    // page 26
    TBuiltOnDemand<FaqPage> Faq;                // page 27
    TBuiltOnDemand<InfoPage> Info;              // page 28
    TBuiltOnDemand<TFirstStartWizard> Wizard;   // pages 38 to 42
    TBuiltOnDemand<TInfoForm> InfoForm;
    TBuiltOnDemand<GeneralSettingsTab> GeneralSettings; // settings tab 0
    TBuiltOnDemand<SaltingPage> Salting;        // page 3
    // The rules and values of page 3 and of the salinity part of settings tab 4, which page 3
    // shows once made.
    std::unique_ptr<TSaltingModel> SaltingModel;
    TBuiltOnDemand<TSalinityMeasurementPanel> SalinityMeasurement; // settings tab 4, the salinity measuring method
    // The two parts of settings tab 4 that the sheet's maker makes with it; reached through the
    // two makers above, which make the sheet first (made, the sheet counts them made).
    UnitSettingsPage* UnitSettingsMade = nullptr;
    TSalinityMeasurementPanel* SalinityMeasurementMade = nullptr;
    TBuiltOnDemand<SalinityAssistant> SaltAssistant; // pages 31 to 37
    TBuiltOnDemand<OwnSaltsTab> OwnSalts;       // settings tab 8
    // The rules of the own-salt tab and what it shows, which it shows once made.
    std::unique_ptr<TOwnSaltsModel> OwnSaltsModel;
    TBuiltOnDemand<RecipeSettingsPage> RecipeSettings; // settings tab 7, and the recipe forms
    TBuiltOnDemand<RefSolutionsTab> RefSolTab; // settings tab 6
    // What the dosing pages share: the Balling results and the hand-over to their forms; and the
    // recipe in use while its tab is not made.
    std::unique_ptr<TDosingContext> Dosing;
    std::unique_ptr<TRecipeInUse> RecipeInUse;
    TBuiltOnDemand<CamAssistantPages> CamAssistant; // pages 14 and 15
    TBuiltOnDemand<CaAlkMgPage> CaAlkMg;        // page 16
    TBuiltOnDemand<TCaMgInfoForm> CaMgInfoForm; // page 16's two forms
    TBuiltOnDemand<TFormIonicBalance> FormIonicBalance;
    TBuiltOnDemand<LiquidDosingPage> LiquidDosing; // page 17
    TBuiltOnDemand<ConsumptionPage> Consumption; // page 18
    TBuiltOnDemand<TBalLiqInfoForm> BalLiqInfoForm;
    TBuiltOnDemand<WaterParamsPage> WaterParams; // page 0, the measurement log
    DocuPicsPane* DocuPics = nullptr;           // page 0, the documentation pictures
    TBuiltOnDemand<AnimalsPage> Animals;         // page 1, the livestock
    TBuiltOnDemand<TFormWPEdit> WPEditForm;     // the measurement entry form, a window of its own
    std::unique_ptr<TFormWPEdit> WPEditFormOwner; // it has no parent window: owned here once made
    TIcpJournal* IcpJournal = nullptr;           // page 0's ICP buttons, made with the journal
    TBuiltOnDemand<TMeasureTimerForm> MeasureTimer; // the measuring timer, a window of its own
    std::unique_ptr<TMeasureTimerForm> MeasureTimerOwner;
    TBuiltOnDemand<NutrientAssistant> Nutrients; // pages 4 to 10
    TBuiltOnDemand<NoPoXPage> NutrientReduction; // page 11
    TBuiltOnDemand<NutrientRaisePage> NutrientRaising; // page 12
    TBuiltOnDemand<NutrientCheckPage> NutrientChecking; // page 13
    TBuiltOnDemand<CaReactorPage> CaReactor;    // page 20
    TBuiltOnDemand<KalkwasserPage> Kalkwasser;  // page 24
    TBuiltOnDemand<CaXInfoPages> CaXInfo;       // pages 19, 21, 22, 23 and 25
    TWebUpdate* WebUpdate = nullptr;            // the update check, the main window's notice
    TBuiltOnDemand<TWebUpdateTab> WebUpdateTab; // settings tab 9
    TBuiltOnDemand<CalendarPage> Calendar;      // page 2, the task calendar
    TBuiltOnDemand<QFileDialog> OpenDlgImport;  // the window's open dialog (pictures)
};
