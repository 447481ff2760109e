#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>

#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "core/ui/TargetsTab.h"
#include "journal/JournalTestSupport.h"
#include "journal/Measurements.h"
#include "journal/ui/PrintStringGrid.h"
#include "journal/ui/TFormFSWPChart.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WPGridView.h"
#include "journal/ui/JournalWindow.h"
#include "journal/ui/WaterParamsPage.h"
#include "scripts/JournalDemo.h"
#include "storage/SettingsModel.h"
#include "support/BusyCount.h"
#include "support/ProcessState.h"

namespace {

// The main window with a tank whose log spans half a year, the start-up done.
class JournalForms : public JournalWindowTest {
protected:
    void SetUp() override {
        JournalWindowTest::SetUp();
        AppState& s = form->State;
        s.TankCount = 1;
        s.TankList[0].name = QStringLiteral("Reef 1");
        s.TankList[0].TankID = QStringLiteral("TANK-0001");
        form->pages.get<TTanksModel>()->FillTankChooser(0);
        s.CurrentTankIndex = s.SelectedTankIndex = 0;
        s.LocalMeasurements.append(Measurement("A", first, {{2, 5}, {8, 8.2}, {13, 25}, {14, 400}}));
        s.LocalMeasurements.append(Measurement("B", last, {{2, 7}, {4, 430}}));
        page().UpdateWPGridUnits();
        page().PaintWPChart();
        page().ColFilterWPChart(-1, {});
    }
    WaterParamsPage& page() { return *form->pages.get<WaterParamsPage>(); }
    // Opens the chart window; the responder looks at it as the user would see it.
    void openCharts(const std::function<void(TWPGraphicForm&)>& look) {
        SetFormResponder([&](QDialog& d) {
            look(static_cast<TWPGraphicForm&>(d));
            return 0;
        });
        page().BtnWPShowDiagrammClick();
        SetFormResponder({});
    }
    static QDateTime utc(TDateTime t) { return TDateTimeToQDateTime(t, Qt::UTC); }
    // The time axis as the charts library holds it.
    static QDateTimeAxis* timeAxis(const TWPGraphicForm::TChart& t) {
        auto* view = qobject_cast<QChartView*>(t.chart->Widget());
        if (!view || view->chart()->axes(Qt::Horizontal).isEmpty()) return nullptr;
        return qobject_cast<QDateTimeAxis*>(view->chart()->axes(Qt::Horizontal).first());
    }
    static double axisMin(const TWPGraphicForm::TChart& t, TChartPanel::Axis a) { return t.chart->AxisMin(a); }
    static double axisMax(const TWPGraphicForm::TChart& t, TChartPanel::Axis a) { return t.chart->AxisMax(a); }

