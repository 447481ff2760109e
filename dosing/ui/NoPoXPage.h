#pragma once
// The reduction of nitrate and phosphate by recipe (main page 11): one of the 17 reduction
// recipes with its picture and information, the daily dose for the tank by nitrate level, and
// the stock solution to mix for the recipes the user mixes himself; and the recipe chooser.
#include <QAbstractTableModel>
#include <QDialog>
#include <QObject>
#include <QPixmap>
#include <QVector>
#include <vector>

#include "core/ui/PageContext.h"
#include "dosing/Nutrients.h"
#include "core/ui/Page.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TComboBox;
class TFloatSpinEdit;
class TImage;
class TLinkLabel;
struct TImageLists;

// The chooser's grid: picture, name and maker shown; the recipe, its place and its sort key in
// hidden columns.
class TNoPoXRecipeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColPicture = 0, ColName = 1, ColManufacturer = 2, ColRecipe = 3, ColPosition = 4, ColSortKey = 5, ColumnCount = 6 };
    explicit TNoPoXRecipeListModel(QObject* parent = nullptr);
    void Fill(const QVector<QPixmap>& pictures, int pointSize);
    const std::vector<TNoPoXChooserRow>& rows() const { return rows_; }
    int RowOfRecipe(int recipe) const; // 0-based, -1 when none

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TNoPoXChooserRow> rows_;
    QVector<QPixmap> pictures_;
    int pointSize_ = 10;
};

class NoPoXPage;
class TLanguageApplication;
class TTanksModel;

class TFormNoPoX_Recipe : public QDialog {
    Q_OBJECT
public:
    TFormNoPoX_Recipe(TPageContext& ctx, NoPoXPage& page, const TLanguageApplication& language, const TImageLists& pictures, QWidget* parent);

    QLineEdit* ESGFilter;
    TImage* ImgDelFilter;
    QTableView* SNoPoXRecipeSel;
    TNoPoXRecipeListModel* Model;

    void FormShow();
    void PaintFilter();
    // Applies the recipe of a grid row (0-based) and closes.
    void SNoPoXRecipeSelClickCell(int row);
    // The 1-based grid row on top and the one selected.
    int TopRow() const;
    int SelectedRow() const;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void paintTexts();
    TPageContext& ctx_;
    NoPoXPage& page_;
    const TImageLists& pictures_;
};

class NoPoXPage : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    NoPoXPage(TPageContext& ctx, const TTanksModel& tanks, const TLanguageApplication& language, QWidget* page, const TImageLists& pictures);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    TComboBox* CBNoPOX;
    TComboBox* ComboNoPoX_NLevel;
    TImage* ImgNoPoxRecipe;
    TLinkLabel* LNoPoXRecipeName;
    QPushButton* BtnChangeNoPoXRecipe;
    QLabel *LNoPoX_RecInfo01, *LNoPoXDoseBy, *LNoPoXDoseByUnit, *LNoPoXDosage, *LNoPox_Header04, *LNoPoXTankSize;
    QLabel *LNoPoXStockAmounts, *LNoPoXStockNames, *LNoPOX_Info01;
    QFrame *PanNoPoXStock01, *PanNoPoXStock02, *PanNoPoXWarning;
    TFloatSpinEdit *SENoPoX_TanksizeInLiter, *SENoPoX_TanksizeInGal, *SENoPoX_Amount_Stocksolution;
    TFormNoPoX_Recipe* FormNoPoX_Recipe;

    void CBNoPOXChange();
    void ComboNoPoX_NLevelChange();
    void SENoPoX_Amount_StocksolutionChange();
    void SENoPoX_TanksizeInLiterChange();
    void SENoPoX_TanksizeInGalChange();
    void BtnChangeNoPoXRecipeClick();
    void ImgNoPoxRecipeClick() { BtnChangeNoPoXRecipeClick(); }
    // Chooses recipe n (1..17) in the list, as the chooser does; CBNoPOXChange applies it.
    void SelectRecipe(int n);

private:
    void build(QWidget* page);
    void paintTexts();
    TPageContext& ctx_;
    const TImageLists& pictures_;
};
