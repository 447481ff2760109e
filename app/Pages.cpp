// The one place where the pages are made: each is created with the page context, and the shell
// is connected to them.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include "app/AccountWiring.h"
#include "app/DueTasksBadge.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "app/MainMenu.h"
#include "app/MenuMore.h"
#include "app/TankMenu.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/InfoPage.h"
#include "core/ui/RelDensityCaptions.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/TNewTankForm.h"
#include "core/ui/TTankQSelectorForm.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsSheetModel.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/CaReactorPage.h"
#include "dosing/ui/CaXInfoPages.h"
#include "dosing/ui/CamAssistantPages.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/KalkwasserPage.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "dosing/ui/NoPoXPage.h"
#include "dosing/ui/NutrientAssistant.h"
#include "dosing/ui/NutrientCheckPage.h"
#include "dosing/ui/NutrientRaisePage.h"
#include "dosing/ui/RecipeInUse.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/RefSolutionsTab.h"
#include "dosing/ui/TBalLiqInfoForm.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "online/Endpoints.h"
#include "online/NimboAccount.h"
#include "online/ui/AccountService.h"
#include "online/ui/AccountTab.h"
#include "online/ui/ProxySettings.h"
#include "online/ui/ProxyTab.h"
#include "online/ui/WebUpdate.h"
#include "online/ui/WebUpdateTab.h"
#include "tables/CamRecipes.h"
#include "tables/SaltTable.h"
#include "i18n/TextTable.h"
#include "i18n/ui/FaqPage.h"
#include "i18n/ui/UpdateLanguage.h"
#include "salt/ui/OwnSaltsModel.h"
#include "salt/ui/OwnSaltsTab.h"
#include "salt/ui/SalinityAssistant.h"
#include "salt/Salinity.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "journal/Calendar.h"
#include "journal/WaterParams.h"
#include "journal/ui/CalendarPage.h"
#include "journal/ui/IcpJournal.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/DocuPicsPane.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "storage/ui/BackupTab.h"
#include "storage/PictureReduction.h"
#include "storage/ui/GeneralSettingsTab.h"

namespace {
// The window's own values in the settings file come first and go back first.
constexpr int kStepWindow = 10;
// The service's since-stamps between the settings and the state; the paint stage's save after the
// start-up upload (after the tank is made current) and its load of the service data.
constexpr int kStepNimboStamps = 32, kPaintSaveUploaded = 101, kPaintNimboData = 192;
// The salt's picture: own mixtures share the last one.
QPixmap pictureOf(const TImageList& pictures, int saltNr) { return pictures.picture(std::min(saltNr, kBuiltInSaltCount)); }
// The targets' ranges that the journal's chart and the entry form's limits show.
TWPChartTargets chartTargetsOf(const TTargetValues& t) {
    using P = TTargetParam;
    const auto range = [&t](P lo, P hi) { return TWPRange{t.value(lo), t.value(hi)}; };
    TWPChartTargets r;
    r.NO2 = range(P::MinN2, P::MaxN2);
    r.NO3 = range(P::MinN3, P::MaxN3);
    r.Mg = range(P::MinMg, P::MaxMg);
    r.Ca = range(P::MinCa, P::MaxCa);
    r.PO4 = range(P::MinPhos, P::MaxPhos);
    r.dKH = range(P::MinKh, P::MaxKh);
    r.Meq = range(P::MinAlk, P::MaxAlk);
    r.AlkPPM = range(P::MinAlkPPM, P::MaxAlkPPM);
    r.NH4 = range(P::MinAmmo, P::MaxAmmo);
    r.pH = range(P::MinPh, P::MaxPh);
    r.Si = range(P::MinSi, P::MaxSi);
    r.Sr = range(P::MinStro, P::MaxStro);
    r.K = range(P::MinK, P::MaxK);
    r.Sal = range(P::MinSal, P::MaxSal);
    r.Dens = range(P::MinDens, P::MaxDens);
    r.DensRel = range(P::MinDensRel, P::MaxDensRel);
    r.Cond = range(P::MinCond, P::MaxCond);
    return r;
}
// The journal's log as the current tank's measurements are now: chart, filter and pictures.
void repaintLog(WaterParamsPage& page) {
    page.PaintWPChart();
    page.ColFilterWPChart(-1, {});
    page.PaintDocuGUI();
}
} // namespace

