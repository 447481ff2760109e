/*
 * Holds the built-in salt products and computes from them, with the user's own mixtures joined on
 * behind as further rows. FillSaltTable must run before anything reads the table. Callers pass the
 * own mixtures in on each call, and SaltRow merges both sources into one row numbering that the
 * name and list functions share. Calculations go from a row through SaltBasisValues, which settles
 * the data basis once, to functions such as SaltGramsPerLitre. The displayed list is sorted, so
 * selections travel between entry and row by name.
 */
#include "tables/SaltTable.h"

#include <algorithm>

#include "i18n/TextTable.h"
#include "tables/TsvFields.h"

extern const TsvTable kTsv_salts;

namespace {
std::array<TSaltRec, kBuiltInSaltCount> builtInSalts; // written by FillSaltTable only
} // namespace

const std::array<TSaltRec, kBuiltInSaltCount>& SaltTable = builtInSalts;

const char* const kSaltPersonsDataSrc = "Measurement by M. Keller and S. Brandt";

namespace {
constexpr int kDataSrcPersons = 0; // DataSrcRow 0: the fixed text of the two persons
} // namespace

void FillSaltTable() {
    const TsvFields f{kTsv_salts};
    const int cName = f.col("name"), cType = f.col("SaltType"), cComment = f.col("Comment"),
              cOutdated = f.col("OutdatedSaltmix"), cCa = f.col("Ca"),
              cCaM = f.col("Ca_M"), cKH = f.col("dKH"), cKHM = f.col("dKH_M"), cMg = f.col("MG"),
              cMgM = f.col("Mg_M"), cSF = f.col("SalFact"), cSFM = f.col("SalFact_M"),
              cBD = f.col("BulkDensity"), cBDM = f.col("BulkDensity_M"), cT1 = f.col("Comp1_Txt"),
              cT2 = f.col("Comp2_Txt"), cA1 = f.col("Comp1_ml_per_ppt_1L"),
              cA1M = f.col("Comp1_ml_per_ppt_1L_M"), cA2 = f.col("Comp2_ml_per_ppt_1L"),
              cA2M = f.col("Comp2_ml_per_ppt_1L_M"), cD1 = f.col("Comp1_density"),
              cD1M = f.col("Comp1_density_M"), cD2 = f.col("Comp2_density"),
              cD2M = f.col("Comp2_density_M"), cSrc = f.col("DataSrcRow");
    const int rows = std::min(kTsv_salts.rows, kBuiltInSaltCount);
    for (int r = 0; r < rows; ++r) {
        TSaltRec& s = builtInSalts[r];
        s.name = f.text(r, cName);
        s.SaltType = f.integer(r, cType);
        s.Comment = f.text(r, cComment);
        s.MySalt = false;
        s.OutdatedSaltmix = f.integer(r, cOutdated) != 0;
        s.Ca = f.real(r, cCa);
        s.Ca_M = f.real(r, cCaM);
        s.dKH = f.real(r, cKH);
        s.dKH_M = f.real(r, cKHM);
        s.MG = f.real(r, cMg);
        s.Mg_M = f.real(r, cMgM);
        s.SalFact = f.real(r, cSF);
        s.SalFact_M = f.real(r, cSFM);
        s.BulkDensity = f.real(r, cBD);
        s.BulkDensity_M = f.real(r, cBDM);
        s.Comp1_Txt = f.text(r, cT1);
        s.Comp2_Txt = f.text(r, cT2);
        s.Comp1_ml_per_ppt_1L = f.real(r, cA1);
        s.Comp1_ml_per_ppt_1L_M = f.real(r, cA1M);
        s.Comp2_ml_per_ppt_1L = f.real(r, cA2);
        s.Comp2_ml_per_ppt_1L_M = f.real(r, cA2M);
        s.Comp1_density = f.real(r, cD1);
        s.Comp1_density_M = f.real(r, cD1M);
        s.Comp2_density = f.real(r, cD2);
        s.Comp2_density_M = f.real(r, cD2M);
        s.DataSrcRow = f.integer(r, cSrc);
    }
}

QString TSaltRec::DataSrc() const {
    if (MySalt) return UiText(kOwnSaltSourceTextRow);
    // Row 0 serves as a marker here, so text row 0 can never be named as a data source.
    return DataSrcRow == kDataSrcPersons ? QString::fromUtf8(kSaltPersonsDataSrc) : UiText(DataSrcRow);
}

