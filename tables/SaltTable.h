#pragma once
// The sea-salt products: 103 built-in rows (row 0 a theoretical sea salt), read-only once
// filled, and beside them up to five of the user's own mixtures, which the lists show as rows
// 103..107. The columns without a suffix are our own data (the
// recommended basis); those ending in _M hold what the manufacturer states. Ca, alkalinity and Mg
// are those of salt water made from the product at 34.8 psu. 0 in a value column: no value.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

struct TSaltRec {
    QString name;               // the key by which the salt list finds the row
    int32_t SaltType = 0;       // 0 dry mix dosed by SalFact, 1 two-component liquid concentrate
    QString Comment;
    bool MySalt = false;        // one of the user's own mixtures
    bool OutdatedSaltmix = false;
    int DataSrcRow = 0;         // built-in rows: the text row of the data source, 0 the persons' text
    double Ca = 0;              // mg/l
    double Ca_M = 0;
    double dKH = 0;
    double dKH_M = 0;
    double MG = 0;              // mg/l
    double Mg_M = 0;
    double SalFact = 0;         // psu given by 1 g of the mix per litre of water
    double SalFact_M = 0;
    double BulkDensity = 0;     // g per litre of dry mix; counts only above 100
    double BulkDensity_M = 0;
    QString Comp1_Txt;
    QString Comp2_Txt;
    double Comp1_ml_per_ppt_1L = 0;   // ml of component 1 per psu per litre of water
    double Comp1_ml_per_ppt_1L_M = 0;
    double Comp2_ml_per_ppt_1L = 0;
    double Comp2_ml_per_ppt_1L_M = 0;
    double Comp1_density = 0;         // g/ml
    double Comp1_density_M = 0;
    double Comp2_density = 0;
    double Comp2_density_M = 0;

    // Where the own values come from, in the current language.
    QString DataSrc() const;
};

constexpr int kSaltTableSize = 108;
constexpr int kBuiltInSaltCount = 103;  // rows 0..102
constexpr int kFirstOwnSaltRow = 103;   // rows 103..107: copies of the user's own mixtures
constexpr int kMaxOwnSalts = 5;
constexpr int kConcentrateSaltRow = 78;
constexpr double kSaltReferencePsu = 34.8;

// The built-in rows 0..102, read-only once FillSaltTable has run.
extern const std::array<TSaltRec, kBuiltInSaltCount>& SaltTable;

// Writes the built-in rows 0..102 from the data file, once at start.
void FillSaltTable();

// The fixed data-source text of rows 4 and 53, and the text row of every own mixture's source.
extern const char* const kSaltPersonsDataSrc;
constexpr int kOwnSaltSourceTextRow = 542;

// The user's own mixtures that the lists offer after the built-in rows (at most five).
using TOwnSalts = std::span<const TSaltRec>;
// Row 0..102 of the table or own mixture row - 103; row 0 for a row that does not exist.
const TSaltRec& SaltRow(int row, TOwnSalts own);
// The name a list shows for a row: row 0's in the current language (text row 159), the others'
// as stored.
QString SaltRowName(int row, TOwnSalts own);

// True when the row carries the manufacturer's values, so that its manufacturer basis may be used.
bool SaltHasManufacturerData(const TSaltRec& salt);
// The bulk density to compute with: the stored one above 100, else 1000 g per litre.
double EffectiveBulkDensity(double bulkDensity);
// How many times more concentrated than sea water a liquid concentrate is (own columns):
// 1000 / (Comp1 + Comp2 ml per psu per litre) / 34.8; 0 for a row without component amounts.
double SaltConcentrateFactor(const TSaltRec& salt);

// The values of a row on one data basis: the own columns, or the manufacturer's (_M) columns.
struct TSaltBasis {
    bool manufacturer = false;     // false also when the manufacturer's basis was refused
    double Ca = 0, dKH = 0, MG = 0; // at 34.8 psu
    double SalFact = 0;
    double BulkDensity = 1000;     // the one to compute with (EffectiveBulkDensity)
    bool BulkDensityKnown = false; // the stored bulk density is above 100
    double Comp1_ml_per_ppt_1L = 0, Comp2_ml_per_ppt_1L = 0;
    double Comp1_density = 0, Comp2_density = 0;
};
// The manufacturer's basis is used only for a row with manufacturer data; otherwise the own
// columns are returned with manufacturer false (the page then says why). A manufacturer's
// component density of 0 (not stated) falls back to the own density, so that a concentrate's
// components are never weighed at 0 g.
TSaltBasis SaltBasisValues(const TSaltRec& salt, bool manufacturerBasis);
// Grams of a dry mix per litre of water for a salinity; 0 for a row without a salt factor (a
// liquid concentrate), which is never divided by.
double SaltGramsPerLitre(const TSaltBasis& basis, double psu);

// The number of rows the salt list shows: 103 built-in plus the own mixtures (at most five).
int SaltListRowCount(TOwnSalts own);
// The entries of the salt list: the names of the built-in rows and the own mixtures, sorted as
// the list shows them (case-insensitively, then by case), so an entry's position is no row number.
QStringList SaltListEntries(TOwnSalts own);
// The row of a list entry: the first row whose name equals the text exactly; 0 when none does.
int ExtractSaltNr(const QString& entryText, TOwnSalts own);
// The list entry of a row: the first entry whose text equals the row's name; 0 when none does or
// the row is not in the list.
int SaltNr2ItemIndex(const QStringList& entries, int row, TOwnSalts own);