void TForm1::buildPages() {
    // What one page asks of another goes to the page that answers, made first when it is not made.
    providePageCalls();
    InfoForm.setMaker([this] { return new TInfoForm(this); });
    Tanks = std::make_unique<TTanksModel>(Ctx);
    TankWater = std::make_unique<TTankWaterModel>(Ctx, *Tanks);
    // Settings tab 4: made on its first show, with its unit groups and its salinity measuring
    // method; what it shows lives in the tanks, tank water, unit and salting models.
    TankSheet.setMaker(Late.madeLate<TanksTab>([this] {
                           auto* sheet = new TanksTab(Ctx, *Tanks, *TankWater, SettingsTabs[SettingsTab::Tanks]);
                           UnitSettingsMade = new UnitSettingsPage(Ctx, *UnitChoice, SettingsTabs[SettingsTab::Tanks]);
                           SalinityMeasurementMade = new TSalinityMeasurementPanel(Ctx, *SaltingModel, SettingsTabs[SettingsTab::Tanks], ImageLists);
                           return sheet;
                       }),
                       [this](TanksTab&) {
                           // The two parts made with it count as made from now on.
                           UnitSettings.get();
                           SalinityMeasurement.get();
                           Late.finishTabControls(SettingsTab::Tanks);
                       });
    UnitSettings.setMaker([this] {
        TankSheet.get();
        return UnitSettingsMade;
    });
    SalinityMeasurement.setMaker([this] {
        TankSheet.get();
        return SalinityMeasurementMade;
    });
    Tanks->ShowTapWater = [this] { TankSheet->showTapWater(); };
    Tanks->JumpToTank = [this] { TankSheet->Change2MyTank(); };
    Tanks->AddTank = [this] { TankSheet->ImgTankAddClick(); };
    Tanks->ClearFocus = [] {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    };
    // The tank's volumes are shown in the units their captions name, on the sheet and on the
    // calculator pages.
    connect(&Events, &TPageEvents::unitsChanged, Tanks.get(), [this] {
        if (Tanks->count() > 0) Tanks->PaintTankVolumes(Tanks->ItemIndex());
        Tanks->TankVolChange();
    });
    // No tank on show yet.
    TankDataNimbo2GUI(Ctx, -1);
    Tanks->PaintMyTanksGUI();
    Q_EMIT Events.tankListChanged();
    UnitChoice = std::make_unique<TUnitSettingsModel>(Ctx);
    UnitChoice->ClearFocus = Tanks->ClearFocus;
    // Settings tab 5: made on its first show; its rules and values live in the targets sheet's
    // model until then and after.
    TargetsModel = std::make_unique<TTargetsSheetModel>(Ctx);
    TargetSheet.setMaker([this] { return new TargetsTab(Ctx, *TargetsModel, SettingsTabs[SettingsTab::Targets]); },
                         [this](TargetsTab& tab) {
                             Late.finishTab(SettingsTab::Targets);
                             tab.placeTargetLabels(); // beside the captions the tab has now
                         });
    BackupTab.setMaker([this] { return new TBackupTab(Ctx); }, [this](TBackupTab&) { Late.finishTab(SettingsTab::Backup); });
    // The "more" panel's entry opens the tab (its first connection); the sizes follow.
    for (const TMenuMore::MoreEntry& e : MenuMore->MoreEntries)
        if (e.tab == SettingsTab::Backup) connect(e.label, &TLinkLabel::clicked, this, [this] { BackupTab->PaintBackupSizes(); });

    Converter.setMaker([this] { return new ConverterPage(Pages[Page::Convert]); }, [this](ConverterPage& c) {
        connect(&c, &ConverterPage::headerIconClicked, this, [this] { MenuCommand(Page::Convert, -1, false); });
        PageList.add(c, c);
        // The converter reads the unit system, the pressure, the reference temperature and the
        // standard values where they live.
        c.Inputs.UnitSystem = [this] { return State.Units.System; };
        c.Inputs.MeasurementPressure = [this] { return State.MeasurementPressure; };
        c.Inputs.RelDensTemp = [this] { return State.Water->RelDensTemp(); };
        c.Inputs.StdSalinity = [this] { return State.Targets->value(TTargetParam::MyStdSal); };
        c.Inputs.StdDensity = [this] { return State.Targets->value(TTargetParam::MyStdDens); };
        c.Inputs.StdConductivity = [this] { return State.Targets->value(TTargetParam::MyStdCond); };
        c.Inputs.StdTemperature = [this] { return State.Targets->value(TTargetParam::MyStdTemp); };
        Late.joinSettings([&c](TPageSteps& steps) { c.JoinSettings(steps); });
        Late.finishPages({Page::Convert});
        c.UpdateUnits();
        // The unit captions of its relative densities name the reference temperature of the water model.
        const auto relDensityCaptions = [this, &c] {
            const int u = State.Units.System;
            if (u != 1 && u != 2) return;
            const TRelDensityCaptions captions = RelDensityCaptions(State.Water->RelDensTempShown(u), u);
            c.SetRelDensityUnitTexts(captions.unit, captions.unitAt25);
        };
        for (auto signal : {&TPageEvents::unitsChanged, &TPageEvents::languageChanged}) connect(&Events, signal, &c, relDensityCaptions);
        connect(State.Water.get(), &TWaterValues::relDensTempChanged, &c, relDensityCaptions);
        relDensityCaptions();
    });
    Faq.setMaker([this] { return new FaqPage(Pages[Page::Faq], State, InfoForm.get()); }, [this](FaqPage& f) {
        f.RegisterHandlers(Handlers);
        wireHiddenReset(Pages[Page::Faq]);
        Late.finishPages({Page::Faq});
    });
    // The language of the mini FAQ follows the program's whenever the language is applied.
    Handlers.setHandler(QStringLiteral("SetFaqLanguage"), [] { SetFaqLanguage(Language); });
    Info.setMaker([this] { return new InfoPage(Pages[Page::Info], State, InfoForm.get()); }, [this](InfoPage& i) {
        // The info page opens the terms of use of the first-start wizard as well.
        connect(&i, &InfoPage::disclaimerRequested, this, [this] { Wizard->ImgShowDisclaimerClick(); });
        PageList.add(i, i);
        wireHiddenReset(Pages[Page::Info]);
        Late.finishPages({Page::Info});
        i.HideEmptyParts();
    });
    Wizard.setMaker([this] { return new TFirstStartWizard(Ctx); }, [this](TFirstStartWizard& w) {
        wireWizard();
        for (int n = 1; n <= 7; ++n) BindLanguageFlag(w.ImgFlag[static_cast<size_t>(n - 1)], n, [this, n] { SetLanguage(Ctx, n); });
        Late.finishPages({Page::WizardLanguage, Page::WizardTakeOver, Page::WizardUnits, Page::WizardEnd});
    });
    // The window's open dialog, made at its first use, takes the frame's binding rows then.
    OpenDlgImport.setMaker(
        [this] {
            auto* dialog = new QFileDialog(this);
            dialog->setObjectName(QStringLiteral("OpenDlgImport"));
            return dialog;
        },
        [this](QFileDialog& dialog) { UpdateLanguageOfPages(Ctx, {}, {&dialog}); });
    // Page 3: made on its first show; its values and rules live in the salting model, which the
    // tank sheet's salinity part shows as well.
    SaltingModel = std::make_unique<TSaltingModel>(Ctx, [this] { return ImageLists.ILSaltTypeRes.count(); });
    SaltingModel->OpenToolChooser = [this] { SalinityMeasurement->AdvGlowButton27Click(); };
    SaltingModel->OpenProductChooser = [this] { Salting->PicSalzTypClick(); };
    SaltingModel->OpenSaltDisclaimer = [this] { Salting->ShowSaltDisclaimerClick(); };
    Salting.setMaker(Late.madeLate<SaltingPage>([this] { return new SaltingPage(Ctx, *SaltingModel, Pages[Page::Salting], ImageLists); }),
                     [this](SaltingPage& page) {
                         Late.finishPages({Page::Salting});
                         page.paintOverBindings();
                     });
    // Settings tab 8: made on its first show; its rules and what it shows live in the own-salt model.
    OwnSaltsModel = std::make_unique<TOwnSaltsModel>(Ctx);
    OwnSalts.setMaker([this] { return new OwnSaltsTab(Ctx, *OwnSaltsModel, SettingsTabs[SettingsTab::MySalts]); },
                      [this](OwnSaltsTab& tab) {
                          Late.finishTab(SettingsTab::MySalts);
                          tab.layOut();
                      });
    SaltAssistant.setMaker([this] { return new SalinityAssistant(Ctx, {Pages[31], Pages[32], Pages[33], Pages[34], Pages[35], Pages[36], Pages[37]}, ImageLists); },
                           [this](SalinityAssistant&) { Late.finishPages({31, 32, 33, 34, 35, 36, 37}); });
    // Settings tab 0: made on its first show. Until then the settings model holds its values (its
    // start values first), and the state the other pages read follows the model.
    const auto generalSettingsToState = [this](const TSettingsModel& m) {
        State.PictureMaxWidth = PictureLimitWidth(m.RGImageMaxResolution);
        State.ShowWarnings = m.CBShowWarnings;
    };
    generalSettingsToState(Settings);
    State.CurrencySymbol = GeneralSettingsTab::CurrencySymbols().value(0);
    Steps.ApplySettings.add(kStepWindow, [this, generalSettingsToState](const TSettingsModel& m) {
        if (!GeneralSettings.built()) generalSettingsToState(m);
    });
    GeneralSettings.setMaker(Late.madeLate<GeneralSettingsTab>([this] { return new GeneralSettingsTab(Ctx, SettingsTabs[SettingsTab::General]); }),
                             [this](GeneralSettingsTab& tab) {
                                 Late.finishTab(SettingsTab::General);
                                 // The network checks of the tab, which the account runs.
                                 for (auto [button, check] : {std::pair{tab.BtnNWCheck1, &TAccountService::BtnNWCheck1Click},
                                                              std::pair{tab.BtnNWCheck2, &TAccountService::BtnNWCheck2Click}}) {
                                     button->show();
                                     connect(button, &QPushButton::clicked, AccountService.get(), check);
                                 }
                             });
    // Settings tab 3: made on its first show; its rules live in the proxy settings.
    ProxySettings = std::make_unique<TProxySettings>(Ctx);
    ProxySheet.setMaker([this] { return new ProxyTab(Ctx, *ProxySettings, SettingsTabs[SettingsTab::Proxy]); },
                        [this](ProxyTab&) { Late.finishTab(SettingsTab::Proxy); });
    WebUpdate = new TWebUpdate(Ctx, centralWidget());
    WebUpdateTab.setMaker([this] { return new TWebUpdateTab(Ctx, SettingsTabs[SettingsTab::WebUpdate], *WebUpdate, InfoForm.get()); },
                          [this](TWebUpdateTab&) { Late.finishTab(SettingsTab::WebUpdate); });
    WireAccount(*this);
    // Settings tab 1: made on its first show; the account service runs what it shows.
    NimboTab.setMaker([this] { return new AccountTab(Ctx, *AccountService, SettingsTabs[SettingsTab::Nimbo]); },
                      [this](AccountTab&) { Late.finishTab(SettingsTab::Nimbo); });
    wireMeasurementSync();
    wireServiceIcon(MainMenu->TankMenu->ImgNimboIconMainscreen);
    Dosing = std::make_unique<TDosingContext>();
    connect(&Events, &TPageEvents::recipeShown, this, [this](int row) { Dosing->ShownRecipe = row; });
    // Until the recipe tab is made, the recipe in use is applied without it.
    RecipeInUse = std::make_unique<TRecipeInUse>(Ctx, Dosing->Balling);
    RecipeSettings.setMaker(Late.madeLate<RecipeSettingsPage>([this] {
                                auto* tab = new RecipeSettingsPage(Ctx, SettingsTabs[SettingsTab::CamRecipes], ImageLists, Dosing->Balling);
                                RecipeInUse->handOver(*tab);
                                return tab;
                            }),
                            [this](RecipeSettingsPage& tab) {
                                tab.ValuesTaken();
                                Late.finishTab(SettingsTab::CamRecipes);
                            });
    CamAssistant.setMaker([this] { return new CamAssistantPages(Ctx, Pages[Page::CamAssistant], Pages[15]); },
                          [this](CamAssistantPages&) { Late.finishPages({Page::CamAssistant, 15}); });
    LiquidDosing.setMaker(Late.madeLate<LiquidDosingPage>([this] {
                              return new LiquidDosingPage(Ctx, *Dosing, Pages[Page::CamContinuous], ImageLists);
                          }),
                          [this](LiquidDosingPage& l) {
                              Late.finishPages({Page::CamContinuous});
                              // The two ignore boxes of the balanced ratio tick together.
                              if (ConsumptionPage* c = Consumption.ifBuilt()) l.SetIgnoreBalance(c->BalanceIgnored());
                              // Its containers and the coupled look over the hints of the bindings;
                              // the doses its paint step computed are those of a recipe changed since.
                              l.BallingLiqPaintContainerGUI();
                              if (State.ResultsOutdated.DailyDoses) l.BallingLiqClearCalc();
                          });
    wireResultsOutdated();
    Consumption.setMaker(Late.madeLate<ConsumptionPage>([this] {
                             return new ConsumptionPage(Ctx, *Dosing, Pages[Page::CamConsumption], ImageLists);
                         }),
                         [this](ConsumptionPage& c) {
                             Late.finishPages({Page::CamConsumption});
                             if (LiquidDosingPage* l = LiquidDosing.ifBuilt()) c.SetIgnoreBalance(l->BalanceIgnored());
                         });
    CaMgInfoForm.setMaker([this] { return new TCaMgInfoForm(this); });
    FormIonicBalance.setMaker([this] { return new TFormIonicBalance(this); });
    CaAlkMg.setMaker(Late.madeLate<CaAlkMgPage>([this] {
                         auto* p = new CaAlkMgPage(Ctx, *Dosing, Pages[Page::CamCorrect], ImageLists);
                         p->ShowCaMgInfo = [this](const TOneOffResult& r) { CaMgInfoForm->ShowFor(r); };
                         p->ShowIonicBalance = [this](const TIonicBalanceValues& v) {
                             FormIonicBalance->ShowFor(v, CamRecipe(State.CurrentCamRecipeNr, Settings.OwnRecipe).Def_Ca_Alk_Mode);
                         };
                         // The page follows the targets from now on; made, it takes them before the
                         // tank's values, as at the start.
                         const TTargetValues& t = *State.Targets;
                         p->TakeTargets(t.value(TTargetParam::MyStdCa), t.value(TTargetParam::MyStdKh), t.value(TTargetParam::MyStdALk),
                                        t.value(TTargetParam::MyStdAlkPPM));
                         return p;
                     }),
                     [this](CaAlkMgPage& p) {
                         Late.finishPages({Page::CamCorrect});
                         if (State.ResultsOutdated.Correction) p.Clear4ZoneDisplay();
                     });
    BalLiqInfoForm.setMaker([this] { return new TBalLiqInfoForm(Ctx, *Dosing, this); });
    wireDosing();
    RefSolTab.setMaker(Late.madeLate<RefSolutionsTab>([this] { return new RefSolutionsTab(Ctx, SettingsTabs[SettingsTab::RefSolutions], ImageLists); }),
                       [this](RefSolutionsTab& t) {
                           t.ShowRefSolutionFaq = [this] { Faq->MFaq_WW09Click(); };
                           Late.finishTab(SettingsTab::RefSolutions);
                       });
    InitParamDefaults(State);
    // The journal: made on its first show, or when a page appends a note to a measurement or the
    // entry form reads it. Until then the settings model keeps its view, and its repaints wait.
    WaterParams.setMaker(Late.madeLate<WaterParamsPage>([this] {
                             auto* page = new WaterParamsPage(Ctx, Pages[Page::WaterParams], ImageLists);
                             wireJournal(*page);
                             wireServiceIcon(page->ImgNimboIconDocu);
                             DocuPics = new DocuPicsPane(Ctx, Pages[Page::WaterParams], page->DocuPicsArea());
                             connect(page, &WaterParamsPage::DocuGUIPainted, DocuPics, &DocuPicsPane::PaintDocuGUI);
                             IcpJournal = new TIcpJournal(Ctx, *page, Pages[Page::WaterParams], ImageLists);
                             PageList.add(*IcpJournal, *IcpJournal);
                             return page;
                         }),
                         [this](WaterParamsPage& page) {
                             Late.finishPages({Page::WaterParams});
                             // What the last tank switch painted (the journal's part of it).
                             if (Late.tankOnShow() >= 0) repaintLog(page);
                         });
    Animals.setMaker(Late.madeLate<AnimalsPage>([this] {
                         auto* page = new AnimalsPage(Ctx, Pages[Page::Animals], ImageLists);
                         page->Inputs.DisplayScalePercent = [this] { return ScreenScalePercent; };
                         wireServiceIcon(page->ImgNimboIconAnimals);
                         return page;
                     }),
                     [this](AnimalsPage& page) {
                         Late.finishPages({Page::Animals});
                         if (Late.tankOnShow() >= 0) page.tankShown(Late.tankOnShow());
                     });
    // Made, the journal takes this over with its own.
    Services.AppendCommentMeasurement = [this](const QString& text, bool correct) {
        return WaterParams->AppendCommentMeasurement(text, correct);
    };
    Nutrients.setMaker([this] { return new NutrientAssistant(Ctx, {Pages[4], Pages[5], Pages[6], Pages[7], Pages[8], Pages[9], Pages[10]}); },
                       [this](NutrientAssistant& a) {
                           Late.finishPages({4, 5, 6, 7, 8, 9, 10});
                           a.PaintStationTitles(); // they follow the hints the bindings gave
                       });
    NutrientReduction.setMaker(Late.madeLate<NoPoXPage>([this] { return new NoPoXPage(Ctx, Pages[Page::NutrientReduceRecipe], ImageLists); }),
                               [this](NoPoXPage&) { Late.finishPages({Page::NutrientReduceRecipe}); });
    NutrientRaising.setMaker(Late.madeLate<NutrientRaisePage>([this] { return new NutrientRaisePage(Ctx, Pages[Page::NutrientRaiseSalts]); }),
                             [this](NutrientRaisePage& p) {
                                 Late.finishPages({Page::NutrientRaiseSalts});
                                 // The recipe lines and amounts of the salts the settings chose.
                                 p.ComboRaiseNO3Change();
                                 p.ComboRaisePO4Change();
                                 p.SERaiseNO3Change();
                                 p.SERaisePo4Change();
                             });
    NutrientChecking.setMaker(Late.madeLate<NutrientCheckPage>([this] { return new NutrientCheckPage(Ctx, Pages[Page::NutrientCheck]); }),
                              [this](NutrientCheckPage&) { Late.finishPages({Page::NutrientCheck}); });
    CaReactor.setMaker(Late.madeLate<CaReactorPage>([this] { return new CaReactorPage(Ctx, Pages[20]); }),
                       [this](CaReactorPage&) { Late.finishPages({20}); });
    Kalkwasser.setMaker(Late.madeLate<KalkwasserPage>([this] { return new KalkwasserPage(Ctx, Pages[24]); }),
                        [this](KalkwasserPage&) { Late.finishPages({24}); });
    CaXInfo.setMaker([this] { return new CaXInfoPages(Ctx, {Pages[19], Pages[21], Pages[22], Pages[23], Pages[25]}); },
                     [this](CaXInfoPages&) { Late.finishPages({19, 21, 22, 23, 25}); });
    // The entry form keeps settings of its own: made late, it takes what the settings file gave.
    WPEditForm.setMaker(Late.madeLate<TFormWPEdit>([this] {
                            // A form of 61 parameters takes a moment to make.
                            BusyCursor busy;
                            WPEditFormOwner = std::make_unique<TFormWPEdit>(Ctx, ImageLists);
                            return WPEditFormOwner.get();
                        }),
                        [this](TFormWPEdit& f) { wireEntryForm(f); });

    // The calendar page: the main menu's count of due tasks follows the calendar in memory from
    // the start, and the page once it is made.
    auto* dueTasks = new TDueTasksBadge(this, State, Events, MainMenu->DueTasks);
    Calendar.setMaker(Late.madeLate<CalendarPage>([this] { return new CalendarPage(Ctx, Pages[Page::MyTasks]); }),
                      [this, dueTasks](CalendarPage& page) {
                          dueTasks->follow(page);
                          Late.finishPages({Page::MyTasks});
                          if (Late.tankOnShow() >= 0) page.tankShown(Late.tankOnShow());
                      });
    // The measuring timer, asked for by the entry form and settings tab 6: one window, not modal.
    MeasureTimer.setMaker([this] {
        MeasureTimerOwner = std::make_unique<TMeasureTimerForm>(Settings);
        // While it is open its values are the ones in use (closing stores them too); a settings
        // file read again (a restore) reaches it.
        Steps.CollectSettings.add(kStepWindow, [this](TSettingsModel& m) {
            if (MeasureTimer->isVisible()) MeasureTimer->StoreSettings(m);
        });
        Steps.ApplySettings.add(kStepWindow, [this](const TSettingsModel&) {
            if (MeasureTimer->isVisible()) MeasureTimer->RestoreSettings();
        });
        return MeasureTimerOwner.get();
    });

    connect(PageControlMainView, &TPageControl::aboutToShow, this, &TForm1::BuildPage);
    connect(PageControl2, &TPageControl::aboutToShow, this, &TForm1::BuildSettingsTab);
    // Back from the reference solutions (the tab's back picture), the user goes on with the entry
    // that led there.
    connect(&Events, &TPageEvents::returnedFromSettings, this, [this](int tab) {
        if (tab == SettingsTab::RefSolutions) WPEditForm->ShowForm();
    });

    // The shell's own operations that the settings loader's first start calls.
    Steps.Reruns.Switch2PageControls = [this] { Switch2PageControls(); };
    Steps.Reruns.ShowFirstStartPage = [this] { ShowFirstStartWizard(); };

    wireTankMenu();
    wireSettings();
    // The pages of the contract are told after the window's own joins.
    PageList.follow(Events);
    // A language flag of the "more" panel closes the panel and switches to its language.
    for (int n = 1; n <= 7; ++n)
        BindLanguageFlag(MenuMore->ImgLan[static_cast<size_t>(n - 1)], n, [this, n] {
            MenuMore->close();
            SetLanguage(Ctx, n);
        });

    // The start values of the pages: the targets sheet, and no start values of a new measurement.
    // The alkalinity unit's follow with the window's first language application, which runs
    // CInputAlkalinityChange.
    ClearParamDefaults(State);
    TargetsModel->ResetWPTargets();
    TankWater->RGFreshwaterClick();
    Tanks->TankVolChange();
}

