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
#include "app/PageSet.h"
#include "app/TankMenu.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/InfoPage.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/MeasurementLog.h"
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
#include "core/ui/WayBack.h"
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
} // namespace

void TForm1::buildPages() {
    // The pages' entries first: what the window wires below reaches them through the registry.
    addPageEntries();
    // What one page asks of another goes to the page that answers, made first when it is not made.
    providePageCalls();
    // The window's own changes (its language applied, a measurement saved): what follows them
    // connects from the start.
    const TLanguageApplication* language = pages.own(std::make_unique<TLanguageApplication>());
    pages.own(std::make_unique<TMeasurementLog>());
    TTanksModel* tanks = pages.own(std::make_unique<TTanksModel>(Ctx));
    // The unit choice before the models that follow its changes.
    TUnitSettingsModel* units = pages.own(std::make_unique<TUnitSettingsModel>(Ctx));
    pages.own(std::make_unique<TTankWaterModel>(Ctx, *tanks, *units, *language));
    tanks->ShowTapWater = [this] { pages.get<TanksTab>()->showTapWater(); };
    tanks->JumpToTank = [this] { pages.get<TanksTab>()->Change2MyTank(); };
    tanks->AddTank = [this] { pages.get<TanksTab>()->ImgTankAddClick(); };
    tanks->ClearFocus = [] {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    };
    // The tank's volumes are shown in the units their captions name, on the sheet and on the
    // calculator pages.
    connect(units, &TUnitSettingsModel::unitsChanged, tanks, [tanks] {
        if (tanks->count() > 0) tanks->PaintTankVolumes(tanks->ItemIndex());
        tanks->TankVolChange();
    });
    // No tank on show yet.
    TankDataNimbo2GUI(Ctx, -1);
    tanks->TankListChanged();
    units->ClearFocus = tanks->ClearFocus;
    // Settings tab 5's rules and values live in the targets sheet's model until it is made and after.
    pages.own(std::make_unique<TTargetsSheetModel>(Ctx));
    // The "more" panel's entry opens the tab (its first connection); the sizes follow.
    for (const TMenuMore::MoreEntry& e : MenuMore->MoreEntries)
        if (e.tab == SettingsTab::Backup) connect(e.label, &TLinkLabel::clicked, this, [this] { pages.get<TBackupTab>()->PaintBackupSizes(); });
    // The language of the mini FAQ follows the program's whenever the language is applied.
    Handlers.setHandler(QStringLiteral("SetFaqLanguage"), [] { SetFaqLanguage(Language); });
    // Page 3's values and rules live in the salting model, which the tank sheet's salinity part
    // shows as well.
    TSaltingModel* salting = pages.own(std::make_unique<TSaltingModel>(Ctx, *tanks, *units, *language, [this] { return ImageLists.ILSaltTypeRes.count(); }));
    salting->OpenToolChooser = [this] { pages.get<TSalinityMeasurementPanel>()->AdvGlowButton27Click(); };
    salting->OpenProductChooser = [this] { pages.get<SaltingPage>()->PicSalzTypClick(); };
    salting->OpenSaltDisclaimer = [this] { pages.get<SaltingPage>()->ShowSaltDisclaimerClick(); };
    pages.own(std::make_unique<TOwnSaltsModel>(Ctx, *units));
    wireGeneralSettings();
    pages.own(std::make_unique<TProxySettings>(Ctx));
    pages.hold(new TWebUpdate(Ctx, *language, centralWidget()));
    WireAccount(*this);
    wireMeasurementSync();
    wireServiceIcon(MainMenu->TankMenu->ImgNimboIconMainscreen);
    TDosingContext* dosing = pages.own(std::make_unique<TDosingContext>());
    // Until the recipe tab is made, the recipe in use is applied without it.
    TRecipeInUse* inUse = pages.own(std::make_unique<TRecipeInUse>(Ctx, dosing->Balling));
    connect(inUse, &TRecipeInUse::recipeShown, this, [dosing](int row) { dosing->ShownRecipe = row; });
    wireResultsOutdated();
    wireDosing();
    InitParamDefaults(State);
    // Made, the journal takes this over with its own.
    Services.AppendCommentMeasurement = [this](const QString& text, bool correct) {
        return pages.get<WaterParamsPage>()->AppendCommentMeasurement(text, correct);
    };
    // The main menu's count of due tasks follows the calendar in memory from the start, and the
    // calendar page once it is made.
    auto* dueTasks = new TDueTasksBadge(this, State, *tanks, MainMenu->DueTasks);
    pages.whenBuilt<CalendarPage>([dueTasks](CalendarPage& page) { dueTasks->follow(page); });

    connect(PageControlMainView, &TPageControl::aboutToShow, this, &TForm1::BuildPage);
    connect(PageControl2, &TPageControl::aboutToShow, this, &TForm1::BuildSettingsTab);
    // Back from the reference solutions (the tab's back picture), the user goes on with the entry
    // that led there.
    connect(pages.own(std::make_unique<TWayBack>()), &TWayBack::returnedFromSettings, this, [this](int tab) {
        if (tab == SettingsTab::RefSolutions) pages.get<TFormWPEdit>()->ShowForm();
    });

    // The shell's own operations that the settings loader's first start calls.
    Loader.FirstStart.add(FirstStartSteps::Pages, [this] { Switch2PageControls(); });
    Loader.FirstStart.add(FirstStartSteps::Wizard, [this] { ShowFirstStartWizard(); });

    wireTankMenu();
    wireSettings();
    // The pages of the contract are told after the window's own joins.
    PageList.follow(*language, *tanks, *units);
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
    pages.get<TTargetsSheetModel>()->ResetWPTargets();
    pages.get<TTankWaterModel>()->RGFreshwaterClick();
    tanks->TankVolChange();
}