    const TDateTime first = EncodeDateTime(2024, 1, 1, 8, 0), last = EncodeDateTime(2024, 6, 1, 8, 0);
};

TEST_F(JournalForms, TheChartWindowShowsTheLogInItsChosenWindowAndScope) {
    page().ChartSettings.RGGraphDisplay = 1; // last month
    form->pages.get<TargetsTab>()->MinPh->setValue(7.9);
    int shown = 0;
    openCharts([&](TWPGraphicForm& f) {
        ++shown;
        EXPECT_EQ(f.windowTitle(), UiText(111, 2));
        EXPECT_EQ(f.PControlWPGrahics->count(), 5);
        EXPECT_EQ(f.PControlWPGrahics->tabText(2), UiText(122, 2) + " (2/2)");
        EXPECT_EQ(f.RGGraphDisplay->ItemIndex(), 1);
        const auto& no3 = f.Charts[2];
        EXPECT_EQ(no3.chart->SeriesName(no3.data), "Series2");
        const QList<QPointF> no3Points = no3.chart->Points(no3.data);
        ASSERT_EQ(no3Points.size(), 2);
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(no3Points.at(1).x()), Qt::UTC), utc(last));
        EXPECT_EQ(no3Points.at(1).y(), 7);
        QDateTimeAxis* time = timeAxis(no3);
        ASSERT_NE(time, nullptr) << "a chart of the charts library";
        EXPECT_EQ(time->min(), utc(last - 31));
        EXPECT_EQ(time->max(), utc(last + 1));
        EXPECT_EQ(time->format(), "dd.MM");
        EXPECT_EQ(time->labelsAngle(), -90);
        EXPECT_EQ(axisMin(f.Charts[8], f.Charts[8].left), 7);
        EXPECT_EQ(axisMax(f.Charts[8], f.Charts[8].left), 8.5);
        EXPECT_EQ(axisMin(f.Charts[9], f.Charts[9].left), -0.01);
        EXPECT_EQ(axisMax(f.Charts[9], f.Charts[9].left), 1);
        EXPECT_EQ(f.Charts[4].chart->Points(f.Charts[4].temperature).size(), 1);
        EXPECT_EQ(axisMax(f.Charts[4], f.Charts[4].right), 30);
        EXPECT_EQ(f.Charts[12].chart->AxisTitle(f.Charts[12].left), UiText(132, 2));
        EXPECT_EQ(f.Charts[6].chart->Title(), UiText(98, 2));
        EXPECT_FALSE(f.Charts[13].chart) << "there is no chart 13";
        EXPECT_EQ(f.Charts[5].chart->Widget()->toolTip(), "LMB: Zoom , RMB:Scroll");

        // All values from a day before the first to a day after the last, in months.
        f.RGGraphDisplay->setItemIndex(0);
        EXPECT_EQ(time->min(), utc(first - 1));
        EXPECT_EQ(time->format(), "MM.yyyy");
        // Own targets with their margins; the optimum lines, none for potassium.
        f.RGGraphYAxis->setItemIndex(2);
        EXPECT_NEAR(axisMin(f.Charts[8], f.Charts[8].left), 7.9 - 0.1, 1e-9) << "the targets sheet's range";
        EXPECT_NEAR(axisMax(f.Charts[8], f.Charts[8].left), 8.5 + 0.1, 1e-9);
        f.CBOptValues->setChecked(true);
        const QList<QPointF> optimum = f.Charts[2].chart->Points(f.Charts[2].optimum);
        ASSERT_EQ(optimum.size(), 2);
        EXPECT_EQ(optimum.at(0).y(), 5);
        EXPECT_EQ(f.Charts[14].chart->Points(f.Charts[14].optimum).size(), 0);
        EXPECT_EQ(f.Charts[14].chart->SeriesName(f.Charts[14].optimum), "LineSeries4");
    });
    EXPECT_EQ(shown, 1);
    // The window's choices go into the settings file.
    TSettingsModel m;
    form->Ctx.Loader.CollectSettings.run(m);
    EXPECT_EQ(m.RGGraphDisplay, 0);
    EXPECT_EQ(m.RGGraphYAxis, 2);
    EXPECT_EQ(m.CBOptValues, 1);
}

TEST_F(JournalForms, TheChartWindowInGermanAndUsUnits) {
    SetLanguage(form->Ctx, 1);
    form->State.Units = {2, 3, 2};
    openCharts([&](TWPGraphicForm& f) {
        EXPECT_EQ(f.windowTitle(), UiText(111, 1));
        EXPECT_EQ(f.Charts[6].chart->Title(), UiText(144, 1));
        EXPECT_EQ(f.Charts[6].chart->AxisTitle(f.Charts[6].left), UiText(848, 1));
        EXPECT_EQ(axisMin(f.Charts[4], f.Charts[4].right), 60);
        EXPECT_EQ(f.Charts[4].chart->Points(f.Charts[4].temperature).at(0).y(), 77) << "°F";
        EXPECT_EQ(f.Charts[2].chart->AxisTitle(f.Charts[2].left), "[ppm]");
    });
}

