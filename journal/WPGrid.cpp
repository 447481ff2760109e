/*
 * Turns the tank's measurement records into a table whose cell texts are made on request, filters
 * its rows, and works out column widths, fonts and row heights. PaintWPChart notes which records
 * are shown and in which order, as indexes into the record list, and writes the computed salinity
 * back into the records; cell calls then read the records through the kept state pointer. After
 * the record list changes, it has to run again before rows are read. The filter model holds its
 * own row maps, rebuilt at each reset of the grid, and matches against the upper-cased row texts
 * the grid caches.
 */
#include "journal/WPGrid.h"

#include <cmath>

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "core/Seawater.h"
#include "i18n/TextTable.h"
#include "journal/IcpLabs.h"
#include "journal/Measurements.h"

namespace {
// Row numbers handed to UiText. The three salinity rows also mark a grid row whose psu was
// computed; 0 in their place means it was read directly.
constexpr int kRowDate = 62;
constexpr int kRowNote = 106;
constexpr int kRowIcpImported = 1971;
constexpr int kRowFromDensity = 912;
constexpr int kRowFromRelDensity = 1962;
constexpr int kRowFromConductivity = 1963;
// Ends each cell in a row's filter text, so that a filter does not match across two cells:
// neighbours "12" and "34" are not found by "23".
const QChar kFilterSeparator(0x1F);

// The column of the reading of each salinity tool state (0 psu: the salinity column itself), and
// the decimals the reading is shown with there.
int readingColumn(int toolState) {
    switch (toolState) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    default: return 1;
    }
}
int readingDecimals(int toolState) {
    switch (toolState) {
    case 1: return 5;
    case 2: return 4;
    case 3: return 2;
    default: return 2;
    }
}
// Halves away from zero, to one decimal.
// A value too large to hold a decimal is its own rounding (and ten times it may not be a number).
double roundOneDecimalAway(double v) {
    // 2.25 becomes 22.5, then 23, then 2.3; -2.25 becomes -2.3.
    const double tenfold = v * 10.0;
    return std::isfinite(tenfold) ? std::round(tenfold) / 10.0 : v;
}

// Includes the columns of the salinity readings; the date (0) and the note (69) stay outside.
bool isValueColumn(int column) { return column >= 1 && column <= 68; }
} // namespace

// The cases are slots of the definitions, not grid columns. The decimals are applied later, when
// the value is formatted.
double WPDisplayValue(int slot, double v, const TUnitChoice& u) {
    switch (slot) {
    case 6:
        if (u.Alkalinity == 2) return roundOneDecimalAway(dKH2Alkalinity(v));
        if (u.Alkalinity == 3) return roundOneDecimalAway(dKH2AlkPPM(v));
        return v;
    case 13: return u.System == 2 ? Celsius2Fahrenheit(v) : v;
    case 42: return u.System == 2 ? Liter2Gal(v) : v; // the unit row names gallons
    default: return v * WPDisplayFactor(slot);
    }
}

std::optional<double> ShownSalinityPsu(const TMeasurementRec& r) {
    const double psu = r.SalinityToolState == 0 ? r.RawSalinity : r.SalinityPsu;
    // Written as a negated comparison so that NaN counts as a failed conversion too. A reading
    // taken in psu skips the test, so a measured 0 is still shown.
    if (r.SalinityToolState != 0 && !(psu > 0)) return std::nullopt;
    return psu;
}

// Fills both header rows at once, so the model already has two complete rows before the first
// painting, with the units of a default TUnitChoice.
TWPGridModel::TWPGridModel(QObject* parent) : QAbstractTableModel(parent) {
    PaintWPGridHeader();
    UpdateWPGridUnits({});
}

