#pragma once
// The measurement grid as a table model over the current tank's records: row 0 the labels (the
// long names as tooltips), row 1 the units, one row per record that is not deleted from row 2,
// newest first or oldest first; 73 columns (0 the local date, 1..64 the values by the
// definitions' grid columns, 69 the note, 70 the record index, 71 its identifier, 72 empty).
// Cell texts are made when a view or an export asks for them; nothing holds one item per cell.
//
// The filter model on top keeps the two header rows and the data rows whose cells 0..69 (the date,
// the values and the note) contain the filter text, without regard to case. The layout of the four views is a function of plain
// inputs.
#include <QAbstractTableModel>
#include <optional>
#include <QString>
#include <array>
#include <vector>

#include "core/Units.h"
#include "journal/WaterParams.h"

struct AppState;
struct TMeasurementRec;

// What the painting reads besides the records.
struct TWPGridInputs {
    TUnitChoice Units;
    double RelDensTemp = 25.0; // the reference temperature of relative-density readings, °C
    double Pressure = 1.0;     // the pressure every conductivity conversion passes, dbar
    bool NewestFirst = true;
};

// The kind of a cell's text, which the view turns into a colour.
enum class TWPTextKind { Normal, Grey, Highlight };
enum TWPGridRole {
    WPTextKindRole = Qt::UserRole + 1, // TWPTextKind as int
    WPCommentRole,                      // the cell's comment (also its tooltip)
    WPCommentIsGreyRole,                // the comment is drawn in the grey-text colour
};

constexpr int kWPHeaderRows = 2;

// A stored value as the grid and the charts show it: alkalinity in the alkalinity unit (meq/l
// and ppm rounded to one decimal, halves away from zero), temperature in °F and evaporated water
// in gallons in the US system, unit kind 2 in µg/l.
double WPDisplayValue(int slot, double stored, const TUnitChoice& units);
// The salinity in psu that the grid shows and the chart plots for a measured salinity: the psu
// read, or the psu computed from a density, relative density or conductivity by the last
// painting of the grid; none where that computation failed (its marker, a value of 0 or below).
std::optional<double> ShownSalinityPsu(const TMeasurementRec& r);

class TWPGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TWPGridModel(QObject* parent = nullptr);

    // Refills the grid from the records (the display salinity of each record shown is written
    // into its SalinityPsu, which the charts plot).
    void PaintWPChart(AppState& state, const TWPGridInputs& inputs);
    // Row 0 in the current language, row 1 in the given units.
    void PaintWPGridHeader();
    void UpdateWPGridUnits(const TUnitChoice& units);

    int ShownMeasurementCount() const { return static_cast<int>(rows_.size()); }
    bool newestFirst() const { return inputs_.NewestFirst; }
    const TWPGridInputs& inputs() const { return inputs_; }

    // Grid rows are counted as the grid shows them: 0 and 1 the header rows, data from 2.
    int recordIndexOfRow(int row) const;
    QString idOfRow(int row) const;
    int rowOfId(const QString& id) const; // -1 when no data row shows it
    QString cellText(int row, int column) const;
    QString cellComment(int row, int column) const;
    bool commentIsGrey(int row, int column) const;
    // A value cell as the number it shows, with the decimals it is shown with.
    struct TNumberCell {
        bool isNumber = false;
        double value = 0;
        int decimals = 0;
        // Measured, but the value is no number to show (NaN, or infinite once in its display
        // unit): the cell stays empty.
        bool noValue = false;
    };
    TNumberCell cellNumber(int row, int column) const;
    // Some data row holds a value other than "-" or empty in the column.
    bool columnHasData(int column) const;
    // The cells 0..69 of a data row, upper-cased, each followed by a separator no text holds.
    const QString& rowFilterText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row {
        int record = 0;
        int salinityCommentRow = 0; // the text row of the computed salinity's comment, or 0
    };
    const TMeasurementRec* recordOfRow(int row) const;
    QString valueText(const TMeasurementRec& r, const Row& row, int column) const;
    TNumberCell valueNumber(const TMeasurementRec& r, int column) const;
    // Row 1 from the units: the alkalinity column by the alkalinity unit, the others by the system.
    void writeUnitRow(const TUnitChoice& units);

    const AppState* state_ = nullptr;
    TWPGridInputs inputs_;
    std::vector<Row> rows_;
    std::array<bool, WPGridColumnCount> hasData_{};
    std::array<QString, WPGridColumnCount> labels_, units_, longNames_;
    mutable std::vector<QString> filterTexts_;
};

// The filter of the grid's text edit over the data rows; the header rows always pass. A new
// filter text resets the model once, rather than moving thousands of rows one range at a time.
class TWPGridFilterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TWPGridFilterModel(TWPGridModel* grid, QObject* parent = nullptr);
    // The filter text (compared upper-cased) over the date and the parameter columns; empty
    // shows every row.
    void setFilterText(const QString& text);
    const QString& filterText() const { return filter_; }
    // The data rows left visible.
    int FilteredMeasurementCount() const { return rowCount() - kWPHeaderRows; }
    QModelIndex mapToSource(const QModelIndex& index) const;
    QModelIndex mapFromSource(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // While a filter is set, the texts of the searched columns 0..68 of the data rows are
    // highlighted.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refilter();
    TWPGridModel* grid_;
    QString filter_;
    QString otherSeparators_;  // the filter with its decimal separators swapped
    std::vector<int> rows_;    // the grid rows shown, in order
    std::vector<int> shownAt_; // per grid row its row here, or -1
};

// The column widths of the grid's views (view = item of the view list: 0 typical values,
// 1 all parameters, 2 key values, 3 notes only).
struct TWPGridLayoutInput {
    int view = 0;
    int scalePercent = 100;     // the display scale (pixels per inch x 100 / 96)
    int salinityInputFormat = 0; // 0 psu, 1 density, 2 conductivity, 3 relative density
    bool hideEmpty = false;
    int clientWidth = 0;        // the grid's client width in pixels
    std::array<bool, WPGridColumnCount> hasData{};
};
std::array<int, WPGridColumnCount> WPGridColumnWidths(const TWPGridLayoutInput& in);

// The fonts and row heights of the grid by the window's pixels per inch.
struct TWPGridFonts {
    int unitRowPoints, otherPoints, unitRowHeight, otherHeight;
};
TWPGridFonts WPGridFonts(int pixelsPerInch);