// The axes as the keeper reads them: the left axes tick at round steps from zero (no "-0,0" at the
// bottom of a scope that starts at -0.01, no 0,24 / 0,49), in German with a decimal comma; with
// one day of measurements the time axis names each date once, with a year each month once. The
// numbers carry the user's decimal separator.
TEST_F(JournalForms, TheChartAxesTickAtRoundStepsAndNameEachDateOnce) {
    SetLanguage(form->Ctx, 1);
    AppState& s = form->State;
    const auto numbers = [](std::initializer_list<const char*> texts) {
        QStringList l;
        for (const char* t : texts) l << QString::fromLatin1(t).replace(QLatin1Char('.'), LocaleDecimalSeparator());
        return l;
    };
    const QRegularExpression negativeZero(QStringLiteral("^-0([.,]0*)?$"));
    const auto log = [&](std::initializer_list<TDateTime> dates) {
        s.LocalMeasurements.clear();
        int i = 0;
        for (TDateTime d : dates) s.LocalMeasurements.append(Measurement(QStringLiteral("M%1").arg(i++), d, {{1, 0.02}, {2, 6.5}, {9, 0.1}}));
        page().PaintWPChart();
    };
    const auto labels = [](TWPGraphicForm& f, int tab, int chart, bool left) {
        f.PControlWPGrahics->setCurrentIndex(tab);
        QApplication::processEvents();
        const auto& c = f.Charts[static_cast<size_t>(chart)];
        return c.chart->AxisLabels(left ? c.left : c.time);
    };
    log({EncodeDateTime(2026, 12, 15, 8, 0), EncodeDateTime(2026, 12, 15, 20, 0)});
    openCharts([&](TWPGraphicForm& f) {
        f.resize(1200, 900);
        f.show();
        // The usual scopes: nitrite -0.01..0.2 in fifths rounded up to 0.05 (0.21 / 5 = 0.042),
        // nitrate -0.01..20 in steps of 5 (4.002), silicate -0.01..1 in steps of 0.25 (0.202).
        EXPECT_EQ(labels(f, 0, 1, true), numbers({"0.00", "0.05", "0.10", "0.15", "0.20"}));
        EXPECT_EQ(labels(f, 0, 2, true), numbers({"0", "5", "10", "15", "20"}));
        EXPECT_EQ(labels(f, 3, 9, true), numbers({"0.00", "0.25", "0.50", "0.75", "1.00"}));
        EXPECT_NEAR(f.Charts[1].chart->AxisMin(f.Charts[1].left), -0.01, 1e-12) << "the scope itself stays";
        // One day: the window runs from 14.12. 8:00 to 16.12. 20:00, 2.5 days: three ticks a
        // day and a quarter apart.
        EXPECT_EQ(labels(f, 0, 2, false), QStringList({"14.12", "15.12", "16.12"}));
        // The automatic scope widens to round steps around the values: 6.5 alone gives 5.5..7.5,
        // in steps of 0.5 (2 / 5 = 0.4).
        f.RGGraphYAxis->setItemIndex(1);
        EXPECT_EQ(labels(f, 0, 2, true), numbers({"5.5", "6.0", "6.5", "7.0", "7.5"}));
        f.hide();
    });
    // A year, from 16.12.2025 to 16.12.2026: the window of 367 days in months, five ticks 91.75
    // days apart.
    log({EncodeDateTime(2025, 12, 16, 8, 0), EncodeDateTime(2026, 6, 1, 8, 0), EncodeDateTime(2026, 12, 16, 8, 0)});
    openCharts([&](TWPGraphicForm& f) {
        f.resize(1200, 900);
        f.show();
        f.RGGraphDisplay->setItemIndex(0);
        const QStringList months = labels(f, 0, 2, false);
        EXPECT_EQ(months, QStringList({"12.2025", "03.2026", "06.2026", "09.2026", "12.2026"}));
        // No axis of the usual, automatic or own scopes labels a negative zero.
        for (int scope = 0; scope < 3; ++scope) {
            f.RGGraphYAxis->setItemIndex(scope);
            for (int tab = 0; tab < 5; ++tab)
                for (int chart : kWPChartPages[static_cast<size_t>(tab)]) {
                    if (!chart) continue;
                    for (const QString& l : labels(f, tab, chart, true)) {
                        EXPECT_FALSE(negativeZero.match(l).hasMatch()) << chart << " " << l.toStdString();
                    }
                }
        }
        f.hide();
    });
}

// 10,000 measurements, one every three days: each chart draws a few points per pixel column of
// its plot; a zoom into the last 600 days (200 measurements) draws every measurement of them.
TEST_F(JournalForms, TheChartWindowDrawsTheLogByColumnsAndAZoomInFull) {
    FillDemoJournal(form->State, 10000);
    page().PaintWPChart();
    page().ColFilterWPChart(-1, {});
    openCharts([&](TWPGraphicForm& f) {
        f.show();
        QApplication::processEvents();
        const auto& no3 = f.Charts[2];
        const QList<QPointF> all = no3.chart->Points(no3.data);
        ASSERT_GT(all.size(), 5000) << "the demo log measures nitrate often";
        const double columns = std::ceil(no3.chart->PlotArea().width() * no3.chart->Widget()->devicePixelRatioF());
        EXPECT_LE(no3.chart->DrawnPoints(no3.data).size(), 4 * columns + 2);
        EXPECT_FALSE(no3.chart->MarkersShown(no3.data));

        const QDateTime to = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(all.last().x()), Qt::UTC), from = to.addDays(-600);
        no3.chart->SetTimeRange(no3.time, from, to, QStringLiteral("dd.MM"));
        const QList<QPointF> drawn = no3.chart->DrawnPoints(no3.data);
        int inSight = 0;
        for (const QPointF& p : all)
            if (p.x() >= double(from.toMSecsSinceEpoch())) {
                ++inSight;
                EXPECT_TRUE(drawn.contains(p)) << "a measurement in sight is drawn";
            }
        EXPECT_GT(inSight, 150);
        f.hide();
    });
}