void TWPGridModel::PaintWPChart(AppState& state, const TWPGridInputs& inputs) {
    beginResetModel();
    // The pointer is kept for later cell calls, so the state must stay alive as long as the model
    // is read.
    state_ = &state;
    // The unit row names the units the values are shown in, whenever the units were chosen.
    if (inputs.Units.System != inputs_.Units.System || inputs.Units.Alkalinity != inputs_.Units.Alkalinity) writeUnitRow(inputs.Units);
    // Taken over only after the comparison above, which needs the units of the previous painting.
    inputs_ = inputs;
    rows_.clear();
    // rowFilterText renews its cache only when the sizes differ; without this, a repaint with an
    // equal number of rows would keep the old texts.
    filterTexts_.clear();
    hasData_.fill(false);
    auto& list = state.LocalMeasurements;
    const int n = list.count();
    rows_.reserve(static_cast<size_t>(n));
    const auto& defs = WPDefs();
    for (int k = 0; k < n; ++k) {
        // Records are counted from 1 and taken to stand oldest first: with n = 3, newest first
        // visits 3, 2, 1, otherwise 1, 2, 3.
        const int i = inputs.NewestFirst ? n - k : k + 1;
        TMeasurementRec& r = list[i];
        // Skipped before the flags are set, so a deleted record does not make its columns count as
        // holding data.
        if (r.LocallyDeleted) continue;
        Row row{i, 0};
        if (r.Measured[12]) {
            const double reading = RawSalinityReading(r);
            const double temp = r.Values[13];
            double psu = reading;
            switch (r.SalinityToolState) {
            case 1:
                psu = Density2Salinity(temp, reading);
                row.salinityCommentRow = kRowFromDensity;
                break;
            case 2:
                // A relative density times the density of water at the reference temperature gives
                // the density that the conversion expects.
                psu = Density2Salinity(temp, DensityH2O(inputs.RelDensTemp) * reading);
                row.salinityCommentRow = kRowFromRelDensity;
                break;
            case 3:
                psu = Cond2Salinity(reading, temp, inputs.Pressure);
                row.salinityCommentRow = kRowFromConductivity;
                break;
            default: break;
            }
            // Zero, negative and NaN results are all stored as 0, the marker that ShownSalinityPsu
            // turns into "no value".
            r.SalinityPsu = psu > 0 ? psu : 0;
            hasData_[1] = true;
            hasData_[static_cast<size_t>(readingColumn(r.SalinityToolState))] = true;
        }
        // Slot 12 was handled above, because it can fill two columns: the psu and the form it was
        // read in.
        for (int s = 1; s <= WPValueSlots; ++s)
            if (s != 12 && r.Measured[s] && defs[s].GridColumn > 0) hasData_[static_cast<size_t>(defs[s].GridColumn)] = true;
        if (!r.comment.isEmpty()) hasData_[WPGridNoteColumn] = true;
        rows_.push_back(row);
    }
    endResetModel();
}

// Starts from empty texts, so columns without a definition stay blank and nothing of a former
// language remains.
void TWPGridModel::PaintWPGridHeader() {
    labels_.fill({});
    longNames_.fill({});
    labels_[0] = UiText(kRowDate);
    labels_[WPGridNoteColumn] = UiText(kRowNote);
    const auto& defs = WPDefs();
    for (int s = 1; s <= WPSlotCount; ++s) {
        const int c = defs[s].GridColumn;
        if (c <= 0 || IsPlaceholderSlot(s)) continue;
        labels_[static_cast<size_t>(c)] = WPDefTexts()[s].Label;
        longNames_[static_cast<size_t>(c)] = UiText(defs[s].TextRow);
    }
    Q_EMIT dataChanged(index(0, 0), index(0, WPGridColumnCount - 1));
}

void TWPGridModel::UpdateWPGridUnits(const TUnitChoice& units) {
    // Stored as well as written out: valueNumber converts with these units, and the next
    // PaintWPChart compares against them.
    inputs_.Units = units;
    writeUnitRow(units);
    Q_EMIT dataChanged(index(1, 0), index(1, WPGridColumnCount - 1));
}

