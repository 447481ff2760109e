#pragma once
// The chart window: 17 charts of the main water parameters over time on five pages, two by two,
// with the time window, the y-axis mode, the optimum lines and the reset of the scales. A left
// drag zooms the time axis, a right drag scrolls it.
#include <QDialog>
#include <QtCharts/QChartView>
#include <array>

#include "journal/WPCharts.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;
class TRadioGroup;
struct AppState;
QT_BEGIN_NAMESPACE
class QChart;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

// A chart view that zooms the time axis by a left drag and scrolls it by a right drag.
class TWPChartView : public QChartView {
    Q_OBJECT
public:
    explicit TWPChartView(QChart* chart, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool scrolling_ = false;
    QPointF last_;
};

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
    struct TChart {
        QChart* chart = nullptr;
        TWPChartView* view = nullptr;
        QLineSeries* data = nullptr;
        QLineSeries* temperature = nullptr;
        QLineSeries* optimum = nullptr;
        QDateTimeAxis* time = nullptr;
        QValueAxis* left = nullptr;
        QValueAxis* right = nullptr;
    };
    std::array<TChart, WPChartCount + 1> Charts; // 1..18 without 13

    // Fills the charts from the records and applies the texts, the optimum lines, the time
    // window and the y-axis mode.
    void Fill(const AppState& state, int salinityInputFormat, const QString& relDensityAxisTitle, const TWPChartTargets& targets);

    void CBOptValuesClick();
    void RGGraphDisplayClick();
    void RGGraphYAxisClick();
    void BtnGraphAxisResetClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void build();
    void applyTexts(const TUnitChoice& units, int salinityInputFormat, const QString& relDensityAxisTitle);

    TWPChartWindowSettings& settings_;
    TWPChartData data_;
    TUnitChoice units_;
    int inputFormat_ = 0;
    TWPChartTargets targets_;
    QString relDensityTitle_;
};