void TForm1::addPageEntries() {
    // Every page's entry, in the order of app/PageSet.h, then the window's own parts.
    ORLO_PAGES(ORLO_JOIN_PAGE)
    for (const TPageEntry entry : MorePages) entry(Late);
    // The window's open dialog, made at its first use, takes the frame's binding rows then.
    pages.add<QFileDialog>(
        {},
        [this] {
            auto* dialog = new QFileDialog(this);
            dialog->setObjectName(QStringLiteral("OpenDlgImport"));
            return dialog;
        },
        [this](QFileDialog& dialog) { UpdateLanguageOfPages(Ctx, {}, {&dialog}); });
    // What the window connects to the pages it made: the hidden reset of the backup tab, the
    // service icons, the network checks of settings tab 0, which the account runs.
    pages.whenBuilt<FaqPage>([this](FaqPage&) { wireHiddenReset(Pages[Page::Faq]); });
    pages.whenBuilt<InfoPage>([this](InfoPage&) { wireHiddenReset(Pages[Page::Info]); });
    pages.whenBuilt<WaterParamsPage>([this](WaterParamsPage& page) { wireServiceIcon(page.ImgNimboIconDocu); });
    pages.whenBuilt<AnimalsPage>([this](AnimalsPage& page) { wireServiceIcon(page.ImgNimboIconAnimals); });
    // A measurement saved: the journal, made, paints the log anew (a journal not made yet paints it
    // when it is made), and what shows the latest values takes them again.
    pages.whenBuilt<TFormWPEdit>([this](TFormWPEdit& form) {
        form.Inputs.MeasurementSaved = [this] {
            if (WaterParamsPage* page = pages.ifBuilt<WaterParamsPage>()) page->PaintLogAfterSave();
            Q_EMIT pages.get<TMeasurementLog>()->measurementSaved();
        };
        // The calibration of the reference solutions: the tab's when it is made, else what the tab
        // would take from the tank on show and the settings; the tab's warnings and corrections
        // follow the form's reading, and a tab not made has none yet.
        form.Inputs.Calibration = [this] {
            if (const RefSolutionsTab* tab = pages.ifBuilt<RefSolutionsTab>()) return tab->Calibration();
            return RefSolutionsTab::CalibrationOnShow(Ctx.State, Late.tankOnShow(), Late.settingsApplied() ? &Ctx.Settings : nullptr);
        };
        form.Inputs.CheckReferenceSolutionSettings = [this] {
            if (RefSolutionsTab* tab = pages.ifBuilt<RefSolutionsTab>()) tab->CheckReferenceSolutionSettings(false);
        };
    });
    pages.whenBuilt<GeneralSettingsTab>([this](GeneralSettingsTab& tab) {
        for (auto [button, check] : {std::pair{tab.BtnNWCheck1, &TAccountService::BtnNWCheck1Click},
                                     std::pair{tab.BtnNWCheck2, &TAccountService::BtnNWCheck2Click}}) {
            button->show();
            connect(button, &QPushButton::clicked, pages.get<TAccountService>(), check);
        }
    });
}

void TForm1::wireGeneralSettings() {
    // Until settings tab 0 is made the settings model holds its values (its start values first),
    // and the state the other pages read follows the model.
    const auto generalSettingsToState = [this](const TSettingsModel& m) {
        State.PictureMaxWidth = PictureLimitWidth(m.RGImageMaxResolution);
        State.ShowWarnings = m.CBShowWarnings;
    };
    generalSettingsToState(Settings);
    State.CurrencySymbol = GeneralSettingsTab::CurrencySymbols().value(0);
    Ctx.Loader.ApplySettings.add(kStepWindow, [this, generalSettingsToState](const TSettingsModel& m) {
        if (!pages.built<GeneralSettingsTab>()) generalSettingsToState(m);
    });
}

