// Developer tool: renders the main window, one of its pages or one of the forms to a PNG.
//   orlo_screenshot <name> <out.png> [WIDTHxHEIGHT]
// <name> is "main" or the object name of a page or form; a page inside stacked or tabbed
// controls is brought forward first.
// ORLO_SCREENSHOT_RECIPE=<row> loads the pictures, marks the pages painted and applies that dosing
// recipe; ORLO_SCREENSHOT_DOSING_UNIT=2 shows its dosing volumes in fluid ounces.
// ORLO_SCREENSHOT_JOURNAL=<records> fills a made-up measurement log (scripts/JournalDemo.h) with
// the start-up done; ORLO_SCREENSHOT_UNITS=us (US units, alkalinity in meq/l),
// ORLO_SCREENSHOT_VIEW=<0..3> (the grid's view) and ORLO_SCREENSHOT_CHART_PAGE=<0..4> (the chart
// window's page, "WPGraphicForm") choose what it shows.
#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "core/ui/AppInit.h"
#include "core/ui/ImageLists.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "app/TForm1.h"
#include "core/ui/TanksTab.h"
#include "core/ui/Wizard.h"
#include "i18n/Language.h"
#include "i18n/TextTable.h"
#include "journal/ui/TFormFSWPChart.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "scripts/JournalDemo.h"
#include "core/ui/widgets/Controls.h"
#include "tables/BuiltInTables.h"

namespace {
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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitApplication(app);
    FillBuiltInTables();
    Language = LanguageFromLocale(QLocale::system());
    if (argc < 3) {
        std::fprintf(stderr, "usage: orlo_screenshot <main|object name> <out.png> [WxH]\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    TForm1 form;
    // The forms made the first time they are needed exist for the tool.
    form.TankSheet->NewTankForm();
    form.Wizard->Disclaimer();
    form.ApplyLanguage();
    if (const QByteArray recipe = qgetenv("ORLO_SCREENSHOT_RECIPE"); !recipe.isEmpty()) {
        InitImageListData(form.ImageLists);
        form.State.MainGuiReady = true;
        if (qgetenv("ORLO_SCREENSHOT_DOSING_UNIT") == "2") {
            form.State.Units.DosingVolume = 2;
            form.Handlers.run(QStringLiteral("UpdateUnits"));
        }
        form.RecipeSettings->SelectRecipe(recipe.toInt());
        form.RecipeSettings->ComboR_CAMRecipeTypeChange();
    }
    if (const int records = qEnvironmentVariableIntValue("ORLO_SCREENSHOT_JOURNAL"); records > 0) {
        FillDemoJournal(form.State, records);
        InitImageListData(form.ImageLists);
        if (qEnvironmentVariable("ORLO_SCREENSHOT_UNITS") == QLatin1String("us")) form.State.Units = {2, 2, 2};
        form.State.MainGuiReady = form.State.GridsReady = form.State.StartupDone = true;
        form.TankSheet->FillTankChooser(0);
        WaterParamsPage& journal = *form.WaterParams;
        journal.CBoxDocuGridDisplay->setItemIndex(qEnvironmentVariableIntValue("ORLO_SCREENSHOT_VIEW"));
        journal.UpdateWPGridUnits();
        journal.PaintWPChart();
        journal.ColFilterWPChart(-1, {});
        journal.chartForm()->Fill(form.State, 0, QString(), journal.Inputs.ChartTargets());
        journal.chartForm()->PControlWPGrahics->setCurrentIndex(qEnvironmentVariableIntValue("ORLO_SCREENSHOT_CHART_PAGE"));
        journal.fullScreenForm()->takeLayout(*journal.SGridWP);
    }
    if (argc > 3) {
        const QStringList wh = QString::fromLatin1(argv[3]).split(QLatin1Char('x'));
        if (wh.size() == 2) form.resize(wh[0].toInt(), wh[1].toInt());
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
        if (!target->isWindow()) target = target->window();
    }
    int rc = 0;
    QTimer::singleShot(200, [&] {
        if (!target->grab().save(out)) {
            std::fprintf(stderr, "orlo_screenshot: cannot write %s\n", argv[2]);
            rc = 1;
        }
        app.quit();
    });
    app.exec();
    return rc;
}