// Sends no signal itself: PaintWPChart calls it inside a reset, and UpdateWPGridUnits reports row
// 1 afterwards.
void TWPGridModel::writeUnitRow(const TUnitChoice& units) {
    units_.fill({});
    const auto& defs = WPDefs();
    for (int s = 1; s <= WPSlotCount; ++s) {
        const int c = defs[s].GridColumn;
        if (c <= 0 || IsPlaceholderSlot(s)) continue;
        units_[static_cast<size_t>(c)] = QLatin1Char('[') + WPUnitText(s, units) + QLatin1Char(']');
    }
}

// Null for the header rows, before the first painting, and when the noted index lies outside the
// present list. Callers answer null with an empty cell.
const TMeasurementRec* TWPGridModel::recordOfRow(int row) const {
    const int k = row - kWPHeaderRows;
    if (!state_ || k < 0 || k >= static_cast<int>(rows_.size())) return nullptr;
    const int i = rows_[static_cast<size_t>(k)].record;
    return i >= 1 && i <= state_->LocalMeasurements.count() ? &state_->LocalMeasurements[i] : nullptr;
}

int TWPGridModel::recordIndexOfRow(int row) const {
    const int k = row - kWPHeaderRows;
    return k >= 0 && k < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(k)].record : -1;
}

QString TWPGridModel::idOfRow(int row) const {
    const TMeasurementRec* r = recordOfRow(row);
    return r ? r->ID : QString();
}

int TWPGridModel::rowOfId(const QString& id) const {
    // An empty identifier is refused first, since it would otherwise match a record that has none.
    if (id.isEmpty() || !state_) return -1;
    for (size_t k = 0; k < rows_.size(); ++k)
        if (state_->LocalMeasurements[rows_[k].record].ID == id) return static_cast<int>(k) + kWPHeaderRows;
    return -1;
}

namespace {
// A shown value: a non-finite one is no number.
TWPGridModel::TNumberCell shownNumber(double value, int decimals) {
    // The last flag sets a measured but unshowable value apart from an unmeasured one: the first
    // leaves the cell empty, the second shows "-".
    if (!std::isfinite(value)) return {false, 0, 0, true};
    return {true, value, decimals};
}
} // namespace

// The common source of the shown text and the exported number, so both agree on value, unit and
// decimals. A default cell means there is nothing to show; noValue means measured but not finite.
TWPGridModel::TNumberCell TWPGridModel::valueNumber(const TMeasurementRec& r, int column) const {
    const int slot = SlotOfGridColumn(column);
    if (slot == 0) return {};
    // The psu column and the columns of the other salinity forms all depend on the one measured
    // flag of slot 12.
    if (slot == 12 || slot >= 66) {
        if (!r.Measured[12]) return {};
        const int reading = readingColumn(r.SalinityToolState);
        if (slot == 12) {
            const std::optional<double> psu = ShownSalinityPsu(r);
            if (!psu) return {}; // the conversion failed
            return shownNumber(*psu, WPDefs()[12].Decimals);
        }
        // Only the form the reading was taken in shows it. With tool state 2 that is column 3 with
        // 4 decimals; with state 0 it is the psu column, so none of these columns has a number.
        if (column != reading) return {};
        return shownNumber(RawSalinityReading(r), readingDecimals(r.SalinityToolState));
    }
    if (!r.Measured[slot]) return {};
    return shownNumber(WPDisplayValue(slot, r.Values[slot], inputs_.Units), WPDefs()[slot].Decimals);
}

QString TWPGridModel::valueText(const TMeasurementRec& r, const Row& row, int column) const {
    const TNumberCell n = valueNumber(r, column);
    if (n.isNumber) return FormatRealFixed(n.value, n.decimals);
    if (n.noValue) return {};
    const int slot = SlotOfGridColumn(column);
    if (slot == 0) return {};
    // Reached only when a measured reading could not be converted, as a successful one has
    // returned its number above. "---" thus differs from the "-" of an unmeasured value.
    if (slot == 12 && r.Measured[12] && row.salinityCommentRow != 0) return QStringLiteral("---");
    return QStringLiteral("-");
}

