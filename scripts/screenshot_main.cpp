// Developer tool: renders the main window, one of its pages or one of the forms to a PNG.
//   orlo_screenshot <name> <out.png> [WIDTHxHEIGHT] [setting ...]
// <name> is "main" or the object name of a page or form; a page inside stacked or tabbed
// controls is brought forward first. Settings prepare what is shown, in their order:
//   tank               a tank of 500 l with 50 l water changes is made current
//   us                 US units
//   dosingunit=N       the dosing-unit choice N (0 as the unit system, 1 ml, 2 fl oz)
//   alk=N              alkalinity unit N (0 dKH, 1 meq/l, 2 ppm)
//   camvalues=C,A,M    actual Ca, dKH and Mg of the Ca/Alk/Mg status page, all three ticked
//   format=N           salinity input format N (0 psu, 1 density, 2 conductivity, 3 rel. density)
//   salt=N             salt product row N
//   actual=X target=X  the salinity page's readings
//   cam                the Ca/Alk/Mg switch of the salinity page
//   calc=M             runs the salt calculator in mode M; <name> is then ignored and the results
//                      form is rendered
//   modal=C            clicks the control named C (a button, picture or link) and renders the
//                      first form it shows
//   entry=new|edit     the measurement entry form for a new entry or the edit of the newest
//                      record (with ORLO_SCREENSHOT_JOURNAL); wppage=N shows its page N, red
//                      marks some values outside their limits, calibrate turns on the
//                      calibration of Ca, KH and PO4 (settings tab 6)
//   run=C              clicks the control named C (no form waits), e.g. a calculation
//   info=N             the Balling information form on its page N ("BalLiqInfoForm")
//   calcinfo=N         the same after the liquid-dosing page's calculation (page 4: the labels)
//   recipe=N           applies dosing recipe N at this place of the settings
//   perday=C:A:M       the daily consumption of the liquid-dosing page (mg/l Ca, dKH, mg/l Mg)
//   typein=E:text      types text into the number editor named E key by key and presses Enter
//                      (a refused value shows its red frame and its tooltip, drawn into the image)
//   oneoff=info|ionic  a one-off correction of the recipe in use (500 l, Ca 360 -> 440, 7 -> 8 dKH,
//                      Mg 1100 -> 1300) in its information form or its ionic balance form; <name>
//                      is then ignored
//   tasks              a made-up calendar of the tank's tasks around today (in memory only)
//   calfilter=N        the calendar's display filter N
//   calendar=new|edit  the task editor for a new task or the edit of the calendar's second task
// ORLO_SCREENSHOT_RECIPE=<row> loads the pictures, marks the pages painted and applies that dosing
// recipe; ORLO_SCREENSHOT_DOSING_UNIT=2 shows its dosing volumes in fluid ounces.
// ORLO_SCREENSHOT_JOURNAL=<records> fills a made-up measurement log (scripts/JournalDemo.h) with
// the start-up done; ORLO_SCREENSHOT_MENU=journal then right-clicks its first row and draws the
// pop-up menu in; ORLO_SCREENSHOT_UNITS=us (US units, alkalinity in meq/l),
// ORLO_SCREENSHOT_VIEW=<0..3> (the grid's view) and ORLO_SCREENSHOT_CHART_PAGE=<0..4> (the chart
// window's page, "WPGraphicForm") and ORLO_SCREENSHOT_CHART_DAYS=<n> (its time axes zoomed into
// the log's last n days) choose what it shows; ORLO_SCREENSHOT_NIMBO_MERGED=1 merges into it what
// another installation of the account put on the sync service (a measurement, a note and a newer
// copy of the log's last record, as the service lists them), with the progress texts cleared. ORLO_SCREENSHOT_UPDATE=newer|same shows the update
// check's outcome (settings tab 9 "TSWebUpdate", the main window's notice); without it no check ran.
// ORLO_SCREENSHOT_ICP=1 marks the log's newest record as imported from laboratory 2 and selects
// it, so that its report button shows.
// ORLO_SCREENSHOT_OWNSALT=<factor> opens the own-salt box of settings tab 8 for a new salt of that
// salt factor, as its add picture does.
#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "core/OwnVersion.h"
#include "core/Units.h"
#include "core/ui/AppInit.h"
#include "core/ui/ImageLists.h"
#include "dosing/OneOffCorrection.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/DosingContext.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "journal/ui/CalendarPage.h"
#include "journal/ui/TCalendarEditForm.h"
#include "app/TForm1.h"
#include "online/ui/WebUpdate.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/Wizard.h"
#include "i18n/Language.h"
#include "i18n/TextTable.h"
#include "journal/ui/IcpJournal.h"
#include "journal/ui/TFormFSWPChart.h"
#include "journal/ui/TFormHannaChecker.h"
#include "journal/ui/TFormICPImport.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "journal/ui/TFormWPEdit.h"
#include "dosing/ui/RefSolutionsTab.h"
#include "core/ui/UnitSettings.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include "journal/ui/TWPGraphicForm.h"
#include "core/DateTime.h"
#include "journal/ui/WaterParamsPage.h"
#include "storage/MeasurementFile.h"
#include "online/NimboJournals.h"
#include "online/NimboMeasurements.h"
#include "online/NimboTransport.h"
#include "journal/ui/WPGridView.h"
#include "salt/ui/OwnSaltsTab.h"
#include "online/ui/AccountTab.h"
#include "online/ui/ProxyTab.h"
#include "core/ui/Wizard.h"
#include "scripts/JournalDemo.h"
#include "scripts/LivestockDemo.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/DocuPicsPane.h"
#include <QMessageBox>
#include <QTemporaryDir>
#include "core/Identifiers.h"
#include "core/TankList.h"
#include "online/NimboTanks.h"
#include "tables/BuiltInTables.h"