void TForm1::providePageCalls() {
    Calls.provide<ISaltingPage>([this] { return SaltingModel.get(); });
    Calls.provide<IFaqPage>([this] { return Faq.get(); });
    Calls.provide<ITargetsSheet>([this] { return TargetSheet.get(); });
    Calls.provide<ITanksTab>([this] { return Tanks.get(); });
    Calls.provide<IRecipeTab>([this] { return RecipeSettings.get(); });
    Calls.provide<ILiquidDosing>([this] { return LiquidDosing.get(); });
    Calls.provide<IConsumption>([this] { return Consumption.get(); });
    Calls.provide<ICaAlkMg>([this] { return CaAlkMg.get(); });
    Calls.provide<IRecipeInUse>([this] { return RecipeInUse.get(); });
    Calls.provide<IWebUpdate>([this] { return WebUpdate; });
    Calls.provide<IAccountCalls>([this] { return AccountService.get(); });
    Calls.provide<IUnitSettings>([this] { return UnitChoice.get(); });
    Calls.provide<QFileDialog>([this] { return OpenDlgImport.get(); });
}

void TForm1::languageDue() {
    if (LanguageWaitsForLoader) LanguageRequested = true;
    else ApplyLanguage();
}

void TForm1::applyDosingUnitChoice() { UnitChoice->CBUnitySystemBalLiqChange(); }