// Headers, date and note come back as a default cell, which tells the caller to use cellText
// instead.
TWPGridModel::TNumberCell TWPGridModel::cellNumber(int row, int column) const {
    const TMeasurementRec* r = recordOfRow(row);
    return r && isValueColumn(column) ? valueNumber(*r, column) : TNumberCell{};
}

QString TWPGridModel::cellText(int row, int column) const {
    if (column < 0 || column >= WPGridColumnCount) return {};
    if (row == 0) return labels_[static_cast<size_t>(column)];
    if (row == 1) return units_[static_cast<size_t>(column)];
    const TMeasurementRec* r = recordOfRow(row);
    if (!r) return {};
    if (column == 0) {
        // Records hold UTC. As the filter searches this same text, it matches the local date and
        // time.
        const TDateTime local = UTCToLocalTime(r->date);
        return FormatTDateTime(QStringLiteral("DD/MM/YYYY"), local, DisplayFormatSettings()) + QStringLiteral("   ") +
               FormatTDateTime(QStringLiteral("hh:nn:ss"), local, DisplayFormatSettings());
    }
    if (isValueColumn(column)) return valueText(*r, rows_[static_cast<size_t>(row - kWPHeaderRows)], column);
    switch (column) {
    case WPGridNoteColumn: return r->comment;
    case WPGridIndexColumn: return QString::number(recordIndexOfRow(row));
    case WPGridIdColumn: return r->ID;
    default: return {};
    }
}

// The unit row has no comment: row 1 is no data row, so recordOfRow gives null for it.
QString TWPGridModel::cellComment(int row, int column) const {
    if (row == 0) return column >= 0 && column < WPGridColumnCount ? longNames_[static_cast<size_t>(column)] : QString();
    const TMeasurementRec* r = recordOfRow(row);
    if (!r) return {};
    if (column == 0 && r->ICPVendor > 0 && !r->ICPAnalysisID.isEmpty())
        return UiText(kRowIcpImported) + QLatin1Char(' ') + IcpLabDisplayName(r->ICPVendor) + QStringLiteral(" #") + r->ICPAnalysisID;
    if (column == 1 && r->Measured[12]) {
        const int commentRow = rows_[static_cast<size_t>(row - kWPHeaderRows)].salinityCommentRow;
        return commentRow ? UiText(commentRow) : QString();
    }
    if (column == WPGridNoteColumn) return r->comment;
    return {};
}

bool TWPGridModel::commentIsGrey(int row, int column) const {
    // The note column and the long names in row 0 have comments too, but not grey ones.
    return row >= kWPHeaderRows && (column == 0 || column == 1) && !cellComment(row, column).isEmpty();
}

// Answers for the last painting. The date column is never marked, so it reads false even when rows
// exist.
bool TWPGridModel::columnHasData(int column) const {
    return column >= 0 && column < WPGridColumnCount && hasData_[static_cast<size_t>(column)];
}

const QString& TWPGridModel::rowFilterText(int row) const {
    static const QString none;
    const int k = row - kWPHeaderRows;
    if (k < 0 || k >= static_cast<int>(rows_.size())) return none;
    // Sized on first use after a painting, and each text is then made only when its row is first
    // searched. The returned reference holds until the next painting.
    if (filterTexts_.size() != rows_.size()) filterTexts_.assign(rows_.size(), QString());
    QString& text = filterTexts_[static_cast<size_t>(k)];
    // Empty can only mean not yet made: a finished text holds at least its 69 separators.
    if (text.isEmpty()) {
        // The date and the 68 parameter columns; the notes are not searched.
        for (int c = 0; c < WPGridNoteColumn; ++c) {
            text += cellText(row, c).toUpper();
            text += kFilterSeparator;
        }
    }
    return text;
}

int TWPGridModel::rowCount(const QModelIndex& parent) const {
    // A table has no children, so a valid parent has no rows; the same goes for columns.
    return parent.isValid() ? 0 : kWPHeaderRows + static_cast<int>(rows_.size());
}

int TWPGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : WPGridColumnCount; }