namespace {
void bringForward(QWidget* w);

// The user types into a number editor and presses Enter.
// Every form opened from now on is rendered into `out` instead of shown (only the first with
// firstOnly); rc is 0 once a picture was saved.
void GrabForms(const QString& out, int& rc, bool firstOnly) {
    SetFormResponder([&out, &rc, firstOnly](QDialog& d) {
        if (firstOnly && rc == 0) return 0;
        d.show();
        QApplication::processEvents();
        rc = d.grab().save(out) ? 0 : 1;
        d.hide();
        return 0;
    });
}

void typeInto(TFloatSpinEdit* e, const QString& text) {
    bringForward(e);
    e->window()->activateWindow();
    e->setFocus();
    e->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(e, &enter);
}

// The window as grabbed, with a tooltip or a pop-up menu shown over it (each a window of its
// own) drawn in; the picture grows where they reach beyond the window.
QPixmap grabWithTooltip(QWidget* window) {
    const QPixmap shot = window->grab();
    std::vector<QWidget*> over;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (top->inherits("QTipLabel") || top->inherits("QMenu"))) over.push_back(top);
    if (over.empty()) return shot;
    QRect all(QPoint(0, 0), shot.deviceIndependentSize().toSize());
    for (QWidget* w : over) all = all.united(QRect(window->mapFromGlobal(w->pos()), w->size()));
    QPixmap out(all.size());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawPixmap(-all.topLeft(), shot);
    for (QWidget* w : over) p.drawPixmap(window->mapFromGlobal(w->pos()) - all.topLeft(), w->grab());
    return out;
}

void bringForward(QWidget* w) {
    for (QWidget* child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            stack->setCurrentWidget(child);
            stack->move(0, stack->y()); // a page control parked out of sight slides in
            stack->raise();
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(child);
        }
    }
}
} // namespace