// The busy cursor shows from the click until the window's first paint, and goes back as well
// when the window closes unpainted.
TEST_F(JournalForms, TheChartWindowShowsTheBusyCursorUntilItIsPainted) {
    BusyCount count;
    openCharts([&](TWPGraphicForm& f) {
        EXPECT_TRUE(count.busy()) << "filled, not yet painted";
        f.show();
        for (int i = 0; i < 5 && count.busy(); ++i) QApplication::processEvents();
        EXPECT_FALSE(count.busy()) << "painted";
        f.hide();
    });
    EXPECT_EQ(count.shown, 1);
    openCharts([&](TWPGraphicForm&) { EXPECT_TRUE(count.busy()); });
    EXPECT_EQ(count.shown, 2);
    EXPECT_EQ(count.restored, 2);
}

TEST_F(JournalForms, TheFullScreenGridIsASecondViewOfTheSameRows) {
    page().CBoxDocuGridDisplay->setItemIndex(2); // the key values and the note
    page().CBoxDocuGridDisplayChange();
    QSignalSpy edit(&page(), &WaterParamsPage::EditRecordRequested);
    QString entryFormTitle;
    SetFormResponder([&](QDialog& d) {
        // The double-click opens the record in the entry form.
        if (!qobject_cast<TFormFSWPChart*>(&d)) {
            entryFormTitle = d.windowTitle();
            return 0;
        }
        auto& fs = static_cast<TFormFSWPChart&>(d);
        TWPGridView& g = *fs.SGridWPFullscreen;
        EXPECT_EQ(g.model(), page().SGridWP->model());
        for (int c = 0; c < WPGridColumnCount; ++c) EXPECT_EQ(g.isColumnHidden(c), page().SGridWP->isColumnHidden(c)) << c;
        fs.show();
        fs.resize(1400, 800);
        int used = 0;
        for (int c = 0; c < WPGridColumnCount; ++c)
            if (!g.isColumnHidden(c)) used += g.columnWidth(c);
        EXPECT_EQ(used, g.viewport()->width()) << "the last column takes the rest";
        // A double-click on a data row hands its record on and closes the window.
        const QModelIndex row = g.indexOfGridRow(page().Grid.rowOfId("A"));
        const QPoint at = g.visualRect(row).center();
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
        return 0;
    });
    page().BtnFullScreenClick();
    ASSERT_EQ(edit.count(), 1);
    EXPECT_EQ(edit.at(0).at(0).toInt(), RecordIndexOfID(form->State, "A"));
    EXPECT_EQ(entryFormTitle, UiText(248));
}

// --- Printing ---------------------------------------------------------------------------------

QImage printed(const TPrintableGrid& g, int lastRow, int firstRow, int lastCol, int firstCol, double scale = 0.65) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PaintStringGrid(p, 96, g, 0, 0, true, scale, lastRow, firstRow, lastCol, firstCol);
    return image;
}

TEST_F(JournalForms, PrintingAGridOnOnePage) {
    TWPGridView& view = *page().SGridWP;
    const TPrintableGrid g = PrintableGridOf(view, kWPHeaderRows, [&view](int r) {
        return r == 0 ? view.gridHeader()->fonts.otherHeight : view.gridHeader()->fonts.unitRowHeight;
    });
    const int rows = g.model->rowCount(), cols = g.model->columnCount();
    const QImage whole = printed(g, rows - 1, 0, cols - 1, 0);
    EXPECT_EQ(printed(g, -1, -1, -1, -1), whole) << "bounds below 0";
    EXPECT_EQ(printed(g, rows + 5, 0, cols + 9, 0), whole) << "bounds past the grid";
    EXPECT_EQ(printed(g, 0, rows - 1, 0, cols - 1), whole) << "reversed bounds";
    EXPECT_NE(printed(g, 1, 0, 3, 0), whole);
    QImage blank(800, 600, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(printed(g, -1, -1, -1, -1, 0), blank) << "a scale of 0 prints nothing";
    EXPECT_NE(whole, blank);

    QTemporaryDir dir;
    // The printer the user picks: a PDF file here.
    QString docName;
    int asked = 0;
    SetFormResponder([&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        if (!dialog) return int(QDialog::Rejected);
        ++asked;
        docName = dialog->printer()->docName();
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(dir.filePath("grid.pdf"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(PrintStringGrid(nullptr, g, 0, 0, true, 0.65, -1, -1, -1, -1));
    EXPECT_EQ(docName, "Grid-Druck");
    QFile pdf(dir.filePath("grid.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1) << "everything on one page";
    EXPECT_FALSE(PrintStringGrid(nullptr, g, 0, 0, true, 0, -1, -1, -1, -1));
    EXPECT_EQ(asked, 1) << "a scale of 0 asks for no printer";
    SetFormResponder({});
}

} // namespace
