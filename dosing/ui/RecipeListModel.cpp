/*
 * Turns the entries of the recipe list into table rows and answers the view's questions about
 * them. Fill looks up the recipe of an entry and computes its three saturations once, so data()
 * afterwards reads stored values. The lookups translate between grid rows and recipe numbers and
 * answer with -1, false or an empty name for a row out of range. Later changes to the list, the
 * recipes or the pictures do not reach the model until Fill runs again.
 */
#include "dosing/ui/RecipeListModel.h"

#include <QColor>
#include <QFont>

#include "dosing/BallingChem.h"
#include "dosing/LiquidDosing.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowManufacturerRecipe = 1116;
const QColor kSaturationColors[3] = {QColor(30, 144, 255), QColor(255, 20, 147), QColor(255, 140, 0)};
} // namespace

TRecipeListModel::TRecipeListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TRecipeListModel::Fill(const QStringList& entries, const TCamRecipeFeatures& features, const TCAM_Recipe& own,
                            const QVector<QPixmap>& pictures, int pointSize) {
    // Rows, pictures and point size all change between the begin and the end of the reset, so an
    // attached view drops its old indexes first and reads again when everything is in place.
    beginResetModel();
    rows_.clear();
    rows_.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        Row r;
        r.recipe = ItemIndex2CAM_Nr(entries, i);
        r.name = entries[i];
        // An entry that names no recipe keeps the defaults of Row (recipe -1, features and
        // saturations 0). It still takes a row, so row numbers stay equal to list positions.
        if (r.recipe >= 0) {
            const TCAM_Recipe& x = CamRecipe(r.recipe, own);
            r.outdated = x.OutdatedRecipe;
            r.features = features.CamRecipeFeatures[static_cast<size_t>(r.recipe)];
            r.saturation[0] = CalcCaSaturation(x);
            r.saturation[1] = CalcAlkSaturation(x);
            r.saturation[2] = CalcMgSaturation(x);
        }
        rows_.push_back(r);
    }
    pictures_ = pictures;
    pointSize_ = pointSize;
    endResetModel();
}

int TRecipeListModel::RecipeOfRow(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].recipe : -1; }

int TRecipeListModel::RowOfRecipe(int recipe) const {
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].recipe == recipe) return i;
    return -1;
}

bool TRecipeListModel::IsOutdated(int row) const { return row >= 0 && row < rows_.size() && rows_[row].outdated; }

QString TRecipeListModel::Name(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].name : QString(); }

int TRecipeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }

int TRecipeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TRecipeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& r = rows_[index.row()];
    const int c = index.column();
    if (role == Qt::FontRole) {
        QFont f;
        f.setPointSize(pointSize_);
        f.setBold(c == ColName);
        return f;
    }
    if (role == Qt::TextAlignmentRole)
        return c == ColName ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    // Pictures are chosen by recipe number, not by grid row; a recipe beyond the pictures supplied
    // gets an empty cell.
    if (role == Qt::DecorationRole && c == ColPicture)
        return r.recipe >= 0 && r.recipe < pictures_.size() ? QVariant(pictures_[r.recipe]) : QVariant();
    // The saturation columns start at 7, so column 8 takes colour 1 and, further down, saturation
    // 1.
    if (role == Qt::ForegroundRole && c >= ColSatCa && c <= ColSatMg) return kSaturationColors[c - ColSatCa];
    if (role != Qt::DisplayRole) return {};
    if (c == ColName) return r.name;
    if (c >= ColFeature1 && c < ColFeature1 + kCamRecipeFeatureCount)
        return r.features[static_cast<size_t>(c - ColFeature1)] ? QStringLiteral("X") : QStringLiteral("-");
    if (c >= ColSatCa && c <= ColSatMg) return SaturationCellText(r.saturation[c - ColSatCa]);
    if (c == ColRow) return r.recipe;
    if (c == ColActual) return r.outdated ? QString() : QStringLiteral("IsAnActualRecipe");
    if (c == ColPosition) return index.row();
    return {};
}

QVariant TRecipeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (section == ColName) return UiText(kRowManufacturerRecipe);
    if (section >= ColFeature1 && section < ColFeature1 + kCamRecipeFeatureCount)
        return QStringLiteral("Opt.%1").arg(section - ColFeature1 + 1);
    static const char* const sat[3] = {"Sat.:Ca", "Sat.:Alk", "Sat.:Mg"};
    if (section >= ColSatCa && section <= ColSatMg) return QString::fromLatin1(sat[section - ColSatCa]);
    return QString();
}
