#include "core/ui/ChartPanel.h"

#include <QLabel>
#include <vector>

#include "core/LateLibrary.h"
#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowChartsMissing = 2925; // the charts cannot be shown: the module %1 did not load (%2)

// A chart without the charts module: the note in its place, the axes' and series' values kept.
class TMissingChart final : public QLabel, public TChartPanel {
public:
    TMissingChart(QWidget* parent, const QString& name, const QString& note) : QLabel(note, parent) {
        setObjectName(name);
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
    }
    QWidget* Widget() override { return this; }
    QWidget* Viewport() override { return this; }
    void SetTitle(const QString& title) override { title_ = title; }
    QString Title() const override { return title_; }
    Axis AddValueAxis(Qt::Alignment, const TAxisStyle&) override { return addAxis(); }
    Axis AddTimeAxis(Qt::Alignment, const TAxisStyle&) override { return addAxis(); }
    void SetAxisTitle(Axis axis, const QString& title) override {
        if (AxisValues* a = axisAt(axis)) a->title = title;
    }
    QString AxisTitle(Axis axis) const override { return axisAt(axis) ? axisAt(axis)->title : QString(); }
    void SetAxisRange(Axis axis, double min, double max) override {
        if (AxisValues* a = axisAt(axis)) *a = {a->title, min, max};
    }
    double AxisMin(Axis axis) const override { return axisAt(axis) ? axisAt(axis)->min : 0; }
    double AxisMax(Axis axis) const override { return axisAt(axis) ? axisAt(axis)->max : 0; }
    void SetTimeRange(Axis axis, const QDateTime& from, const QDateTime& to, const QString&) override {
        SetAxisRange(axis, double(from.toMSecsSinceEpoch()), double(to.toMSecsSinceEpoch()));
    }
    void ApplyNiceNumbers(Axis) override {}
    void SetDynamicTicks(Axis, double, double, int) override {}
    Series AddSeries(const QString& name, const TSeriesStyle&, Axis, Axis) override { return addSeries(name, {}); }
    Series AddBand(const QString& name, const QList<QPointF>& top, const QColor&, Axis, Axis) override { return addSeries(name, top); }
    void SetPoints(Series series, const QList<QPointF>& points) override {
        if (series >= 0 && series < int(series_.size())) series_[size_t(series)].points = points;
    }
    QList<QPointF> Points(Series series) const override {
        return series >= 0 && series < int(series_.size()) ? series_[size_t(series)].points : QList<QPointF>();
    }
    QString SeriesName(Series series) const override {
        return series >= 0 && series < int(series_.size()) ? series_[size_t(series)].name : QString();
    }
    QRectF PlotArea() override { return QRectF(rect()); }
    void OnPlotAreaChanged(std::function<void()>) override {}
    void ZoomReset() override {}

private:
    struct AxisValues {
        QString title;
        double min = 0, max = 1;
    };
    struct SeriesValues {
        QString name;
        QList<QPointF> points;
    };
    Axis addAxis() {
        axes_.push_back({});
        return Axis(axes_.size() - 1);
    }
    Series addSeries(const QString& name, const QList<QPointF>& points) {
        series_.push_back({name, points});
        return Series(series_.size() - 1);
    }
    AxisValues* axisAt(Axis axis) { return axis >= 0 && axis < int(axes_.size()) ? &axes_[size_t(axis)] : nullptr; }
    const AxisValues* axisAt(Axis axis) const { return axis >= 0 && axis < int(axes_.size()) ? &axes_[size_t(axis)] : nullptr; }
    QString title_;
    std::vector<AxisValues> axes_;
    std::vector<SeriesValues> series_;
};
} // namespace

TChartPanel* MakeChart(QWidget* parent, const QString& name, const TChartOptions& options) {
    TLateLibrary& library = TLateLibrary::Module("orlo_charts");
    QString why;
    using Entry = const TChartModule*();
    if (Entry* entry = library.Function<Entry>("orlo_charts_module", &why))
        if (const TChartModule* module = entry(); module && module->make) return module->make(parent, name, options);
    const QString note = UiText(kRowChartsMissing).arg(library.FileName(), why);
    static bool told = false;
    if (!told) {
        told = true;
        MessageDlg(note, mtError, mbOK);
    }
    return new TMissingChart(parent, name, note);
}
