/*
 * Draws water measurements over time as charts on tabbed pages, with controls for the time window,
 * the y-axis mode and the optimum lines. The charts, axes and series are built once; Fill then
 * turns the records into data_ and pushes the points into them. The control handlers serve both
 * the user and Fill: they note the choice in settings_ and redraw from data_ without going back to
 * the records. Position, size and maximised state pass through the same settings when the window
 * is shown and hidden.
 */
#include "journal/ui/TWPGraphicForm.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "core/AppState.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"

namespace {
constexpr double kUnixEpochDays = 25569.0; // 1 January 1970 as days since 30 December 1899
constexpr int kDesignWidth = 900;
constexpr int kDesignHeight = 640;

// Turns a day count into milliseconds since 1970: 25570.5 is 1.5 days after the epoch, so
// 129600000.
double msecsOf(TDateTime utc) { return (utc - kUnixEpochDays) * 86400000.0; }
// Marked as UTC, so no time zone shift enters here. It uses the same conversion as the points,
// which keeps the axis ends and the points on one scale.
QDateTime dateTimeOf(TDateTime utc) { return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecsOf(utc)), Qt::UTC); }

// Converts x from days to milliseconds and passes y through unchanged.
QList<QPointF> pointsOf(const std::vector<QPointF>& points) {
    QList<QPointF> out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const QPointF& p : points) out.append(QPointF(msecsOf(p.x()), p.y()));
    return out;
}

// One chart's place in Charts and the object names of its series. A null temperature means the
// chart gets no right axis.
struct SeriesNames {
    int chart;
    const char *data, *temperature, *optimum;
};
// The order of the rows matters, because build() hands out the data colours in this order. A chart
// named here must also be placed on a page, since build() uses its panel without a test.
const SeriesNames kSeries[] = {
    {7, "Series7", nullptr, "Series20"},       {1, "Series1", nullptr, "Series17"},      {2, "Series2", nullptr, "Series18"},
    {5, "Series5", nullptr, "Series19"},       {6, "Series6", "Series15", "Series23"},   {4, "Series4", "Series14", "Series22"},
    {3, "Series3", "Series13", "Series21"},    {11, "Series11", nullptr, "Series28"},    {14, "LineSeries5", nullptr, "LineSeries4"},
    {8, "Series8", nullptr, "Series27"},       {12, "Series12", "Series16", "Series24"}, {9, "Series9", nullptr, "Series25"},
    {10, "Series10", nullptr, "Series26"},     {15, "LineSeries2", nullptr, "LineSeries1"}, {16, "LineSeries6", nullptr, "LineSeries3"},
    {17, "LineSeries8", nullptr, "LineSeries7"}, {18, "LineSeries10", nullptr, "LineSeries9"},
};
const QColor kDataColours[] = {QColor(30, 110, 180), QColor(200, 80, 40), QColor(40, 150, 90), QColor(140, 70, 170)};
} // namespace

// --- The window -------------------------------------------------------------------------------