void TForm1::providePageCalls() {
    Calls.provide<ISaltingPage>([this] { return pages.get<TSaltingModel>(); });
    Calls.provide<IFaqPage>([this] { return pages.get<FaqPage>(); });
    Calls.provide<ITargetsSheet>([this] { return pages.get<TargetsTab>(); });
    Calls.provide<ITanksTab>([this] { return pages.get<TTanksModel>(); });
    Calls.provide<IRecipeTab>([this] { return pages.get<RecipeSettingsPage>(); });
    Calls.provide<ILiquidDosing>([this] { return pages.get<LiquidDosingPage>(); });
    Calls.provide<IConsumption>([this] { return pages.get<ConsumptionPage>(); });
    Calls.provide<ICaAlkMg>([this] { return pages.get<CaAlkMgPage>(); });
    Calls.provide<ICaMgInfo>([this] { return pages.get<TCaMgInfoForm>(); });
    Calls.provide<IIonicBalance>([this] { return pages.get<TFormIonicBalance>(); });
    Calls.provide<IRecipeInUse>([this] { return pages.get<TRecipeInUse>(); });
    Calls.provide<IWebUpdate>([this] { return pages.get<TWebUpdate>(); });
    Calls.provide<IAccountCalls>([this] { return pages.get<TAccountService>(); });
    Calls.provide<IUnitSettings>([this] { return pages.get<TUnitSettingsModel>(); });
    Calls.provide<IInfoForm>([this] { return pages.get<TInfoForm>(); });
    Calls.provide<IFirstStartWizard>([this] { return pages.get<TFirstStartWizard>(); });
    Calls.provide<IJournal>([this] { return pages.get<WaterParamsPage>(); });
    Calls.provide<IEntryForm>([this] { return pages.get<TFormWPEdit>(); });
    Calls.provide<QFileDialog>([this] { return pages.get<QFileDialog>(); });
}

void TForm1::languageDue() {
    if (LanguageWaitsForLoader) LanguageRequested = true;
    else ApplyLanguage();
}

void TForm1::applyDosingUnitChoice() { pages.get<TUnitSettingsModel>()->CBUnitySystemBalLiqChange(); }

void TForm1::showMeasureTimer() { pages.get<TMeasureTimerForm>()->ShowOver(*this); }

void TForm1::BuildPage(int page) {
    if (page == Page::Settings) BuildSettingsTab(PageControl2->TabIndex());
    else pages.buildPage(page);
}

void TForm1::BuildSettingsTab(int tab) { pages.buildTab(tab); }

void TForm1::BuildAllPages() { pages.buildAll(); }

void TForm1::wireHiddenReset(QWidget* page) {
    for (const char* picture : {"Image3", "Image63", "Image70", "Image73"})
        if (auto* img = page->findChild<TImage*>(QString::fromLatin1(picture)))
            connect(img, &TImage::mouseDown, this,
                    [this](Qt::MouseButton b, Qt::KeyboardModifiers m) { pages.get<TBackupTab>()->Image3MouseDown(b, m); });
}

