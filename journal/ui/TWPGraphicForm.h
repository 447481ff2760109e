#pragma once
// The chart window: 17 charts of the main water parameters over time on five pages, two by two,
// with the time window, the y-axis mode, the optimum lines and the reset of the scales. A left
// drag zooms the time axis, a right drag scrolls it.
#include <QDialog>
#include <array>
#include <optional>

#include "core/BusyHook.h"

#include "core/ui/ChartPanel.h"
#include "journal/WPCharts.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;
class TRadioGroup;
struct AppState;
// What the settings file keeps of the chart window.
struct TWPChartWindowSettings {
    int RGGraphDisplay = 0;
    int RGGraphYAxis = 0;
    bool CBOptValues = false;
    int left = 0, top = 0, width = 0, height = 0;
    bool maximised = false;
};

class TWPGraphicForm : public QDialog {
    Q_OBJECT
public:
    TWPGraphicForm(TWPChartWindowSettings& settings, QWidget* parent = nullptr);

    QTabWidget* PControlWPGrahics;
    QWidget* PanControl;
    TRadioGroup* RGGraphDisplay;
    TRadioGroup* RGGraphYAxis;
    QCheckBox* CBOptValues;
    QPushButton* BtnGraphAxisReset;
    // A chart (its view zooms the time axis by a left drag and scrolls it by a right drag).
    struct TChart {
        TChartPanel* chart = nullptr;
        TChartPanel::Series data = TChartPanel::kNone, temperature = TChartPanel::kNone, optimum = TChartPanel::kNone;
        TChartPanel::Axis time = TChartPanel::kNone, left = TChartPanel::kNone, right = TChartPanel::kNone;
    };
    std::array<TChart, WPChartCount + 1> Charts; // 1..18 without 13

    // Fills the charts from the records and applies the texts, the optimum lines, the time
    // window and the y-axis mode.
    void Fill(const AppState& state, int salinityInputFormat, const QString& relDensityAxisTitle, const TWPChartTargets& targets);

    void CBOptValuesClick();
    void RGGraphDisplayClick();
    void RGGraphYAxisClick();
    void BtnGraphAxisResetClick();
    // The busy cursor of the fill ends at the window's first paint, or here.
    void EndBusy() { busy_.reset(); }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void build();
    void applyTexts(const TUnitChoice& units, int salinityInputFormat, const QString& relDensityAxisTitle);

    TWPChartWindowSettings& settings_;
    TWPChartData data_;
    TUnitChoice units_;
    int inputFormat_ = 0;
    TWPChartTargets targets_;
    QString relDensityTitle_;
    // The busy cursor from the fill to the first paint of the window shown (or its hiding).
    std::optional<BusyHookScope> busy_;
};