TWPGraphicForm::TWPGraphicForm(TWPChartWindowSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("WPGraphicForm"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Has to come first: the lines below use the widgets it creates.
    build();
    PControlWPGrahics->setCurrentIndex(0);
    // The signal is already connected, so a stored true runs CBOptValuesClick here, before Fill
    // has supplied any data.
    CBOptValues->setChecked(settings_.CBOptValues);
    // showEvent uses this minimum too, as the lower limit for a restored size.
    setMinimumSize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
}

void TWPGraphicForm::build() {
    auto* layout = new QVBoxLayout(this);
    PControlWPGrahics = new QTabWidget(this);
    PControlWPGrahics->setObjectName(QStringLiteral("PControlWPGrahics"));
    layout->addWidget(PControlWPGrahics, 1);
    for (size_t p = 0; p < kWPChartPages.size(); ++p) {
        auto* page = new QWidget(PControlWPGrahics);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(4);
        PControlWPGrahics->addTab(page, QString());
        for (int k = 0; k < 4; ++k) {
            const int c = kWPChartPages[p][static_cast<size_t>(k)];
            // 0 marks a cell without a chart; the cell stays empty and the charts after it keep
            // their places.
            if (c == 0) continue;
            TChart& t = Charts[static_cast<size_t>(c)];
            TChartOptions options;
            options.localizeNumbers = true; // the axis labels in the user's number format
            options.zoomAndScroll = true;
            options.reduceToColumns = true; // a year of measurements drawn as fast as a week
            t.chart = MakeChart(page, QStringLiteral("Chart%1View").arg(c), options);
            t.chart->Widget()->setToolTip(QStringLiteral("LMB: Zoom , RMB:Scroll"));
            // Fills the page row by row: k = 1 goes to the top right, k = 2 to the bottom left.
            grid->addWidget(t.chart->Widget(), k / 2, k % 2);
        }
        // Equal stretches share the page evenly, and an empty row or column keeps its share, so
        // charts on a page that is not full do not grow.
        grid->setRowStretch(0, 1);
        grid->setRowStretch(1, 1);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    }
    int colour = 0;
    for (const SeriesNames& s : kSeries) {
        TChart& t = Charts[static_cast<size_t>(s.chart)];
        TAxisStyle time;
        time.labelsAngle = -90;
        t.time = t.chart->AddTimeAxis(Qt::AlignBottom, time);
        TAxisStyle values;
        values.roundTicks = true;
        t.left = t.chart->AddValueAxis(Qt::AlignLeft, values);
        TSeriesStyle optimum;
        optimum.pen = QPen(QColor(120, 200, 120, 110), 8, Qt::SolidLine, Qt::FlatCap);
        t.optimum = t.chart->AddSeries(QString::fromLatin1(s.optimum), optimum, t.time, t.left);
        TSeriesStyle data;
        // The four colours are taken in turn, so the fifth row of the table, chart 6, has the same
        // colour as the first, chart 7.
        data.pen = QPen(kDataColours[colour++ % 4], 2);
        data.markerSize = 4;
        t.data = t.chart->AddSeries(QString::fromLatin1(s.data), data, t.time, t.left);
        // Temperature has its own scale on the right. The charts reached here are 3, 4, 6 and 12,
        // and applyTexts lists the same four; a change to one list needs the same change in the
        // other, or a title would go to an axis that does not exist.
        if (s.temperature) {
            t.right = t.chart->AddValueAxis(Qt::AlignRight, values);
            TSeriesStyle temperature;
            temperature.pen = QPen(QColor(230, 150, 40), 2);
            temperature.markerSize = 4;
            t.temperature = t.chart->AddSeries(QString::fromLatin1(s.temperature), temperature, t.time, t.right);
        }
    }

    PanControl = new QWidget(this);
    PanControl->setObjectName(QStringLiteral("PanControl"));
    auto* panel = new QHBoxLayout(PanControl);
    panel->setContentsMargins(0, 0, 0, 0);
    RGGraphDisplay = new TRadioGroup(PanControl);
    RGGraphDisplay->setObjectName(QStringLiteral("RGGraphDisplay"));
    // The empty captions only set the number of choices; applyTexts supplies the words.
    RGGraphDisplay->setItems({QString(), QString(), QString(), QString()});
    RGGraphYAxis = new TRadioGroup(PanControl);
    RGGraphYAxis->setObjectName(QStringLiteral("RGGraphYAxis"));
    RGGraphYAxis->setItems({QString(), QString(), QString()});
    auto* side = new QVBoxLayout;
    CBOptValues = new QCheckBox(PanControl);
    CBOptValues->setObjectName(QStringLiteral("CBOptValues"));
    BtnGraphAxisReset = new QPushButton(PanControl);
    BtnGraphAxisReset->setObjectName(QStringLiteral("BtnGraphAxisReset"));
    side->addWidget(CBOptValues);
    side->addWidget(BtnGraphAxisReset);
    side->addStretch();
    panel->addWidget(RGGraphDisplay);
    panel->addWidget(RGGraphYAxis);
    panel->addLayout(side);
    panel->addStretch();
    layout->addWidget(PanControl);

    // toggled also fires when the program changes the box, not just on a click.
    connect(CBOptValues, &QCheckBox::toggled, this, &TWPGraphicForm::CBOptValuesClick);
    connect(RGGraphDisplay, &TRadioGroup::Click, this, &TWPGraphicForm::RGGraphDisplayClick);
    connect(RGGraphYAxis, &TRadioGroup::Click, this, &TWPGraphicForm::RGGraphYAxisClick);
    connect(BtnGraphAxisReset, &QPushButton::clicked, this, &TWPGraphicForm::BtnGraphAxisResetClick);
}

// Sets the captions, titles and units, and the range of the temperature axes. Fill calls it each
// time, so a changed unit or input format reaches the charts with the next fill.
void TWPGraphicForm::applyTexts(const TUnitChoice& u, int inputFormat, const QString& relDensityAxisTitle) {
    setWindowTitle(UiText(111));
    const QString pages[] = {UiText(121), UiText(122) + QStringLiteral(" (1/2)"), UiText(122) + QStringLiteral(" (2/2)"), UiText(123), UiText(72)};
    for (int p = 0; p < 5; ++p) PControlWPGrahics->setTabText(p, pages[p]);
    CBOptValues->setText(UiText(135));
    BtnGraphAxisReset->setText(UiText(112));
    RGGraphDisplay->setTitle(UiText(113));
    for (int i = 0; i < 4; ++i) RGGraphDisplay->setItemCaption(i, UiText(114 + i));
    RGGraphYAxis->setTitle(UiText(124));
    const int yItems[] = {125, 126, 257};
    for (int i = 0; i < 3; ++i) RGGraphYAxis->setItemCaption(i, UiText(yItems[i]));

    const QString mgl = UnitText(142, u.System);
    const auto chart = [this](int c) -> TChart& { return Charts[static_cast<size_t>(c)]; };
    const auto setLeftTitle = [&chart](int c, const QString& title) { chart(c).chart->SetAxisTitle(chart(c).left, title); };
    // Titles of charts 1 to 11 come from consecutive rows, 93 to 103. Charts above 11 get theirs
    // further down.
    for (int c = 1; c <= 11; ++c) chart(c).chart->SetTitle(UiText(92 + c));
    for (int c : {1, 2, 3, 4, 5, 7, 9, 10, 11, 14}) setLeftTitle(c, mgl);
    // Row 98 is the title the loop above has already given chart 6; an Alkalinity other than 1
    // replaces it with row 144. The axis title is chosen separately, with row 143 for values other
    // than 2 and 3.
    const int alkTitle = u.Alkalinity == 1 ? 98 : 144;
    const int alkAxis = u.Alkalinity == 2 ? 148 : u.Alkalinity == 3 ? 848 : 143;
    chart(6).chart->SetTitle(UiText(alkTitle));
    setLeftTitle(6, UiText(alkAxis));
    setLeftTitle(8, QString());
    chart(14).chart->SetTitle(UiText(481));
    chart(12).chart->SetTitle(UiText(22));
    // Chart 12 follows the chosen input format, with row 132 for values other than 1 to 3. Format
    // 3 takes the title passed in by the caller.
    const QString chart12Axis = inputFormat == 1   ? UiText(133)
                                : inputFormat == 2 ? UiText(134)
                                : inputFormat == 3 ? relDensityAxisTitle
                                                   : UiText(132);
    setLeftTitle(12, chart12Axis);
    // Chart, title row and axis row. Unlike chart 12, these four keep their titles whatever the
    // input format is.
    const std::tuple<int, int, int> forms[] = {{15, 22, 132}, {16, 23, 133}, {17, 229, 230}, {18, 24, 134}};
    for (const auto& [c, title, axis] : forms) {
        chart(c).chart->SetTitle(UiText(title));
        setLeftTitle(c, UiText(axis));
    }
    const QString tempTitle = UiText(45) + QLatin1Char(' ') + UnitText(137, u.System);
    for (int c : {3, 4, 6, 12}) {
        const TChart& t = chart(c);
        t.chart->SetAxisTitle(t.right, tempTitle);
        // A fixed range for the right axis. The y-axis mode does not change it, as
        // RGGraphYAxisClick sets the left axis only.
        if (u.System == 2) t.chart->SetAxisRange(t.right, 60, 90);
        else t.chart->SetAxisRange(t.right, 20, 30);
    }
}

void TWPGraphicForm::Fill(const AppState& state, int inputFormat, const QString& relDensityAxisTitle, const TWPChartTargets& targets) {
    // A second fill before the first paint keeps the busy cursor already set instead of starting
    // another.
    if (!busy_) busy_.emplace();
    units_ = state.Units;
    inputFormat_ = inputFormat;
    targets_ = targets;
    relDensityTitle_ = relDensityAxisTitle;
    applyTexts(units_, inputFormat, relDensityAxisTitle);
    data_ = FillWPCharts(state, units_);
    for (int c = 1; c <= WPChartCount; ++c) {
        TChart& t = Charts[static_cast<size_t>(c)];
        // Charts has slots that no page fills, such as 13; their panel is null.
        if (!t.chart) continue;
        t.chart->SetPoints(t.data, pointsOf(data_.charts[static_cast<size_t>(c)].data));
        if (t.temperature != TChartPanel::kNone) t.chart->SetPoints(t.temperature, pointsOf(data_.charts[static_cast<size_t>(c)].temperature));
    }
    {
        // Blocked so that setting the two groups does not run their handlers early. They are
        // called below in a fixed order, and so also run when the index has not changed.
        const QSignalBlocker a(RGGraphDisplay), b(RGGraphYAxis);
        RGGraphDisplay->setItemIndex(settings_.RGGraphDisplay);
        RGGraphYAxis->setItemIndex(settings_.RGGraphYAxis);
    }
    // The optimum lines come before the y-axis, because its automatic range takes their values
    // into account.
    CBOptValuesClick();
    RGGraphDisplayClick();
    RGGraphYAxisClick();
    for (const TChart& t : Charts)
        if (t.chart) t.chart->ZoomReset();
}

void TWPGraphicForm::CBOptValuesClick() {
    settings_.CBOptValues = CBOptValues->isChecked();
    // Rewrites the optimum points inside data_, from which the loop then refreshes the charts.
    ApplyOptimumLines(data_, CBOptValues->isChecked(), units_.Alkalinity, inputFormat_);
    for (int c = 1; c <= WPChartCount; ++c) {
        TChart& t = Charts[static_cast<size_t>(c)];
        if (t.chart) t.chart->SetPoints(t.optimum, pointsOf(data_.charts[static_cast<size_t>(c)].optimum));
    }
}

void TWPGraphicForm::RGGraphDisplayClick() {
    settings_.RGGraphDisplay = RGGraphDisplay->ItemIndex();
    // The choice is stored even without records, but then there is no first and last time to span
    // a window.
    if (!data_.any) return;
    // One window is worked out from the whole data set and given to every chart, so their time
    // axes can be compared.
    const TWPTimeWindow w = WPChartTimeWindow(data_.first, data_.last, RGGraphDisplay->ItemIndex());
    for (TChart& t : Charts) {
        if (!t.chart) continue;
        t.chart->SetTimeRange(t.time, dateTimeOf(w.from), dateTimeOf(w.to), w.labelFormat, w.tickCount);
    }
}

// Sets each left axis either to the range WPChartYAxis returns or, in automatic mode, to the span
// of the chart's own points.
void TWPGraphicForm::RGGraphYAxisClick() {
    settings_.RGGraphYAxis = RGGraphYAxis->ItemIndex();
    for (int c = 1; c <= WPChartCount; ++c) {
        TChart& t = Charts[static_cast<size_t>(c)];
        if (!t.chart) continue;
        const TWPAxisRange r = WPChartYAxis(c, RGGraphYAxis->ItemIndex(), units_.Alkalinity, inputFormat_, targets_);
        if (!r.automatic) {
            t.chart->SetAxisRange(t.left, r.min, r.max);
            continue;
        }
        // Automatic: the range of the chart's own values.
        double lo = 0, hi = 1;
        // Lets the first point replace the starting values: 7.2 and 7.8 give 7.2 to 7.8 and not 0
        // to 7.8. A chart without points keeps 0 to 1.
        bool any = false;
        // The optimum line counts, so that it stays in view; temperature does not, as it belongs
        // to the right axis.
        for (const auto* points : {&data_.charts[static_cast<size_t>(c)].data, &data_.charts[static_cast<size_t>(c)].optimum})
            for (const QPointF& p : *points) {
                lo = any ? std::min(lo, p.y()) : p.y();
                hi = any ? std::max(hi, p.y()) : p.y();
                any = true;
            }
        // Equal values would leave an axis of no height, so one unit is added on both sides: a
        // constant 7 is drawn from 6 to 8.
        if (hi - lo < 1e-9) {
            lo -= 1;
            hi += 1;
        }
        t.chart->SetAxisRange(t.left, lo, hi);
        t.chart->ApplyNiceNumbers(t.left);
    }
}

// Drops the user's zoom first, then sets both axes again from the choices currently selected.
void TWPGraphicForm::BtnGraphAxisResetClick() {
    for (TChart& t : Charts)
        if (t.chart) t.chart->ZoomReset();
    RGGraphDisplayClick();
    RGGraphYAxisClick();
}

void TWPGraphicForm::showEvent(QShowEvent* e) {
    // A width or height of 0 means no size has been stored yet, and the design size stays. A
    // stored width of 500 is raised to the minimum of 900.
    if (settings_.width > 0 && settings_.height > 0)
        setGeometry(settings_.left, settings_.top, std::max(settings_.width, minimumWidth()), std::max(settings_.height, minimumHeight()));
    // Applied after the geometry, so the window has its stored normal size to return to when it is
    // no longer maximised.
    if (settings_.maximised) setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(e);
}

void TWPGraphicForm::hideEvent(QHideEvent* e) {
    // A maximised window stores its normal geometry; storing the full-screen size would leave
    // nothing smaller to return to.
    const QRect g = isMaximized() ? normalGeometry() : geometry();
    settings_.left = g.x();
    settings_.top = g.y();
    settings_.width = g.width();
    settings_.height = g.height();
    settings_.maximised = isMaximized();
    // Ends the busy cursor for a window that is hidden before it was ever painted.
    busy_.reset();
    QDialog::hideEvent(e);
}

// The charts paint after the window in the same pass: the cursor goes back once it is over.
void TWPGraphicForm::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    if (busy_) QTimer::singleShot(0, this, [this] { busy_.reset(); });
}