namespace {
// What another installation uploaded, as the service lists it, through the merge of the program.
void MergeFromOtherInstallation(AppState& state) {
    TTAnkRec* tank = state.currentTank();
    if (!tank || state.LocalMeasurements.count() == 0) return;
    const TMeasurementRec& last = state.LocalMeasurements[state.LocalMeasurements.count()];
    const QString lastDay = TDateTimeToQDateTime(last.date, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd"));
    const QString later = TDateTimeToQDateTime(last.date + 2.2, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString latest = TDateTimeToQDateTime(last.date + 4.1, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString tankID = tank->TankID;
    const QStringList measurements = {
        QStringLiteral(R"({"Measurement":{"id":"%1","tankid":"%2","journalid":"%3","date":"%4","lastChanged":"%4",)"
                       R"("note":"Vom Laptop / from the laptop","calcium":"436","magnesium":"1345","alkalinity":"8.120000",)"
                       R"("nitrate":"4.500000","phosphate":"0.030000","ph":"8.150000","temperature":"25.400000",)"
                       R"("messmethodeSalz":"1","density":"1.024100","salinity":"-1","relDensity":"-1","conductivity":"-1"}})")
            .arg(CreateGuid(true), tankID, CreateGuid(true), later),
        QStringLiteral(R"({"Measurement":{"id":"%1","tankid":"%2","journalid":"%3","date":"%4","lastChanged":"%5",)"
                       R"("note":"%6","calcium":"441","alkalinity":"7.900000","messmethodeSalz":"0","salinity":"35.100000"}})")
            .arg(last.ID, tankID, last.journalID, TDateTimeToQDateTime(last.date, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 latest, QStringLiteral("Korrigiert am Laptop (%1)").arg(lastDay)),
    };
    const QString note = QStringLiteral(R"({"Note":{"id":"%1","tankid":"%2","journalid":"%3","date":"%4","lastchanged":"%4",)"
                                        R"("note":"Neue Pumpe eingebaut / new return pump"}})")
                             .arg(CreateGuid(true), tankID, CreateGuid(true), latest);
    TNimboMeasurement work;
    for (const QString& m : measurements)
        if (JSON2NimboMeasurement(work, m) && NimboMeasurement2LocalMeasurements(state, work) > 0) SortLocalMeasurementData(state);
    if (JSON2NimboMeasurementNote(work, note) && NimboMeasurement2LocalMeasurements(state, work) > 0) SortLocalMeasurementData(state);
    TNimboStatus::Instance().PaintNimboStatus(QString(), QString());
}
} // namespace

// Clicks the named control as a user does: a button, or a picture or link that announces its
// clicks; false when there is none.
bool ClickNamed(QWidget& root, const QString& name) {
    QObject* o = root.findChild<QObject*>(name);
    if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        button->click();
        return true;
    }
    return o && o->metaObject()->indexOfSignal("clicked()") >= 0 && QMetaObject::invokeMethod(o, "clicked");
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitApplication(app);
    FillBuiltInTables();
    SetCurrentLanguage(LanguageFromLocale(QLocale::system()));
    if (argc < 3) {
        std::fprintf(stderr, "usage: orlo_screenshot <main|object name> <out.png> [WxH]\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    TForm1 form;
    // The pages and forms made the first time they are needed exist for the tool.
    form.BuildAllPages();
    form.pages.get<TanksTab>()->NewTankForm();
    form.pages.get<TanksTab>()->TankQSelectorForm();
    form.pages.get<TFirstStartWizard>()->Disclaimer();
    form.ApplyLanguage();
    if (const QByteArray recipe = qgetenv("ORLO_SCREENSHOT_RECIPE"); !recipe.isEmpty()) {
        InitImageListData(form.ImageLists);
        form.State.MainGuiReady = true;
        if (qgetenv("ORLO_SCREENSHOT_DOSING_UNIT") == "2") {
            form.State.Units.DosingVolume = 2;
            form.pages.get<TUnitSettingsModel>()->UpdateUnits();
        }
        form.pages.get<RecipeSettingsPage>()->SelectRecipe(recipe.toInt());
        form.pages.get<RecipeSettingsPage>()->ComboR_CAMRecipeTypeChange();
    }
    // The proxy tab with a proxy entered (ORLO_SCREENSHOT_PROXY=1), as on a connected machine.
    if (qgetenv("ORLO_SCREENSHOT_PROXY") == "1") {
        if (ProxyTab* proxy = form.pages.get<ProxyTab>()) {
            form.State.Connection.InternetConnected = true;
            proxy->CBUseProxy->setChecked(true);
            proxy->EProxyServer->setText(QStringLiteral("proxy.example.org"));
            proxy->EProxyUsername->setText(QStringLiteral("reefkeeper"));
            proxy->EProxyPassword->setText(QStringLiteral("secret"));
        }
    }
    // The update check's outcome (ORLO_SCREENSHOT_UPDATE=newer|same|failed): a newer version
    // announced, the latest installed, or no check possible (the start without one).
    if (const QByteArray update = qgetenv("ORLO_SCREENSHOT_UPDATE"); update == "newer" || update == "same") {
        const QString own = GetOwnVersionStr();
        form.State.Update->setChecked(own, update == "newer" ? QStringLiteral("99.1.0.0") : own);
    }
    // The account tab and the main window's connection pictures (ORLO_SCREENSHOT_ACCOUNT=loggedout,
    // loggedin or offline), and page 39 of the first start (login and register with empty fields,
    // loginerror, pwmismatch).
    if (const QString account = qEnvironmentVariable("ORLO_SCREENSHOT_ACCOUNT"); !account.isEmpty() && form.pages.get<AccountTab>()) {
        TConnectionState& c = form.State.Connection;
        AccountTab& tab = *form.pages.get<AccountTab>();
        c.InternetConnected = account != QLatin1String("offline");
        c.ServerCheckPassed = c.ServiceAnswers = c.InternetConnected;
        form.State.GuiUpdating = true;
        tab.RGSaveDataIn->setItemIndex(1);
        form.State.GuiUpdating = false;
        c.UseNimboStorage = true;
        tab.ENimboUsername->setText(QStringLiteral("reef@example.org"));
        tab.ENimboPassword->setText(QStringLiteral("secret"));
        if (account == QLatin1String("loggedin")) {
            c.LoggedIn = true;
            c.Login.UserName = QStringLiteral("reef@example.org");
            c.NimboTankCount = 0;
        }
        TFirstStartWizard& w = *form.pages.get<TFirstStartWizard>();
        if (account == QLatin1String("loginerror")) {
            w.RGStartup02_KorviID->setItemIndex(0);
            w.EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
            w.EStart02_LoginPW->setText(QStringLiteral("wrong"));
            w.LStartup02_LoginError->setText(UiText(1894));
            w.LStartup02_LoginError->show();
            w.ImgStartup02_LoginError->show();
        } else if (account == QLatin1String("login") || account == QLatin1String("register")) {
            // The empty fields of a route, with their placeholders.
            w.RGStartup02_KorviID->setItemIndex(account == QLatin1String("login") ? 0 : 2);
        } else if (account == QLatin1String("pwmismatch")) {
            w.RGStartup02_KorviID->setItemIndex(2);
            w.EStartUp02_RegisterEMail->setText(QStringLiteral("new@example"));
            w.EStartUp02_RegisterPW->setText(QStringLiteral("secret1"));
            w.EStartUp02_RegisterPW2->setText(QStringLiteral("secret2"));
        }
        form.pages.get<TAccountService>()->PaintConnectionStatus();
    }
    // The tank list after a merge with the sync service (ORLO_SCREENSHOT_MERGE=1): the account's
    // three tanks in the chooser; <name> "TankMergeMessage" renders the merge's message instead.
    if (qEnvironmentVariableIntValue("ORLO_SCREENSHOT_MERGE") == 1) {
        const std::pair<const char*, double> merged[] = {{"Display reef", 450}, {"Frag tank", 120}, {"Quarantine", 60}};
        form.State.TankCount = 0;
        for (const auto& [tankName, litres] : merged) {
            TTAnkRec& t = form.State.TankList[static_cast<size_t>(form.State.TankCount++)];
            t = StartSlot();
            t.name = QString::fromUtf8(tankName);
            t.Vol = litres;
            t.WWvol = litres / 10;
            t.TankID = CreateGuid(true);
        }
        form.pages.get<TTanksModel>()->tankListMerged(0, false);
        if (name == QLatin1String("TankMergeMessage")) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("OrloCalculator"), TankMergeMessage(1, 2), QMessageBox::Ok);
            box.show();
            QApplication::processEvents();
            return box.grab().save(out) ? 0 : 1;
        }
    }
    // The settings paint the pages first, as the start does; the paint loads the current tank's
    // measurements from its folder, so the made-up log below comes after it.
    const bool settings = argc > 4 || (argc > 3 && QString::fromLatin1(argv[3]).split(QLatin1Char('x')).size() != 2);
    if (settings) {
        InitImageListData(form.ImageLists);
        form.State.MainGuiReady = true;
        form.Ctx.Steps.PaintStage.run();
    }
    if (const int records = qEnvironmentVariableIntValue("ORLO_SCREENSHOT_JOURNAL"); records > 0) {
        FillDemoJournal(form.State, records);
        if (qEnvironmentVariableIntValue("ORLO_SCREENSHOT_NIMBO_MERGED") == 1) MergeFromOtherInstallation(form.State);
        InitImageListData(form.ImageLists);
        if (qEnvironmentVariable("ORLO_SCREENSHOT_UNITS") == QLatin1String("us")) form.State.Units = {2, 2, 2};
        form.State.MainGuiReady = form.State.GridsReady = form.State.StartupDone = true;
        form.pages.get<TTanksModel>()->FillTankChooser(0);
        WaterParamsPage& journal = *form.pages.get<WaterParamsPage>();
        journal.CBoxDocuGridDisplay->setItemIndex(qEnvironmentVariableIntValue("ORLO_SCREENSHOT_VIEW"));
        journal.UpdateWPGridUnits();
        journal.PaintWPChart();
        journal.ColFilterWPChart(-1, {});
        if (qEnvironmentVariableIntValue("ORLO_SCREENSHOT_ICP") == 1 && form.State.LocalMeasurements.count() > 0) {
            TMeasurementRec& newest = form.State.LocalMeasurements[form.State.LocalMeasurements.count()];
            newest.ICPVendor = 2;
            newest.ICPAnalysisID = QStringLiteral("1234567890");
            journal.PaintWPChart();
            const int row = journal.Grid.rowOfId(newest.ID);
            journal.SGridWP->selectGridRow(row, QAbstractItemView::EnsureVisible);
            journal.SGridChangeSelection(row, row);
        }
        journal.chartForm()->Fill(form.State, 0, QString(), journal.Inputs.ChartTargets());
        journal.chartForm()->PControlWPGrahics->setCurrentIndex(qEnvironmentVariableIntValue("ORLO_SCREENSHOT_CHART_PAGE"));
        if (const int days = qEnvironmentVariableIntValue("ORLO_SCREENSHOT_CHART_DAYS"); days > 0) {
            // Zoomed into the last days of the log, as a left drag over them would.
            TDateTime last = 0;
            for (const TMeasurementRec& r : form.State.LocalMeasurements) last = std::max(last, r.date);
            const QDateTime to = TDateTimeToQDateTime(last + 0.5, Qt::UTC), from = to.addDays(-days);
            for (const TWPGraphicForm::TChart& t : journal.chartForm()->Charts)
                if (t.chart) t.chart->SetTimeRange(t.time, from, to, QStringLiteral("dd.MM"));
        }
        journal.fullScreenForm()->takeLayout(*journal.SGridWP);
    }
    QString modalHandler, entry, oneOff, calendarForm, icp, hanna, timerRunning;
    QStringList typeIns;
    int calcMode = -1, wpPage = 0;
    bool red = false;
    for (int i = 3; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString key = arg.section(QLatin1Char('='), 0, 0), value = arg.section(QLatin1Char('='), 1);
        const QStringList wh = arg.split(QLatin1Char('x'));
        TSaltingModel& salting = *form.pages.get<TSaltingModel>();
        if (i == 3 && wh.size() == 2 && wh[0].toInt() > 0) form.resize(wh[0].toInt(), wh[1].toInt());
        else if (key == QLatin1String("tank")) {
            form.pages.get<TanksTab>()->AddATank(QStringLiteral("Reef"), 500, 50, 0);
            SetNewTankDefaults(form.State.TankList[0]);
            form.State.TankList[0].name = QStringLiteral("Reef");
            form.State.TankList[0].Vol = 500;
            form.State.TankList[0].WWvol = 50;
            form.State.TankList[0].temp = 25;
            form.State.TankList[0].tempF = 77;
            form.State.TankCount = 1;
            form.pages.get<TTanksModel>()->FillTankChooser(0);
            form.pages.get<TTanksModel>()->ChangeTanks();
        } else if (key == QLatin1String("us")) form.pages.get<UnitSettingsPage>()->RB_US_Units->setChecked(true);
        else if (key == QLatin1String("dosingunit")) {
            form.pages.get<UnitSettingsPage>()->CBUnitySystemBalLiq->setItemIndex(value.toInt());
            form.pages.get<UnitSettingsPage>()->CBUnitySystemBalLiqChange();
        }
        else if (key == QLatin1String("camvalues")) {
            // The Ca/Alk/Mg status page's actual values, all three ticked for the correction.
            const QStringList v = value.split(QLatin1Char(','));
            CaAlkMgPage& cam = *form.pages.get<CaAlkMgPage>();
            for (QCheckBox* b : {cam.CBCa, cam.CBAlk, cam.CBMg}) b->setChecked(true);
            if (v.size() == 3) {
                cam.SEActualCa->setValue(v[0].toDouble());
                // Each unit's editor, so that the one of the current unit leads.
                cam.SEActualAlkdKH->setValue(v[1].toDouble());
                cam.SEActualAlkmEq->setValue(dKH2Alkalinity(v[1].toDouble()));
                cam.SEActualAlkPPM->setValue(dKH2AlkPPM(v[1].toDouble()));
                cam.SEActualMG->setValue(v[2].toDouble());
            }
        } else if (key == QLatin1String("alk")) {
            form.pages.get<UnitSettingsPage>()->CInputAlkalinity->setItemIndex(value.toInt());
            form.pages.get<UnitSettingsPage>()->CInputAlkalinityChange();
        }
        else if (key == QLatin1String("format")) form.pages.get<TSalinityMeasurementPanel>()->RGInputFormatSalinity->setItemIndex(value.toInt());
        else if (key == QLatin1String("salt")) {
            salting.CBoxSalt.setItemIndex(salting.CBoxSalt.SaltNr2ItemIndex(value.toInt(), salting.OwnSalts()));
            salting.CBoxSaltChange();
        } else if (key == QLatin1String("actual")) form.pages.get<SaltingPage>()->SETanksActualSalDens->setValue(value.toDouble());
        else if (key == QLatin1String("target")) form.pages.get<SaltingPage>()->SETanksTargetSalDens->setValue(value.toDouble());
        else if (key == QLatin1String("cam")) form.pages.get<SaltingPage>()->CBSaltAdaptCAM->setChecked(true);
        else if (key == QLatin1String("calc")) calcMode = value.toInt();
        else if (key == QLatin1String("modal")) modalHandler = value;
        else if (key == QLatin1String("run")) {
            SetDialogResponder([](const DialogRecord& d) {
                std::fprintf(stderr, "orlo_screenshot: message: %s\n", qPrintable(d.text));
                return static_cast<int>(mrNo);
            });
            if (!ClickNamed(form, value)) std::fprintf(stderr, "orlo_screenshot: nothing to click named %s\n", qPrintable(value));
        } else if (key == QLatin1String("info")) form.pages.get<TDosingContext>()->ShowBalLiqInfo(value.toInt());
        else if (key == QLatin1String("calcinfo")) {
            // As the liquid-dosing page opens it: calculated first.
            form.pages.get<LiquidDosingPage>()->BtnBalLiqCalculateClick();
            form.pages.get<TDosingContext>()->ShowBalLiqInfo(value.toInt());
        }
        else if (key == QLatin1String("recipe")) {
            form.pages.get<RecipeSettingsPage>()->SelectRecipe(value.toInt());
            form.pages.get<RecipeSettingsPage>()->ComboR_CAMRecipeTypeChange();
        } else if (key == QLatin1String("perday")) {
            const QStringList v = value.split(QLatin1Char(':'));
            form.pages.get<LiquidDosingPage>()->SECaPerDay->setValue(v.value(0).toDouble());
            form.pages.get<LiquidDosingPage>()->SEAlkPerDay->setValue(v.value(1).toDouble());
            form.pages.get<LiquidDosingPage>()->SEMgPerDay->setValue(v.value(2).toDouble());
        }
        else if (key == QLatin1String("typein")) typeIns << value;
        else if (key == QLatin1String("icp")) icp = value;
        else if (key == QLatin1String("hanna")) hanna = value;
        else if (key == QLatin1String("timer")) timerRunning = value;
        else if (key == QLatin1String("oneoff")) oneOff = value;
        else if (key == QLatin1String("entry")) entry = value;
        else if (key == QLatin1String("tasks")) {
            // Tasks around today: due, done, repeating, in the coming week and later.
            struct Demo { int days; int textRow; bool done; int every; bool log; };
            const Demo demo[] = {{-9, 270, true, 0, false}, {-2, 259, false, 7, true}, {0, 277, false, 0, false},
                                 {0, 323, true, 14, false}, {3, 1170, false, 0, true}, {6, 329, false, 28, false},
                                 {12, 268, false, 0, false}, {40, 326, false, 90, false}};
            TCalendar& tasks = form.State.LocalCalendar;
            tasks.clear();
            for (const Demo& d : demo) {
                const QDate day = QDate::currentDate().addDays(d.days);
                TCalRec t;
                t.date = EncodeDateTime(day.year(), day.month(), day.day());
                t.Comment = UiText(d.textRow).trimmed();
                t.DoneMode = d.done;
                t.NextDateInXDays = d.every;
                t.SaveAsComment = d.log;
                tasks.append(t);
            }
            // They are the chosen tank's (nothing is written: the editor is only rendered).
            if (form.State.TankCount > 0) form.State.ListsTankID = form.State.TankList[0].TankID;
            if (form.State.DataFolder.isEmpty()) form.State.DataFolder = QDir::tempPath();
            form.pages.get<CalendarPage>()->tankShown(0);
            form.pages.get<CalendarPage>()->PaintCalButtons(true);
        } else if (key == QLatin1String("calfilter")) {
            form.pages.get<CalendarPage>()->CBoxCalDisplay->setItemIndex(value.toInt());
            form.pages.get<CalendarPage>()->CBoxCalDisplayChange();
        } else if (key == QLatin1String("calendar")) calendarForm = value;
        else if (key == QLatin1String("wppage")) wpPage = value.toInt();
        else if (key == QLatin1String("red")) red = true;
        else if (key == QLatin1String("calibrate")) {
            RefSolutionsTab& t = *form.pages.get<RefSolutionsTab>();
            t.ComboRefSolParams->setItemIndex(0);
            t.BtnAdaptRefSolClick();
            const double measured[] = {400, 6.9, 1300, 400, 7.9, 9.5, 0.18};
            for (int p = 0; p < kRefCalParamCount; ++p) SetLinked(t.SERefMeasured[static_cast<size_t>(p)], measured[p]);
            for (const int p : {CalMg, CalK, CalStro, CalN3}) t.CBCalibrate[static_cast<size_t>(p)]->setChecked(false);
        }
    }
    if (!oneOff.isEmpty()) {
        // A correction as the Ca/Alk/Mg page runs it, in one of its two forms.
        TOneOffInput in;
        SetOneOffRecipeEditors(in, form.pages.get<TDosingContext>()->Balling.Editors);
        in.Recipe = CamRecipes[static_cast<size_t>(form.State.CurrentCamRecipeNr)];
        in.VolumeLitres = 500;
        in.CBCa = in.CBAlk = in.CBMg = true;
        in.ActualCa = 360, in.TargetCa = 440;
        in.ActualAlkdKH = 7, in.TargetAlkdKH = 8;
        in.ActualMg = 1100, in.TargetMg = 1300;
        in.UsUnits = form.State.Units.System == 2;
        const TOneOffResult r = CalculateBalling1xAdaptation(in);
        TCaMgInfoForm info(&form);
        TFormIonicBalance ionic(&form);
        QDialog* shown = &info;
        if (oneOff == QLatin1String("ionic")) {
            ionic.Values = r.IonicBalance;
            ionic.CaAlkMode = in.Recipe.Def_Ca_Alk_Mode;
            ionic.FormShow();
            shown = &ionic;
        } else {
            info.Fill(r);
        }
        shown->show();
        QApplication::processEvents();
        return shown->grab().save(out) ? 0 : 1;
    }
    // Livestock and documentation pictures (ORLO_SCREENSHOT_LIVESTOCK=1) in a data folder of their
    // own, with pictures drawn here; ORLO_SCREENSHOT_ANIMAL_FILTER=<genus item> filters the list,
    // ORLO_SCREENSHOT_LIVESTOCK_FORM=new|edit|picture renders that form instead.
    QTemporaryDir livestockData;
    if (qEnvironmentVariableIntValue("ORLO_SCREENSHOT_LIVESTOCK") == 1) {
        FillDemoLivestock(form.State, livestockData.path());
        InitImageListData(form.ImageLists);
        form.State.MainGuiReady = form.State.GridsReady = form.State.StartupDone = true;
        form.pages.get<TTanksModel>()->FillTankChooser(0);
        form.pages.get<AnimalsPage>()->CBAnimalFilter_Genus->setItemIndex(qEnvironmentVariableIntValue("ORLO_SCREENSHOT_ANIMAL_FILTER"));
        form.pages.get<AnimalsPage>()->tankShown(0);
        form.pages.get<DocuPicsPane>()->tankShown(0);
        form.pages.get<WaterParamsPage>()->PaintDocuGUI();
        const QString which = qEnvironmentVariable("ORLO_SCREENSHOT_LIVESTOCK_FORM");
        if (!which.isEmpty()) {
            int rc = 1;
            GrabForms(out, rc, false);
            if (which == QLatin1String("new")) form.pages.get<AnimalsPage>()->AddAnimal();
            else if (which == QLatin1String("edit")) form.pages.get<AnimalsPage>()->AnimalEdit(form.pages.get<AnimalsPage>()->CurrentAnimal);
            else form.pages.get<DocuPicsPane>()->ImageEnDocuPicDblClick();
            return rc;
        }
    }
    if (!icp.isEmpty() || !hanna.isEmpty() || !timerRunning.isEmpty()) {
        // icp=<lab>:<identifier>[:rejected]: the ICP import form as the user filled it in;
        // hanna=<tag>:<display>: the photometer converter; timer=<n>,<n>: the measuring timer with
        // those countdowns (1..5) running for a few seconds.
        QDialog* shown = nullptr;
        if (!icp.isEmpty()) {
            form.pages.get<WaterParamsPage>();
            TFormICPImport& f = form.pages.get<TIcpJournal>()->ImportForm();
            f.FormShow();
            f.RGICPVendor->setItemIndex(icp.section(QLatin1Char(':'), 0, 0).toInt() - 1);
            f.EICP_ID->setText(icp.section(QLatin1Char(':'), 1, 1));
            if (icp.section(QLatin1Char(':'), 2, 2) == QLatin1String("rejected")) {
                f.Rejected = true;
                f.EICP_IDChange();
            }
            shown = &f;
        } else if (!hanna.isEmpty()) {
            TFormHannaChecker& h = form.pages.get<TFormWPEdit>()->HannaChecker();
            h.Prepare(hanna.section(QLatin1Char(':'), 0, 0).toInt(), hanna.section(QLatin1Char(':'), 1, 1).toDouble());
            h.FormShow();
            shown = &h;
        } else {
            TMeasureTimerForm& t = *form.pages.get<TMeasureTimerForm>();
            t.Sound.reset();
            t.show();
            const int minutes[] = {2, 0, 5, 1, 0};
            for (const QString& n : timerRunning.split(QLatin1Char(','))) {
                const int i = n.toInt() - 1;
                if (i < 0 || i >= kMeasureTimerCount) continue;
                t.SETimerMin[i]->setValue(minutes[i]);
                t.SETimerSec[i]->setValue(30);
                t.BtnStartClick(i);
            }
            for (int k = 0; k < 7; ++k) t.MeasureTimerTimer();
            shown = &t;
        }
        shown->show();
        QApplication::processEvents();
        return shown->grab().save(out) ? 0 : 1;
    }
    if (!entry.isEmpty()) {
        // The entry form, prepared as the journal page prepares it, rendered instead of shown.
        int rc = 1;
        SetDialogResponder([](const DialogRecord&) { return static_cast<int>(mrNo); });
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<TFormWPEdit&>(d);
            f.PControlMeasurements->setCurrentIndex(wpPage);
            if (red) {
                f.CheckBoxOfSlot(43)->setChecked(true);
                f.EditOfSlot(43)->setValue(230);
                f.EditOfSlot(4)->setValue(365);
                f.CheckBoxOfSlot(16)->setChecked(true);
            }
            f.EditOfSlot(4)->setFocus();
            d.show();
            QApplication::processEvents();
            rc = d.grab().save(out) ? 0 : 1;
            d.hide();
            return 0;
        });
        if (form.State.TankCount == 0) {
            form.State.TankCount = 1;
            form.State.TankList[0].name = QStringLiteral("Reef");
            form.pages.get<TTanksModel>()->FillTankChooser(0);
        }
        form.State.SelectedTankIndex = form.State.CurrentTankIndex = 0;
        if (entry == QLatin1String("edit")) form.pages.get<TFormWPEdit>()->EditRecord(form.State.LocalMeasurements.count());
        else form.pages.get<TFormWPEdit>()->AddNewWP();
        return rc;
    }
    if (!calendarForm.isEmpty()) {
        // The task editor, opened as the calendar page opens it, rendered instead of shown.
        int rc = 1;
        GrabForms(out, rc, false);
        if (calendarForm == QLatin1String("edit")) form.pages.get<CalendarPage>()->CalSGridDblClickCell(2);
        else form.pages.get<CalendarPage>()->BtnSaveCalenderClick();
        if (rc) std::fprintf(stderr, "orlo_screenshot: no form was shown\n");
        return rc;
    }
    if (calcMode >= 0 || !modalHandler.isEmpty()) {
        // The form a calculation or a handler shows modally, rendered instead of shown.
        int rc = 1;
        SetDialogResponder([](const DialogRecord& d) {
            std::fprintf(stderr, "orlo_screenshot: message: %s\n", qPrintable(d.text));
            return static_cast<int>(mrYes);
        });
        GrabForms(out, rc, true);
        if (calcMode >= 0) form.pages.get<SaltingPage>()->CalcSaltAmount(calcMode);
        else if (!ClickNamed(form, modalHandler))
            std::fprintf(stderr, "orlo_screenshot: nothing to click named %s\n", qPrintable(modalHandler));
        if (rc) std::fprintf(stderr, "orlo_screenshot: no form was shown\n");
        return rc;
    }
    if (const QString factor = qEnvironmentVariable("ORLO_SCREENSHOT_OWNSALT"); !factor.isEmpty()) {
        OwnSaltsTab& own = *form.pages.get<OwnSaltsTab>();
        own.ImgAddMySaltsClick();
        own.SEMySaltSalfact->setValue(factor.toDouble());
        form.pages.get<TOwnSaltsModel>()->SEMySaltSalfactChange();
    }
    form.show();
    QWidget* target = &form;
    if (name != QLatin1String("main")) {
        target = form.findChild<QWidget*>(name);
        if (!target)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == name) target = top;
        if (!target) {
            std::fprintf(stderr, "orlo_screenshot: no window, page or form named %s\n", argv[1]);
            return 1;
        }
        bringForward(target);
        target->show();
        target->raise();
        // The update notice lies above the pages, as in the program, where they slide in under it.
        if (form.pages.get<TWebUpdate>()) {
            form.pages.get<TWebUpdate>()->LAutoUpdateAvailable->raise();
            form.pages.get<TWebUpdate>()->ImgAutoUpdateAvailable->raise();
        }
        if (!target->isWindow()) target = target->window();
    }
    int rc = 0;
    QTimer::singleShot(200, [&] {
        if (qEnvironmentVariable("ORLO_SCREENSHOT_MENU") == QLatin1String("journal") && form.pages.built<WaterParamsPage>()) {
            // A right click on the first row the grid shows.
            WaterParamsPage& journal = *form.pages.get<WaterParamsPage>();
            TWPGridView& grid = *journal.SGridWP;
            const int row = grid.gridRowAtVisible(0);
            const QRect cell = grid.visualRect(grid.indexOfGridRow(row).siblingAtColumn(0));
            journal.SGridWPRightClickCell(row, grid.viewport()->mapToGlobal(cell.center()));
            QApplication::processEvents();
        }
        for (const QString& t : typeIns) {
            auto* e = form.findChild<TFloatSpinEdit*>(t.section(QLatin1Char(':'), 0, 0));
            if (!e) {
                std::fprintf(stderr, "orlo_screenshot: no number editor named %s\n", qPrintable(t.section(QLatin1Char(':'), 0, 0)));
                rc = 1;
                continue;
            }
            typeInto(e, t.section(QLatin1Char(':'), 1));
            QApplication::processEvents();
        }
        if (!grabWithTooltip(target).save(out)) {
            std::fprintf(stderr, "orlo_screenshot: cannot write %s\n", argv[2]);
            rc = 1;
        }
        app.quit();
    });
    app.exec();
    return rc;
}