void TForm1::wireDosing() {
    TDosingContext& d = *pages.get<TDosingContext>();
    d.ShowBalLiqInfo = [this](int page) { pages.get<TBalLiqInfoForm>()->ShowPage(page); };
    d.CaAlkAdaptation = [this] { return pages.get<TRecipeInUse>()->CaAlkAdaptation(); };
    d.DoseDaily = [this] { pages.get<RecipeSettingsPage>()->DoseDaily(); };
    d.SalinityReadings = [this] {
        return TSalinityReadings{State.Water->SalinityInputFormat(), pages.get<TSaltingModel>()->Values.ActualSalinityPsu,
                                 pages.get<TSaltingModel>()->Values.TargetSalinityPsu};
    };
    d.ChosenSalt = [this] {
        const int nr = State.CurrentSaltNr;
        const TSaltRec& salt = pages.get<TSaltingModel>()->CurrentSalt();
        return TChosenSalt{salt.name, salt.SalFact, pictureOf(ImageLists.ILSaltTypeRes, nr)};
    };
    d.ChangeSalt = [this] { pages.get<TSaltingModel>()->PicSalzTypClick(); };
    d.MakerSite = [] { return Endpoints().MakerSiteRoot; };
    // The liquid-dosing page takes a consumption over, holds the daily consumption and the ignore
    // box of the balanced ratio, which the consumption page's twin ticks: asked, it is made.
    d.TakeOverConsumption = [this](const TConsumptionTakeOver& t) { pages.get<LiquidDosingPage>()->TakeOverConsumption(t); };
    d.DailyConsumption = [this] { return pages.get<LiquidDosingPage>()->DailyConsumption(); };
    d.BalanceIgnored = [this] { return pages.get<LiquidDosingPage>()->BalanceIgnored(); };
    d.SetIgnoreBalanceLiq = [this](bool on) { pages.get<LiquidDosingPage>()->SetIgnoreBalance(on); };
    // The consumption page made later takes the liquid page's box when it is made.
    d.SetIgnoreBalanceLiq2 = [this](bool on) {
        if (ConsumptionPage* c = pages.ifBuilt<ConsumptionPage>()) c->SetIgnoreBalance(on);
    };
    d.BalanceIgnoredLiqIfMade = [this]() -> std::optional<bool> {
        if (const LiquidDosingPage* l = pages.ifBuilt<LiquidDosingPage>()) return l->BalanceIgnored();
        return std::nullopt;
    };
    d.BalanceIgnoredLiq2IfMade = [this]() -> std::optional<bool> {
        if (const ConsumptionPage* c = pages.ifBuilt<ConsumptionPage>()) return c->BalanceIgnored();
        return std::nullopt;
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
    const TRecipeInUse* inUse = pages.get<TRecipeInUse>();
    const TTanksModel* tanks = pages.get<TTanksModel>();
    connect(inUse, &TRecipeInUse::correctionOutdated, this, outdate(&R::Correction, true));
    connect(tanks, &TTanksModel::tankListChanged, this, outdate(&R::Correction, true));
    const TUnitSettingsModel* units = pages.get<TUnitSettingsModel>();
    connect(pages.get<TLanguageApplication>(), &TLanguageApplication::applied, this, outdate(&R::Correction, false));
    connect(units, &TUnitSettingsModel::unitsChanged, this, outdate(&R::Correction, false));
    connect(tanks, &TTanksModel::currentTankChanged, this, outdate(&R::Correction, false));
    connect(State.Targets.get(), &TTargetValues::changed, this, [zone = outdate(&R::Correction, false)](TTargetParam p) {
        if (p == TTargetParam::MyStdCa || p == TTargetParam::MyStdKh || p == TTargetParam::MyStdMg) zone();
    });
    connect(inUse, &TRecipeInUse::dailyDosesOutdated, this, outdate(&R::DailyDoses, true));
    connect(tanks, &TTanksModel::tankListChanged, this, outdate(&R::DailyDoses, true));
    connect(units, &TUnitSettingsModel::unitsChanged, this, outdate(&R::DailyDoses, true));
    connect(tanks, &TTanksModel::currentTankChanged, this, outdate(&R::DailyDoses, true));
}

void TForm1::wireTankMenu() {
    TTankMenu& m = *MainMenu->TankMenu;
    const auto paint = [this] { MainMenu->TankMenu->Paint(State); };
    connect(pages.get<TTanksModel>(), &TTanksModel::tankListChanged, this, paint);
    connect(pages.get<TUnitSettingsModel>(), &TUnitSettingsModel::unitsChanged, this, paint);
    connect(m.LTanknameChoosen, &TLinkLabel::clicked, this, [this] { pages.get<TanksTab>()->LTanksNameClick(); });
    connect(m.LNoTankYet, &TLinkLabel::clicked, this, [this] {
        MenuCommand(Page::Settings, SettingsTab::Tanks, false);
        pages.get<TanksTab>()->ImgTankAddClick();
    });
    const auto quickSelector = [this] {
        if (State.TankCount >= 2) ShowModal(pages.get<TanksTab>()->TankQSelectorForm());
    };
    connect(m.ImgTankChanger, &TImage::clicked, this, [this] { ShowModal(pages.get<TanksTab>()->TankQSelectorForm()); });
    connect(m.ImgTankOnly, &TImage::clicked, this, quickSelector);
    connect(m.SINrOfTanksMainpage, &TBadge::clicked, this, quickSelector);
    m.LNoTankYet->setText(UiText(1775));
    paint();
}

void TForm1::wireSettings() {
    // The values the window keeps itself, into the settings model and back.
    Ctx.Loader.CollectSettings.add(kStepWindow, [this](TSettingsModel& m) {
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
    Ctx.Loader.ApplySettings.add(kStepWindow, [this](const TSettingsModel& m) {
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
    Ctx.Loader.ApplySettings.add(kStepNimboStamps, [this](const TSettingsModel& m) {
        for (size_t t = 0; t < MaxTanks; ++t)
            State.NimboStamps[t] = {m.NimboStamps[0][t], m.NimboStamps[1][t], m.NimboStamps[2][t], m.NimboStamps[3][t], m.NimboStamps[4][t]};
    });
    Ctx.Loader.CollectSettings.add(kStepNimboStamps, [this](TSettingsModel& m) {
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
        if (TAccountService* service = pages.ifBuilt<TAccountService>()) service->ImgNimboIconMainscreenMouseDown(modifiers);
    });
}
