#pragma once
// The nutrient check (main page 13): nitrate, phosphate, ammonium and nitrite as measured last
// (or as typed), the reef types they suit in a grid, four score bars from poor to optimal, and
// the warning against phosphate near zero.
#include <QAbstractTableModel>
#include <QObject>
#include <array>

#include "core/ui/Page.h"
#include "core/ui/PageContext.h"
#include "dosing/Nutrients.h"

class QLabel;
class QTableView;
class TFloatSpinEdit;
class TImage;
class TMeasurementLog;
class TPercentBar;

// The check's grid as a view shows it: the headings as the header, the four types as rows.
class TNutrientCheckGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setResult(const TNutrientCheckResult& result);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TNutrientCheckResult result_;
};

class NutrientCheckPage : public QObject, public TPage {
    Q_OBJECT
public:
    NutrientCheckPage(TPageContext& ctx, const TMeasurementLog& log, QWidget* page);

    TFloatSpinEdit *SE_NutrientInfo_NO3, *SE_NutrientInfo_PO4, *SE_NutrientInfo_NH4, *SE_NutrientInfo_NO2;
    QTableView* SGNutrientCheck;
    TNutrientCheckGridModel* Model;
    std::array<TPercentBar*, kNutrientScoreCount> PBNutrientScore{};
    TImage *ImgNO4IsZeroWarning, *ImgNo3Po4Hint01;
    QLabel* LNO4IsZeroWarning;

    void NutrientCheck();
    void SE_NutrientInfo_NO3Change() { nutrientChange(SE_NutrientInfo_NO3); }
    void SE_NutrientInfo_PO4Change() { nutrientChange(SE_NutrientInfo_PO4); }
    void SE_NutrientInfo_NH4Change() { nutrientChange(SE_NutrientInfo_NH4); }
    void SE_NutrientInfo_NO2Change() { nutrientChange(SE_NutrientInfo_NO2); }
    // The latest measured values of the current tank into the editors (their handlers run).
    void FindLastWPsSaved();
    // TPage: a tank's measurements are loaded when it becomes current; the check follows them.
    void tankShown(int) override { FindLastWPsSaved(); }

private:
    void build(QWidget* page);
    void nutrientChange(TFloatSpinEdit* editor);
    void layoutColumns();
    TPageContext& ctx_;
};
