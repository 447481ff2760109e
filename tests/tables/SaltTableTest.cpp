/*
 * Checks the built-in salt mixes and the rules that read them. The first tests cover the data
 * file's layout and the values, marks, names and sources of the rows. Later ones cover the choice
 * between a mix's own values and its manufacturer's, and the sorted list in which built-in rows
 * and own mixtures are found by name. Row numbers tie these together, so inserting or moving a row
 * in the table shifts the expectations.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TablesTestSupport.h"
#include "core/Numbers.h"
#include "core/TsvTable.h"
#include "tables/SaltTable.h"

// A const at namespace scope is local to its file unless declared extern, and inside the unnamed
// namespace below the name would mean a different object.
extern const TsvTable kTsv_salts;

namespace {

class SaltTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTablesFilled(); }
};

bool in(const std::set<int>& s, int r) { return s.count(r) != 0; }

const std::set<int> kOutdated = {3, 6, 7, 18, 35, 48, 49, 62, 65, 69, 70, 79};
// Rows for which SaltHasManufacturerData must be true; row 50 belongs here although its
// manufacturer gives only magnesium and the salt factor.
const std::set<int> kManufacturer = {1,  2,  3,  5,  11, 13, 27, 33, 37, 44, 45, 47, 48,
                                     49, 50, 56, 60, 62, 65, 67, 68, 69, 70, 73, 78, 79,
                                     83, 90, 91, 92, 93, 94, 95, 96, 97, 98, 100, 101, 102};
const std::set<int> kGivenRows = {0, 1, 8, 12, 27, 48, 50, 78, 96};

TEST_F(SaltTableTest, DataFileHasOneLinePerBuiltInRowInRowOrder) {
    ASSERT_EQ(kTsv_salts.rows, kBuiltInSaltCount);
    const int cRow = kTsv_salts.column("Row");
    ASSERT_GE(cRow, 0);
    for (int r = 0; r < kTsv_salts.rows; ++r) EXPECT_EQ(kTsv_salts.at(r, cRow).number, r);
    for (const char* name :
         {"name", "SaltType", "Comment", "OutdatedSaltmix", "DataSrcRow", "Ca", "Ca_M", "dKH", "dKH_M", "MG",
          "Mg_M", "SalFact", "SalFact_M", "BulkDensity", "BulkDensity_M", "Comp1_Txt", "Comp2_Txt",
          "Comp1_ml_per_ppt_1L", "Comp1_ml_per_ppt_1L_M", "Comp2_ml_per_ppt_1L", "Comp2_ml_per_ppt_1L_M",
          "Comp1_density", "Comp1_density_M", "Comp2_density", "Comp2_density_M", "Provenance"})
        EXPECT_GE(kTsv_salts.column(name), 0) << name;
}

TEST_F(SaltTableTest, GivenValuesOfTheTellingRows) {
    struct Case {
        int row;
        double Ca, dKH, MG, SalFact, BulkDensity, Ca_M, dKH_M, Mg_M, SalFact_M, BulkDensity_M;
    };
    // Values ending in _M are the manufacturer's, and 0 stands for a value not stated. Rows 48 and
    // 96 share all figures but their own salt factor, 0.864 against 0.88, so a mix-up between them
    // shows only there.
    const Case cases[] = {
        {0, 0, 0, 0, 0.9775, 0, 0, 0, 0, 0, 0},
        {1, 420, 11.5, 1175, 0.853, 0, 435, 8.7, 1360, 0.96, 0},
        {8, 520, 10.5, 1190, 0.824, 0, 0, 0, 0, 0, 0},
        {12, 265, 6, 740, 0.888, 0, 0, 0, 0, 0, 0},
        {27, 410, 7.8, 1280, 0.89, 1180, 437, 8.95, 1342, 0.875, 1180},
        {48, 430, 8.6, 1270, 0.864, 0, 423, 8.2, 1288, 0.897, 0},
        {96, 430, 8.6, 1270, 0.88, 0, 423, 8.2, 1288, 0.897, 0},
        {50, 20, 0.5, 1170, 0.826, 0, 0, 0, 1300, 0.916, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const TSaltRec& s = SaltTable[c.row];
        EXPECT_EQ(s.Ca, c.Ca);
        EXPECT_EQ(s.dKH, c.dKH);
        EXPECT_EQ(s.MG, c.MG);
        EXPECT_EQ(s.SalFact, c.SalFact);
        EXPECT_EQ(s.BulkDensity, c.BulkDensity);
        EXPECT_EQ(s.Ca_M, c.Ca_M);
        EXPECT_EQ(s.dKH_M, c.dKH_M);
        EXPECT_EQ(s.Mg_M, c.Mg_M);
        EXPECT_EQ(s.SalFact_M, c.SalFact_M);
        EXPECT_EQ(s.BulkDensity_M, c.BulkDensity_M);
        EXPECT_EQ(s.SaltType, 0);
    }
}

TEST_F(SaltTableTest, TheLiquidConcentrateRow) {
    const TSaltRec& s = SaltTable[kConcentrateSaltRow];
    EXPECT_EQ(s.name, "ATI - Absolute Ocean");
    EXPECT_EQ(s.SaltType, 1);
    EXPECT_EQ(s.Ca, 420);
    EXPECT_EQ(s.dKH, 6.23);
    EXPECT_EQ(s.MG, 1265);
    EXPECT_EQ(s.Ca_M, 418.6);
    EXPECT_EQ(s.dKH_M, 7.95);
    EXPECT_EQ(s.Mg_M, 1305.5);
    EXPECT_EQ(s.SalFact, 0);
    EXPECT_EQ(s.SalFact_M, 0);
    EXPECT_EQ(s.BulkDensity, 0);
    EXPECT_EQ(s.BulkDensity_M, 0);
    EXPECT_EQ(s.Comp1_Txt, "Abs.Ocean #1");
    EXPECT_EQ(s.Comp2_Txt, "Abs.Ocean #2");
    EXPECT_EQ(s.Comp1_ml_per_ppt_1L, 1.642);
    EXPECT_EQ(s.Comp2_ml_per_ppt_1L, 1.642);
    EXPECT_EQ(s.Comp1_ml_per_ppt_1L_M, 1.714);
    EXPECT_EQ(s.Comp2_ml_per_ppt_1L_M, 1.714);
    EXPECT_EQ(s.Comp1_density, 1.2199);
    EXPECT_EQ(s.Comp2_density, 1.1828);
    EXPECT_EQ(s.Comp1_density_M, 0);
    EXPECT_EQ(s.Comp2_density_M, 0);
    // Both parts together take 3.284 ml per ppt and litre; 1000 / (34.8 * 3.284) is 8.75 to two
    // decimals, which agrees with the expected factor.
    EXPECT_EQ(FormatRealFixed(SaltConcentrateFactor(s), 2, '.'), "8.75");
    EXPECT_EQ(SaltConcentrateFactor(SaltTable[1]), 0); // a dry mix has no concentration factor
}

TEST_F(SaltTableTest, NamesAreDistinctAndTranscribedExactly) {
    std::set<QString> names;
    for (int r = 0; r < kBuiltInSaltCount; ++r) {
        EXPECT_FALSE(SaltTable[r].name.isEmpty()) << r;
        names.insert(SaltTable[r].name);
    }
    EXPECT_EQ(names.size(), size_t(kBuiltInSaltCount));
    const std::pair<int, const char*> samples[] = {
        {0, " Sea Salt (theoretical)"},
        {3, "Tropic Marin - Pro-Reef (<2023)"},
        {6, "Red Sea - Sea Salt (old <09/2011)"},
        {34, "HP Aquar.- Reef High Energie Meersalz"},
        {36, "Silbermann - Pro color dKH5,5"},
        {58, "MICROBE-LIFT - Premium Reef Salt(<=2015)"},
        {76, "Meerwasserwelt - Riff & KorallenSalz"},
        {99, "Royal Nature Premium sea salt"},
        {102, "Coral-Reef - Premium Salt"},
    };
    for (const auto& [row, name] : samples) EXPECT_EQ(SaltTable[row].name, QString::fromUtf8(name)) << row;
}

TEST_F(SaltTableTest, RowMarksOfEveryRow) {
    const std::set<int> commented = {0, 14, 16, 43, 50};
    for (int r = 0; r < kBuiltInSaltCount; ++r) {
        SCOPED_TRACE(r);
        const TSaltRec& s = SaltTable[r];
        EXPECT_EQ(s.OutdatedSaltmix, in(kOutdated, r));
        EXPECT_EQ(s.SaltType, r == kConcentrateSaltRow ? 1 : 0);
        EXPECT_FALSE(s.MySalt);
        // Row 97 has a bulk density of its own but none from the manufacturer, so it is missing
        // from the second set.
        EXPECT_EQ(s.BulkDensity, in({2, 3, 27, 73, 97}, r) ? 1180 : 0);
        EXPECT_EQ(s.BulkDensity_M, in({2, 3, 27, 73}, r) ? 1180 : 0);
        EXPECT_EQ(!s.Comment.isEmpty(), in(commented, r));
        EXPECT_EQ(SaltHasManufacturerData(s), in(kManufacturer, r));
        if (!in(kManufacturer, r)) {
            EXPECT_TRUE(s.Ca_M == 0 && s.dKH_M == 0 && s.Mg_M == 0 && s.SalFact_M == 0);
        }
        if (r != kConcentrateSaltRow) {
            EXPECT_TRUE(s.Comp1_Txt.isEmpty() && s.Comp2_Txt.isEmpty() && s.Comp1_ml_per_ppt_1L == 0 &&
                        s.Comp1_ml_per_ppt_1L_M == 0 && s.Comp2_ml_per_ppt_1L == 0 &&
                        s.Comp2_ml_per_ppt_1L_M == 0 && s.Comp1_density == 0 && s.Comp2_density == 0);
        }
        EXPECT_EQ(s.Comp1_density_M, 0);
        EXPECT_EQ(s.Comp2_density_M, 0);
    }
    EXPECT_EQ(SaltTable[0].Comment, "(theoretical)");
    EXPECT_EQ(SaltTable[14].Comment, "-> Ca 450 mg/l");
    EXPECT_EQ(SaltTable[43].Comment, "Trace elements 2,1 ml / 10 Liter H2O");
}

TEST_F(SaltTableTest, OwnValuesLieInTheirRanges) {
    // Row 0 is left out because it states no calcium, alkalinity or magnesium, only a salt factor.
    for (int r = 1; r < kBuiltInSaltCount; ++r) {
        SCOPED_TRACE(r);
        const TSaltRec& s = SaltTable[r];
        EXPECT_TRUE(s.Ca >= 20 && s.Ca <= 735) << s.Ca;
        EXPECT_TRUE(s.dKH >= 0.5 && s.dKH <= 14.5) << s.dKH;
        EXPECT_TRUE(s.MG >= 500 && s.MG <= 1800) << s.MG;
        // The concentrate stores a salt factor of 0, which lies outside the range for dry mixes.
        if (r != kConcentrateSaltRow) {
            EXPECT_TRUE(s.SalFact >= 0.793 && s.SalFact <= 0.972) << s.SalFact;
        }
    }
}

// The provenance column marks which rows hold the given values throughout; every other row
// says which of its values were supplied.
TEST_F(SaltTableTest, ProvenanceMarksTheGivenRows) {
    const int c = kTsv_salts.column("Provenance");
    for (int r = 0; r < kTsv_salts.rows; ++r) {
        const std::string p = kTsv_salts.at(r, c).text;
        // With position 0, rfind can match only at the start, so this is a starts-with test.
        // Comparing it with the set catches a wrongly marked row as well as an unmarked one.
        EXPECT_EQ(p.rfind("given", 0) == 0, in(kGivenRows, r)) << r << ": " << p;
        if (!in(kGivenRows, r)) {
            EXPECT_EQ(p.rfind("supplied", 0), 0u) << r;
        }
    }
}

TEST_F(SaltTableTest, DataSourcesFollowTheLanguage) {
    const std::set<int> comparison = {0, 8, 9, 10, 51};
    for (int language : {1, 2, 7}) {
        ProcessStateGuard inLanguage(language);
        for (int r = 0; r < kBuiltInSaltCount; ++r) {
            // Rows 4 and 53 carry a fixed text that does not change with the language; the others
            // come from the text table.
            const QString expected = in(comparison, r) ? UiText(251, language)
                                     : r == 12          ? UiText(252, language)
                                     : r == 4 || r == 53 ? QString::fromUtf8(kSaltPersonsDataSrc)
                                                        : UiText(253, language);
            EXPECT_EQ(SaltTable[r].DataSrc(), expected) << r << " in language " << language;
        }
        TSaltRec own;
        own.MySalt = true;
        EXPECT_EQ(own.DataSrc(), UiText(kOwnSaltSourceTextRow, language));
    }
    EXPECT_FALSE(QString::fromUtf8(kSaltPersonsDataSrc).isEmpty());
}

TEST_F(SaltTableTest, RowZeroIsNamedInTheCurrentLanguage) {
    for (int language : {1, 2, 5}) {
        ProcessStateGuard inLanguage(language);
        // Row 0 is shown under a translated text instead of its stored name, and looking that text
        // up must lead back to row 0.
        EXPECT_EQ(SaltRowName(0, {}), UiText(159, language));
        EXPECT_EQ(SaltListEntries({}).first(), UiText(159, language)) << "the leading blank sorts first";
        EXPECT_EQ(ExtractSaltNr(UiText(159, language), {}), 0);
    }
    EXPECT_EQ(SaltRowName(1, {}), SaltTable[1].name);
}

TEST(SaltRules, BulkDensityCountsOnlyAbove100) {
    // The limit itself does not count: 100 gives the default of 1000, while 100.5 is used as
    // stored.
    const std::pair<double, double> cases[] = {{0, 1000}, {100, 1000}, {100.5, 100.5}, {1180, 1180}};
    for (const auto& [stored, used] : cases) EXPECT_EQ(EffectiveBulkDensity(stored), used) << stored;
}

TEST_F(SaltTableTest, DataBasis) {
    struct Case {
        int row;
        bool askManufacturer, usesManufacturer;
        double Ca, dKH, MG, SalFact, bulk;
    };
    // A mix with manufacturer data switches as a whole: row 50 then reads 0 for calcium rather
    // than its own 20, and row 97 gets the default 1000 instead of its own 1180. Rows 87 and 12
    // have no such data, so the request falls back to their own values and the flag stays false.
    const Case cases[] = {
        {1, false, false, 420, 11.5, 1175, 0.853, 1000},
        {1, true, true, 435, 8.7, 1360, 0.96, 1000},
        {27, true, true, 437, 8.95, 1342, 0.875, 1180},
        {97, true, true, 430, 7, 1350, 0.89, 1000}, // own bulk density only
        {50, true, true, 0, 0, 1300, 0.916, 1000},  // the manufacturer states no Ca and alkalinity
        {87, true, false, 400, 7.4, 1250, 0.869, 1000},
        {12, true, false, 265, 6, 740, 0.888, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const TSaltBasis b = SaltBasisValues(SaltTable[c.row], c.askManufacturer);
        EXPECT_EQ(b.manufacturer, c.usesManufacturer);
        EXPECT_EQ(b.Ca, c.Ca);
        EXPECT_EQ(b.dKH, c.dKH);
        EXPECT_EQ(b.MG, c.MG);
        EXPECT_EQ(b.SalFact, c.SalFact);
        EXPECT_EQ(b.BulkDensity, c.bulk);
        // This shortcut holds because none of these rows stores exactly 1000, so 1000 can only be
        // the default.
        EXPECT_EQ(b.BulkDensityKnown, c.bulk != 1000);
    }
    // Grams per litre are the salinity divided by the salt factor: 34.8 / 0.9775 = 35.601.
    EXPECT_NEAR(SaltGramsPerLitre(SaltBasisValues(SaltTable[0], false), 34.8), 35.601, 5e-4);
}

TEST_F(SaltTableTest, TheConcentrateOnTheManufacturerBasisKeepsItsOwnDensities) {
    const TSaltBasis b = SaltBasisValues(SaltTable[kConcentrateSaltRow], true);
    EXPECT_TRUE(b.manufacturer);
    EXPECT_EQ(b.Comp1_ml_per_ppt_1L, 1.714);
    EXPECT_EQ(b.Comp2_ml_per_ppt_1L, 1.714);
    // The manufacturer's densities are stored as 0, so the own ones are kept here, unlike the bulk
    // density of a dry mix, which is not carried over.
    EXPECT_EQ(b.Comp1_density, 1.2199);
    EXPECT_EQ(b.Comp2_density, 1.1828);
    EXPECT_EQ(SaltGramsPerLitre(b, 34.8), 0) << "no salt factor: never divided by";
}

// The salt list shows the names sorted; rows are always found by name, the first row winning.
class SaltListTest : public SaltTableTest {
protected:
    // The lookups refer to these records rather than to copies, as the address check on SaltRow
    // below shows, so the array has to outlive each TOwnSalts made from it.
    std::array<TSaltRec, kMaxOwnSalts> mine{};
    void addOwn(int slot, const QString& name) {
        mine[slot].name = name;
        mine[slot].MySalt = true;
    }
    // The count decides how many slots are visible, from slot 0 on; a slot that is filled but lies
    // beyond it does not exist for the lookups.
    TOwnSalts own(int count) const { return TOwnSalts(mine.data(), count); }
};

TEST_F(SaltListTest, EveryRowIsFoundThroughItsEntry) {
    addOwn(0, "My reef mix");
    const QStringList entries = SaltListEntries(own(1));
    ASSERT_EQ(entries.size(), kBuiltInSaltCount + 1);
    for (int i = 1; i < entries.size(); ++i)
        EXPECT_LE(QString::compare(entries[i - 1], entries[i], Qt::CaseInsensitive), 0) << i;
    // The bound is inclusive because the first own mixture follows directly after the built-in
    // rows. Each row is turned into its position in the sorted list, then by name back into the
    // same row.
    for (int r = 0; r <= kBuiltInSaltCount; ++r) {
        const int item = SaltNr2ItemIndex(entries, r, own(1));
        EXPECT_EQ(entries[item], SaltRowName(r, own(1))) << r;
        EXPECT_EQ(ExtractSaltNr(entries[item], own(1)), r);
    }
    EXPECT_EQ(&SaltRow(kFirstOwnSaltRow, own(1)), &mine[0]);
}

TEST_F(SaltListTest, OwnMixtureNamedLikeABuiltInProductResolvesToTheBuiltInRow) {
    addOwn(0, SaltTable[48].name);
    const QStringList entries = SaltListEntries(own(1));
    // Both rows are listed, but their texts are equal, so a lookup by name can reach only the
    // built-in one.
    EXPECT_EQ(entries.count(SaltTable[48].name), 2);
    EXPECT_EQ(ExtractSaltNr(SaltTable[48].name, own(1)), 48);
    EXPECT_EQ(entries[SaltNr2ItemIndex(entries, kFirstOwnSaltRow, own(1))], SaltTable[48].name);
}

// Row 0 is both a real row and the answer for anything not found, so a caller cannot tell the two
// apart from the number alone.
TEST_F(SaltListTest, UnknownTextsAndRowsGiveZero) {
    addOwn(0, "Own one");
    const QStringList entries = SaltListEntries(own(0));
    EXPECT_EQ(ExtractSaltNr("Own one", own(0)), 0) << "an own row beyond the count is not in the list";
    EXPECT_EQ(ExtractSaltNr("Own one", own(1)), kFirstOwnSaltRow);
    EXPECT_EQ(ExtractSaltNr("aq.systems - instant ocean", own(0)), 0) << "case counts";
    EXPECT_EQ(ExtractSaltNr("Aq.Systems - Instant Ocean ", own(0)), 0) << "blanks count";
    EXPECT_EQ(SaltNr2ItemIndex(entries, kFirstOwnSaltRow, own(0)), 0);
    EXPECT_EQ(SaltNr2ItemIndex(entries, -1, own(0)), 0);
    EXPECT_EQ(SaltNr2ItemIndex(entries, kSaltTableSize, own(5)), 0);
    EXPECT_EQ(&SaltRow(kFirstOwnSaltRow, own(0)), &SaltTable[0]) << "a row that does not exist reads as row 0";
    EXPECT_EQ(&SaltRow(-1, own(5)), &SaltTable[0]);
}

TEST_F(SaltListTest, FiveOwnMixturesFillTheList) {
    for (int slot = 0; slot < kMaxOwnSalts; ++slot) addOwn(slot, QStringLiteral("Own %1").arg(slot));
    EXPECT_EQ(SaltListRowCount(own(kMaxOwnSalts)), kSaltTableSize);
    EXPECT_EQ(SaltListEntries(own(kMaxOwnSalts)).size(), kSaltTableSize);
    // Own slots follow the built-in rows in order, so slot 4 is the last row of the full table.
    EXPECT_EQ(ExtractSaltNr("Own 4", own(kMaxOwnSalts)), kSaltTableSize - 1);
    EXPECT_EQ(ExtractSaltNr("no such salt", own(kMaxOwnSalts)), 0);
}

} // namespace