const TSaltRec& SaltRow(int row, TOwnSalts own) {
    if (row >= 0 && row < kBuiltInSaltCount) return SaltTable[row];
    const int i = row - kFirstOwnSaltRow;
    // Row 105 is own[2] if at least three mixtures exist. The result refers into the caller's
    // storage for an own row, so it must not outlive the mixtures behind the span.
    return i >= 0 && i < static_cast<int>(own.size()) && i < kMaxOwnSalts ? own[i] : SaltTable[0];
}

QString SaltRowName(int row, TOwnSalts own) { return row == 0 ? UiText(159) : SaltRow(row, own).name; }

bool SaltHasManufacturerData(const TSaltRec& salt) {
    // The test follows the salt type because a concentrate is dosed by component amounts and a dry
    // mix by its salt factor; the other manufacturer columns are not consulted.
    return salt.SaltType == 1 ? salt.Comp1_ml_per_ppt_1L_M > 0 : salt.SalFact_M > 0;
}

double EffectiveBulkDensity(double bulkDensity) { return bulkDensity > 100 ? bulkDensity : 1000.0; }

double SaltConcentrateFactor(const TSaltRec& salt) {
    const double ml = salt.Comp1_ml_per_ppt_1L + salt.Comp2_ml_per_ppt_1L;
    // With 1 ml of each component, 1000 / 2 / 34.8 gives a factor of about 14.4.
    return ml > 0 ? 1000.0 / ml / kSaltReferencePsu : 0.0;
}

TSaltBasis SaltBasisValues(const TSaltRec& salt, bool manufacturerBasis) {
    TSaltBasis b;
    // Settled before any value is copied, so the columns below switch together. Apart from the
    // densities there is no fallback per column: a manufacturer's Ca of 0 stays 0 and does not
    // take the own value.
    b.manufacturer = manufacturerBasis && SaltHasManufacturerData(salt);
    const bool m = b.manufacturer;
    b.Ca = m ? salt.Ca_M : salt.Ca;
    b.dKH = m ? salt.dKH_M : salt.dKH;
    b.MG = m ? salt.Mg_M : salt.MG;
    b.SalFact = m ? salt.SalFact_M : salt.SalFact;
    const double bulk = m ? salt.BulkDensity_M : salt.BulkDensity;
    b.BulkDensity = EffectiveBulkDensity(bulk);
    // Tests the stored value, since b.BulkDensity already holds the substitute 1000 when nothing
    // usable was stored.
    b.BulkDensityKnown = bulk > 100;
    b.Comp1_ml_per_ppt_1L = m ? salt.Comp1_ml_per_ppt_1L_M : salt.Comp1_ml_per_ppt_1L;
    b.Comp2_ml_per_ppt_1L = m ? salt.Comp2_ml_per_ppt_1L_M : salt.Comp2_ml_per_ppt_1L;
    b.Comp1_density = m && salt.Comp1_density_M > 0 ? salt.Comp1_density_M : salt.Comp1_density;
    b.Comp2_density = m && salt.Comp2_density_M > 0 ? salt.Comp2_density_M : salt.Comp2_density;
    return b;
}

double SaltGramsPerLitre(const TSaltBasis& basis, double psu) {
    // At a factor of 0.87, 34.8 psu needs 40 g per litre.
    return basis.SalFact > 0 ? psu / basis.SalFact : 0.0;
}

int SaltListRowCount(TOwnSalts own) {
    // Seven mixtures still give 108 rows, the same limit SaltRow applies, so each row counted here
    // can be resolved.
    return kBuiltInSaltCount + std::min(static_cast<int>(own.size()), kMaxOwnSalts);
}

QStringList SaltListEntries(TOwnSalts own) {
    QStringList names;
    const int n = SaltListRowCount(own);
    names.reserve(n);
    for (int r = 0; r < n; ++r) names << SaltRowName(r, own);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case would otherwise tie; the second comparison gives them a
        // fixed order whatever their row order.
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

int ExtractSaltNr(const QString& entryText, TOwnSalts own) {
    const int n = SaltListRowCount(own);
    // Built-in rows come first, so an own mixture named exactly like a built-in product resolves
    // to the product. Row 0 matches only while the entry text is in the current language.
    for (int r = 0; r < n; ++r)
        if (SaltRowName(r, own) == entryText) return r;
    return 0;
}

int SaltNr2ItemIndex(const QStringList& entries, int row, TOwnSalts own) {
    if (row < 0 || row >= SaltListRowCount(own)) return 0;
    // Needs entries built in the current language: after a switch, row 0's new name is not found
    // in an old list and the result falls back to entry 0, which after sorting may be another
    // salt.
    const int i = entries.indexOf(SaltRowName(row, own));
    return i < 0 ? 0 : i;
}