QVariant TWPGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole: return cellText(row, column);
    case Qt::ToolTipRole:
    case WPCommentRole: {
        const QString c = cellComment(row, column);
        // An invalid QVariant rather than an empty string tells the view that there is no tooltip.
        return c.isEmpty() ? QVariant() : QVariant(c);
    }
    case WPCommentIsGreyRole: return commentIsGrey(row, column);
    case WPTextKindRole: return static_cast<int>(row == 1 ? TWPTextKind::Grey : TWPTextKind::Normal);
    case Qt::TextAlignmentRole:
        if (row == 0) return static_cast<int>((column == WPGridNoteColumn ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        if (row == 1) return static_cast<int>(Qt::AlignHCenter | Qt::AlignVCenter);
        return static_cast<int>((isValueColumn(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default: return {};
    }
}

// --- The filter -------------------------------------------------------------------------------

TWPGridFilterModel::TWPGridFilterModel(TWPGridModel* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    // The reset here spans the grid's own, and the maps are rebuilt before it ends, so views do
    // not read rows through outdated maps.
    connect(grid, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        refilter();
        endResetModel();
    });
    // Only the header rows change in place; they stand at the same rows here.
    connect(grid, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        // Header rows need no mapping. For a range ending in the data rows, everything shown is
        // reported instead of being mapped row by row.
        if (to.row() < kWPHeaderRows) Q_EMIT dataChanged(index(from.row(), from.column()), index(to.row(), to.column()));
        else if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    refilter();
}

// Builds both directions of the row mapping; outside the constructor it must run within a model
// reset. If only row 3 of the rows 0 to 4 matches, rows_ is 0, 1, 3 and shownAt_ is 0, 1, -1, 2,
// -1.
void TWPGridFilterModel::refilter() {
    const int n = grid_->rowCount();
    rows_.clear();
    rows_.reserve(static_cast<size_t>(n));
    shownAt_.assign(static_cast<size_t>(n), -1);
    for (int r = 0; r < n; ++r) {
        if (r >= kWPHeaderRows && !filter_.isEmpty()) {
            const QString& text = grid_->rowFilterText(r);
            // The second search is skipped when swapping the separators changed nothing.
            if (!text.contains(filter_) && (otherSeparators_ == filter_ || !text.contains(otherSeparators_))) continue;
        }
        shownAt_[static_cast<size_t>(r)] = static_cast<int>(rows_.size());
        rows_.push_back(r);
    }
}

void TWPGridFilterModel::setFilterText(const QString& text) {
    const QString upper = text.toUpper();
    // Compared after upper-casing, so a change of case alone causes no reset.
    if (upper == filter_) return;
    beginResetModel();
    filter_ = upper;
    // A number may be typed with either decimal separator: "52.8" also finds a cell that reads
    // "52,8", and the other way round. Only a point or comma next to a digit is a separator.
    otherSeparators_ = upper;
    // "52.8" becomes "52,8" and ".5" becomes ",5", while "a.b" stays. All separators are swapped
    // together, so a row matches the filter as typed or fully swapped, not a mixture.
    for (qsizetype i = 0; i < otherSeparators_.size(); ++i) {
        const QChar c = otherSeparators_.at(i);
        if (c != QLatin1Char('.') && c != QLatin1Char(',')) continue;
        const bool digitBefore = i > 0 && otherSeparators_.at(i - 1).isDigit();
        const bool digitAfter = i + 1 < otherSeparators_.size() && otherSeparators_.at(i + 1).isDigit();
        if (digitBefore || digitAfter) otherSeparators_[i] = c == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    }
    refilter();
    endResetModel();
}

QModelIndex TWPGridFilterModel::mapToSource(const QModelIndex& i) const {
    if (!i.isValid() || i.row() >= static_cast<int>(rows_.size())) return {};
    return grid_->index(rows_[static_cast<size_t>(i.row())], i.column());
}

QModelIndex TWPGridFilterModel::mapFromSource(const QModelIndex& i) const {
    // This tests against the grid's row count, as shownAt_ has an entry for each grid row, hidden
    // ones included.
    if (!i.isValid() || i.row() >= static_cast<int>(shownAt_.size())) return {};
    const int r = shownAt_[static_cast<size_t>(i.row())];
    return r < 0 ? QModelIndex() : index(r, i.column());
}

int TWPGridFilterModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
int TWPGridFilterModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : WPGridColumnCount; }

QVariant TWPGridFilterModel::data(const QModelIndex& index, int role) const {
    // Rows that remain under a filter have matched somewhere, so all their searched cells are
    // highlighted, not just the one holding the text. Other roles pass through to the grid.
    if (role == WPTextKindRole && !filter_.isEmpty() && index.row() >= kWPHeaderRows && index.column() < WPGridNoteColumn)
        return static_cast<int>(TWPTextKind::Highlight);
    return mapToSource(index).data(role);
}

// --- Layout -----------------------------------------------------------------------------------

std::array<int, WPGridColumnCount> WPGridColumnWidths(const TWPGridLayoutInput& in) {
    std::array<int, WPGridColumnCount> w{};
    const auto& defs = WPDefs();
    const auto widthOf = [&](int slot) { w[static_cast<size_t>(defs[slot].GridColumn)] = defs[slot].ColWidth; };
    w[0] = 130;
    w[WPGridNoteColumn] = 300;
    switch (in.view) {
    case 1:
        for (int s = 1; s <= WPSlotCount; ++s)
            if (!IsPlaceholderSlot(s) && defs[s].GridColumn > 0) widthOf(s);
        break;
    case 0:
    case 2:
        // Salinity leads the typical and the key values, then its other forms.
        for (int s : {12, 66, 67, 68, 13, 8, 2, 5, 4, 6, 3}) widthOf(s);
        if (in.view == 0)
            for (int s : {11, 14, 15}) widthOf(s);
        break;
    // View 3 ends up here and keeps only the date and the note.
    default: break;
    }
    // At 125 percent the date's 130 gives 162.5, which becomes 162 as nearbyint by default rounds
    // halves to even; the note's 300 gives 375.
    for (int& c : w) c = static_cast<int>(std::nearbyint(c * in.scalePercent / 100.0));
    // The other forms of the salinity reading only where a record holds one, or where it is the
    // form readings are entered in (unless empty columns are hidden).
    const std::pair<int, int> forms[] = {{2, 1}, {3, 3}, {4, 2}};
    for (const auto& [column, format] : forms)
        if (!in.hasData[static_cast<size_t>(column)] && (in.salinityInputFormat != format || in.hideEmpty)) w[static_cast<size_t>(column)] = 0;
    // Covers the psu column as well; the date and the note stay visible even when empty.
    if (in.hideEmpty)
        for (int c = 1; c <= 68; ++c)
            if (!in.hasData[static_cast<size_t>(c)]) w[static_cast<size_t>(c)] = 0;
    // The record index, the identifier and the empty last column serve lookups, not display, so
    // they are hidden in every view.
    for (int c = WPGridIndexColumn; c < WPGridColumnCount; ++c) w[static_cast<size_t>(c)] = 0;
    if (in.view == 2 || in.view == 3) {
        int used = 0;
        for (int c = 0; c <= 68; ++c) used += w[static_cast<size_t>(c)];
        // With a client width of 1000 and only the date's 130 in use, the note gets 870. With 200
        // only 70 would remain, so it gets the minimum of 100, itself scaled.
        w[WPGridNoteColumn] = std::max(in.clientWidth - used, static_cast<int>(std::nearbyint(100 * in.scalePercent / 100.0)));
    }
    return w;
}

// The values follow the order of TWPGridFonts: unit row points, other points, unit row height,
// other height. 96 falls in the first step and 120 still in the second; above that only the unit
// row's font grows, from 9 to 10 points.
TWPGridFonts WPGridFonts(int ppi) {
    if (ppi < 97) return {8, 10, 21, 24};
    if (ppi <= 120) return {9, 11, 24, 28};
    return {10, 11, 24, 28};
}
