#pragma once
// The recipe list as the recipe chooser's grid shows it: one row per entry of the recipe list, in
// list order, with the recipe's small picture, its name, its five features and the saturation
// of its Ca, Alk and Mg containers; three hidden columns carry the recipe's row, the marker of a
// recipe that is not outdated and the entry's position in the list.
#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <QVector>

#include "dosing/Recipes.h"

class TRecipeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColPicture = 0, ColName = 1, ColFeature1 = 2, ColSatCa = 7, ColSatAlk = 8, ColSatMg = 9, ColRow = 10,
                  ColActual = 11, ColPosition = 12, ColumnCount = 13 };
    explicit TRecipeListModel(QObject* parent = nullptr);

    // Fills the rows from the list's entries; pictures by recipe row; the cells in pointSize.
    void Fill(const QStringList& entries, const TCamRecipeFeatures& features, const TCAM_Recipe& own,
              const QVector<QPixmap>& pictures, int pointSize);
    int RecipeOfRow(int row) const;   // -1 for an entry that names no recipe
    int RowOfRecipe(int recipe) const; // -1 when no entry names it
    bool IsOutdated(int row) const;
    QString Name(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        int recipe = -1;
        QString name;
        bool outdated = false;
        std::array<int, kCamRecipeFeatureCount> features{};
        double saturation[3] = {0, 0, 0};
    };
    QVector<Row> rows_;
    QVector<QPixmap> pictures_;
    int pointSize_ = 10;
};