void TForm1::showMeasureTimer() { MeasureTimer->ShowOver(*this); }

void TForm1::BuildPage(int page) {
    switch (page) {
    case Page::WaterParams: WaterParams.get(); break;
    case Page::Salting: Salting.get(); break;
    case Page::MyTasks: Calendar.get(); break;
    case Page::Animals: Animals.get(); break;
    case Page::Convert: Converter.get(); break;
    case Page::Faq: Faq.get(); break;
    case Page::Info: Info.get(); break;
    case Page::Settings: BuildSettingsTab(PageControl2->TabIndex()); break;
    case Page::NutrientReduceRecipe: NutrientReduction.get(); break;
    case Page::NutrientRaiseSalts: NutrientRaising.get(); break;
    case Page::NutrientCheck: NutrientChecking.get(); break;
    case Page::CamCorrect: CaAlkMg.get(); break;
    case Page::CamContinuous: LiquidDosing.get(); break;
    case Page::CamConsumption: Consumption.get(); break;
    case 20: CaReactor.get(); break;
    case 24: Kalkwasser.get(); break;
    case 19: case 21: case 22: case 23: case 25: CaXInfo.get(); break;
    case Page::CamAssistant: case 15: CamAssistant.get(); break;
    default:
        if (page >= 4 && page <= 10) Nutrients.get();
        if (page >= Page::WizardLanguage && page <= Page::WizardEnd) Wizard.get();
        if (page >= Page::SalinityAssistant && page < Page::SalinityAssistant + 7) SaltAssistant.get();
        break;
    }
}

