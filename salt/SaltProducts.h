#pragma once
// The chosen sea-salt product and the user's own salt mixtures: the choice and what follows from
// it, the data basis with its value labels, the cells and the filter of the product list, and
// adding, changing and deleting own salts. The built-in rows and the name lookups are those of
// tables/SaltTable.h; the own salts live in the settings model, their one copy.
#include <QString>
#include <QStringList>

#include "core/Units.h"
#include "tables/SaltTable.h"

struct TSettingsModel;

// The salt list's item after a refill: item 0 for a remembered index below 0, the last item for
// one past the end, the remembered item otherwise (-1 for an empty list).
int RefillItemIndex(int remembered, int count);

// --- The choice -------------------------------------------------------------------------------
struct TSaltChoice {
    int CurrentSaltNr = -1;  // the row in use; -1 until a choice is made
    int CurrentSaltType = 0; // 0 dry salt mix, 1 two-component concentrate
    bool SaltManufacturerDataAvailable = false;
    bool SaltBulkDensityKnown = false; // of the chosen basis
};
// Makes row the choice: its type, and whether it has the manufacturer's data (a type other than 0
// and 1 leaves that as it was).
void ChooseSaltRow(TSaltChoice& choice, int row, const TSaltRec& salt);

// The amount of a product per volume of water for a salinity, by the product list's rules: the
// number (psu / salt factor in g per litre, or in ounces per gallon) for a factor above 0, "N/A"
// for no factor (0), "Concentrate" for the concentrate marker (-1), nothing for any other value.
struct TSaltAmountText {
    QString text;
    bool number = false; // text is a number, to which the caller adds its unit
};
TSaltAmountText SaltAmountText(double psu, double salFact, bool ouncesPerGallon, int decimals = 1);
// "Requires: 40.0 [g/L]" (US units: ounces per gallon) for the target salinity; the amount
// follows the rules above.
QString RequiresText(double targetPsu, const TSaltRec& salt, int unitSystem);

// --- The data basis ---------------------------------------------------------------------------
// What the data basis shows for the chosen row: item 0 our own data, item 1 the manufacturer's.
struct TSaltBasisDisplay {
    int itemIndex = 0;       // the basis after the click (item 1 falls back to 0 without manufacturer data)
    bool refused = false;    // item 1 was chosen for a row without manufacturer data: say why
    int hintRow = 0;         // the group's hint
    bool painted = false;    // the labels below are set (not for an item that is neither)
    bool bulkDensityKnown = false; // set only when painted
    QString header348, values348, headerTarget, valuesTarget;
};
TSaltBasisDisplay SaltBasisDisplay(const TSaltRec& salt, bool manufacturerDataAvailable, int itemIndex, double targetPsu,
                                   const TUnitChoice& units);

// The salt box's line on a concentrate, or the dry mix's line.
QString SaltKindText(const TSaltRec& salt);
// The product's name as the salt box shows it: its first "-" becomes a line break.
QString SaltBoxName(const QString& name);

// --- The product list ---------------------------------------------------------------------------
enum TSaltListColumn : int {
    ColNumber = 0, ColName, ColAmount, ColCa, ColAlk, ColMg, ColNote, ColPlace, ColRow, ColCurrent, SaltListColumns
};
constexpr const char* kCurrentSaltMark = "IsAnActualSalt";
// The header texts of the ten columns.
QStringList SaltListHeaders(const TUnitChoice& units);
// The cells of the list's row for a row of the table at place (1-based).
QStringList SaltListCells(int place, int row, TOwnSalts own, const TUnitChoice& units);
// Whether a row of cells stays visible with the filter (compared in upper case with the name)
// and the outdated products hidden or not.
bool SaltListRowShown(const QStringList& cells, const QString& filter, bool hideOutdated);
// The first visible row for a selected row: the selected row less half the visible rows, but not
// past the last data row nor before the first.
int SaltListTopRow(int selectedRow, int visibleRows, int lastRow);

// --- Own salts --------------------------------------------------------------------------------
// The values of the own-salt editor.
struct TOwnSaltFields {
    QString name;
    double Ca = 400, dKH = 7.0, MG = 1300, SalFact = 0.869;
};
// 0 when it was stored; else the text row that says why not (541 no name, 543 the name of an own
// salt, 1429 five own salts already).
int AddOwnSalt(TSettingsModel& m, const TOwnSaltFields& f);
// Changes own salt place (0-based): 0, or 541 for an empty name (no name comparison).
int ChangeOwnSalt(TSettingsModel& m, int place, const TOwnSaltFields& f);
// Deletes own salt place: the ones behind it move forward and the name of the place left is
// emptied. The place to select afterwards, -1 when none remains (or nothing was deleted).
int DeleteOwnSalt(TSettingsModel& m, int place);
// The names in the own-salt list.
QStringList OwnSaltNames(const TSettingsModel& m);

// The salt factor's line of the own-salt editor: the grams per litre of fresh water (ounces per
// gallon in US units) for 34.8 psu, and whether the factor is unusually high.
QString OwnSaltFactorText(double factor, int unitSystem);
bool OwnSaltFactorWarning(double factor);

// --- The salt list ------------------------------------------------------------------------------
// The hidden salt list through which the product is chosen and stored: the names of rows 0..102
// and of the own salts, sorted (row 0 first by its leading blank), addressed by name. Setting its
// item index in code chooses nothing; the choice is made by whoever applies it.
class TSaltList {
public:
    const QStringList& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    int ItemIndex() const { return itemIndex_; }
    void setItemIndex(int index) { itemIndex_ = index >= 0 && index < count() ? index : -1; }
    QString itemText(int item) const { return item >= 0 && item < count() ? entries_[item] : QString(); }
    // Fills the list again for the current language and own salts, keeping the item index
    // within the list (RefillItemIndex).
    void Refill(TOwnSalts own);
    // The row of list item `item` (0 when it names none); the item of row `row` (0 when none).
    int ExtractSaltNr(int item, TOwnSalts own) const { return ::ExtractSaltNr(itemText(item), own); }
    int SaltNr2ItemIndex(int row, TOwnSalts own) const { return ::SaltNr2ItemIndex(entries_, row, own); }

private:
    QStringList entries_;
    int itemIndex_ = -1;
};