void TForm1::BuildSettingsTab(int tab) {
    if (tab == SettingsTab::Tanks) TankSheet.get();
    if (tab == SettingsTab::General) GeneralSettings.get();
    if (tab == SettingsTab::Targets) TargetSheet.get();
    if (tab == SettingsTab::Backup) BackupTab.get();
    if (tab == SettingsTab::Proxy) ProxySheet.get();
    if (tab == SettingsTab::Nimbo) NimboTab.get();
    if (tab == SettingsTab::RefSolutions) RefSolTab.get();
    if (tab == SettingsTab::CamRecipes) RecipeSettings.get();
    if (tab == SettingsTab::WebUpdate) WebUpdateTab.get();
    if (tab == SettingsTab::MySalts) OwnSalts.get();
}

void TForm1::BuildAllPages() {
    TankSheet.get();
    InfoForm.get();
    WaterParams.get();
    Animals.get();
    BackupTab.get();
    ProxySheet.get();
    NimboTab.get();
    GeneralSettings.get();
    TargetSheet.get();
    RecipeSettings.get();
    Converter.get();
    Faq.get();
    Info.get();
    Wizard.get();
    Salting.get();
    SaltAssistant.get();
    CamAssistant.get();
    BalLiqInfoForm.get();
    LiquidDosing.get();
    Consumption.get();
    CaAlkMg.get();
    Nutrients.get();
    NutrientReduction.get();
    NutrientRaising.get();
    NutrientChecking.get();
    CaReactor.get();
    Kalkwasser.get();
    CaXInfo.get();
    RefSolTab.get();
    WPEditForm.get();
    WebUpdateTab.get();
    Calendar.get();
    MeasureTimer.get();
    OpenDlgImport.get();
    OwnSalts.get();
}

void TForm1::wireHiddenReset(QWidget* page) {
    for (const char* picture : {"Image3", "Image63", "Image70", "Image73"})
        if (auto* img = page->findChild<TImage*>(QString::fromLatin1(picture)))
            connect(img, &TImage::mouseDown, this,
                    [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { BackupTab->Image3MouseDown(b, m); });
}

void TForm1::wireDosing() {
    TDosingContext& d = *Dosing;
    d.ShowBalLiqInfo = [this](int page) { BalLiqInfoForm->ShowPage(page); };
    d.CaAlkAdaptation = [this] { return RecipeInUse->CaAlkAdaptation(); };
    d.DoseDaily = [this] { RecipeSettings->DoseDaily(); };
    d.SalinityReadings = [this] {
        return TSalinityReadings{State.Water->SalinityInputFormat(), SaltingModel->Values.ActualSalinityPsu,
                                 SaltingModel->Values.TargetSalinityPsu};
    };
    d.ChosenSalt = [this] {
        const int nr = State.CurrentSaltNr;
        const TSaltRec& salt = SaltingModel->CurrentSalt();
        return TChosenSalt{salt.name, salt.SalFact, pictureOf(ImageLists.ILSaltTypeRes, nr)};
    };
    d.ChangeSalt = [this] { SaltingModel->PicSalzTypClick(); };
    d.MakerSite = [] { return Endpoints().MakerSiteRoot; };
    // The liquid-dosing page takes a consumption over, holds the daily consumption and the ignore
    // box of the balanced ratio, which the consumption page's twin ticks: asked, it is made.
    d.TakeOverConsumption = [this](const TConsumptionTakeOver& t) { LiquidDosing->TakeOverConsumption(t); };
    d.DailyConsumption = [this] { return LiquidDosing->DailyConsumption(); };
    d.BalanceIgnored = [this] { return LiquidDosing->BalanceIgnored(); };
    d.SetIgnoreBalanceLiq = [this](bool on) { LiquidDosing->SetIgnoreBalance(on); };
    // The consumption page made later takes the liquid page's box when it is made.
    d.SetIgnoreBalanceLiq2 = [this](bool on) {
        if (ConsumptionPage* c = Consumption.ifBuilt()) c->SetIgnoreBalance(on);
    };
}

void TForm1::wireResultsOutdated() {
    // What the paint stage computed on pages 16 and 17, made or not, no longer holds once the
    // recipe, the tank list, the tank or the units changed after it (the start's end changes the
    // recipe): a page made then shows its results cleared, as the page made with the window does.
    // The status page paints its zone model again with the language, the units and a tank, which
    // shows the model's warning again.
    using R = decltype(State.ResultsOutdated);
    const auto outdate = [this](bool R::*result, bool outdated) {
        return [this, result, outdated] {
            if (PaintGuiStageDone) State.ResultsOutdated.*result = outdated;
        };
    };
    connect(&Events, &TPageEvents::correctionOutdated, this, outdate(&R::Correction, true));
    connect(&Events, &TPageEvents::tankListChanged, this, outdate(&R::Correction, true));
    for (auto repainted : {&TPageEvents::languageChanged, &TPageEvents::unitsChanged})
        connect(&Events, repainted, this, outdate(&R::Correction, false));
    connect(&Events, &TPageEvents::currentTankChanged, this, outdate(&R::Correction, false));
    connect(State.Targets.get(), &TTargetValues::changed, this, [this, zone = outdate(&R::Correction, false)](TTargetParam p) {
        if (p == TTargetParam::MyStdCa || p == TTargetParam::MyStdKh || p == TTargetParam::MyStdMg) zone();
    });
    for (auto cleared : {&TPageEvents::dailyDosesOutdated, &TPageEvents::tankListChanged, &TPageEvents::unitsChanged})
        connect(&Events, cleared, this, outdate(&R::DailyDoses, true));
    connect(&Events, &TPageEvents::currentTankChanged, this, outdate(&R::DailyDoses, true));
}

void TForm1::wireJournal(WaterParamsPage& page) {
    // The journal reads the reference temperature, the display scale and the targets' ranges.
    page.Inputs.RelDensTemp = [this] { return State.Water->RelDensTemp(); };
    page.Inputs.SalinityInputFormat = [this] { return State.Water->SalinityInputFormat(); };
    page.Inputs.ScreenScalePercent = [this] { return ScreenScalePercent; };
    page.Inputs.ChartTargets = [this] { return chartTargetsOf(*State.Targets); };
    // The journal page opens the entry form.
    connect(&page, &WaterParamsPage::AddNewWPRequested, this, [this] { WPEditForm->AddNewWP(); });
    connect(&page, &WaterParamsPage::EditWPRequested, this,
            [this, &page] { WPEditForm->EditWPClick(page.Remembered.recordIndex, page.Remembered.count); });
    connect(&page, &WaterParamsPage::EditRecordRequested, this, [this](int record) { WPEditForm->EditRecord(record); });
}

void TForm1::wireEntryForm(TFormWPEdit& form) {
    // The form reads the salinity page, the tank sheet, the targets sheet, the journal page and
    // the reference-solution tab; the tab until it is made as it will show.
    TFormWPEdit::TInputs& in = form.Inputs;
    in.SalinityInputFormat = [this] { return State.Water->SalinityInputFormat(); };
    in.SalinityInputFormatText = [this] { return InputFormatName(State.Water->SalinityInputFormat()); };
    in.RelDensityUnitText = [this] {
        const int u = State.Units.System;
        return RelDensityCaptions(State.Water->RelDensTempShown(u), u).unit;
    };
    in.RelDensTemp = [this] { return State.Water->RelDensTemp(); };
    in.Limits = [this] {
        TEntryLimits l;
        l.targets = chartTargetsOf(*State.Targets);
        l.Iod = {State.Targets->value(TTargetParam::MinIod), State.Targets->value(TTargetParam::MaxIod)};
        return l;
    };
    in.Calibration = [this] {
        if (const RefSolutionsTab* tab = RefSolTab.ifBuilt()) return tab->Calibration();
        return RefSolutionsTab::CalibrationOnShow(State, Late.tankOnShow(), SettingsApplied ? &Settings : nullptr);
    };
    // The tab's warnings and corrections follow the form's reading; a tab not made has none yet.
    in.CheckReferenceSolutionSettings = [this] {
        if (RefSolutionsTab* tab = RefSolTab.ifBuilt()) tab->CheckReferenceSolutionSettings(false);
    };
    in.StartRecord = [this] { return WaterParams->StartRecordOfNewEntry(); };
    in.ShownMeasurementCount = [this] { return WaterParams->ShownMeasurementCount(); };
    // A journal not made yet paints the log when it is made.
    in.MeasurementSaved = [this] {
        if (WaterParamsPage* page = WaterParams.ifBuilt()) page->PaintLogAfterSave();
        Q_EMIT Events.measurementsSaved();
    };
    in.CopyToCaAlkMg = [this](double ca, double dkh, double mg) { CaAlkMg->TakeActualValues(ca, dkh, mg); };
}

void TForm1::wireTankMenu() {
    TTankMenu& m = *MainMenu->TankMenu;
    const auto paint = [this] { MainMenu->TankMenu->Paint(State); };
    connect(&Events, &TPageEvents::tankListChanged, this, paint);
    connect(&Events, &TPageEvents::unitsChanged, this, paint);
    connect(m.LTanknameChoosen, &TLinkLabel::clicked, this, [this] { TankSheet->LTanksNameClick(); });
    connect(m.LNoTankYet, &TLinkLabel::clicked, this, [this] {
        MenuCommand(Page::Settings, SettingsTab::Tanks, false);
        TankSheet->ImgTankAddClick();
    });
    const auto quickSelector = [this] {
        if (State.TankCount >= 2) ShowModal(TankSheet->TankQSelectorForm());
    };
    connect(m.ImgTankChanger, &TImage::clicked, this, [this] { ShowModal(TankSheet->TankQSelectorForm()); });
    connect(m.ImgTankOnly, &TImage::clicked, this, quickSelector);
    connect(m.SINrOfTanksMainpage, &TBadge::clicked, this, quickSelector);
    m.LNoTankYet->setText(UiText(1775));
    paint();
}

void TForm1::wireSettings() {
    // The values the window keeps itself, into the settings model and back.
    Steps.CollectSettings.add(kStepWindow, [this](TSettingsModel& m) {
        m.DataFolder = State.DataFolder;
        m.LocalUserID = State.LocalUserID;
        m.LastTankID = State.LastTankID;
        m.OwnVersionText = State.OwnVersionText;
        m.OwnVersionInt = State.OwnVersionInt;
        m.WindowLeft = x();
        m.WindowTop = y();
        // The start values of a new measurement, which the entry form edits.
        for (int slot = 1; slot <= kSettingsParamSlots; ++slot) {
            m.ParamDefaults[static_cast<size_t>(slot)] = State.ParamDefaults[static_cast<size_t>(slot)];
            m.ParamDefaultFlags[static_cast<size_t>(slot)] = State.ParamDefaultFlags[static_cast<size_t>(slot)];
        }
    });
    Steps.ApplySettings.add(kStepWindow, [this](const TSettingsModel& m) {
        // Where the window was; the paint stage brings it back onto a screen when that one is gone.
        move(m.WindowLeft, m.WindowTop);
        State.DataFolder = m.DataFolder;
        State.LocalUserID = m.LocalUserID;
        State.LastTankID = m.LastTankID;
        State.LastRunVersionText = m.StoredVersionText;
        State.SelectedTankAtStart = m.SelectedTankAtStart;
        for (int slot = 1; slot <= kSettingsParamSlots; ++slot) {
            State.ParamDefaults[static_cast<size_t>(slot)] = m.ParamDefaults[static_cast<size_t>(slot)];
            State.ParamDefaultFlags[static_cast<size_t>(slot)] = m.ParamDefaultFlags[static_cast<size_t>(slot)];
        }
        SettingsApplied = true;
    });
}

void TForm1::wireMeasurementSync() {
    // The passes move the stamps of the state; the settings file keeps them.
    Steps.ApplySettings.add(kStepNimboStamps, [this](const TSettingsModel& m) {
        for (size_t t = 0; t < MaxTanks; ++t)
            State.NimboStamps[t] = {m.NimboStamps[0][t], m.NimboStamps[1][t], m.NimboStamps[2][t], m.NimboStamps[3][t], m.NimboStamps[4][t]};
    });
    Steps.CollectSettings.add(kStepNimboStamps, [this](TSettingsModel& m) {
        for (size_t t = 0; t < MaxTanks; ++t) {
            const TNimboStamps& s = State.NimboStamps[t];
            const TDateTime kinds[kNimboStampKinds] = {s.Measurements, s.Notes, s.Animals, s.Pictures, s.Journals};
            for (size_t k = 0; k < kNimboStampKinds; ++k) m.NimboStamps[k][t] = kinds[k];
        }
    });
    Steps.PaintStage.add(kPaintSaveUploaded, [this] {
        // The upload of the tank's loading cleared flags: the file keeps them cleared.
        const TTAnkRec* tank = State.currentTank();
        if (!Account || !tank || Account->Measurements.LastUploadCount <= 0) return;
        const QString folder = TankFolderPath(State.DataFolder, tank->TankID);
        if (!folder.isEmpty()) SaveAllMeasurements_Local(State, folder);
    });
    Steps.PaintStage.add(kPaintNimboData, [this] {
        if (Account) Account->LoadAndMergeAllNimboData();
    });
}

void TForm1::wireServiceIcon(TImage* icon) {
    connect(icon, &TImage::mouseDown, this, [this](Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
        if (AccountService) AccountService->ImgNimboIconMainscreenMouseDown(modifiers);
    });
}
