/*
 * Exercises the salt functions that need no window: list rows and cells, the name filter, the
 * data-basis labels, the amount texts, and adding, changing and deleting own salts. The fixture
 * fills the built-in tables and sets language 2 first, because the expectations quote rows of
 * SaltTable and literal English texts. Own salts enter either as records wrapped in TOwnSalts,
 * whose rows start at 103 behind the built-in ones, or through AddOwnSalt, which edits a
 * TSettingsModel. The amounts expected here follow one rule: the salinity in psu divided by the
 * salt factor gives grams per litre.
 */
#include <gtest/gtest.h>

#include <vector>

#include "i18n/TextTable.h"
#include "salt/SaltProducts.h"
#include "storage/SettingsModel.h"
#include "tables/BuiltInTables.h"
#include "support/ProcessState.h"

namespace {

class SaltProducts : public ProcessStateTest {
protected:
    void SetUp() override {
        FillBuiltInTables();
        SetCurrentLanguage(2);
    }
    // The defaults turn up in the expectations: a record made from a name and a factor alone shows
    // 400, 7.0 and 1300 in its cells.
    static TSaltRec own(const char* name, double salFact = 0.869, double ca = 400, double mg = 1300, double dkh = 7) {
        TSaltRec s;
        s.name = QString::fromUtf8(name);
        s.SalFact = salFact;
        s.Ca = ca;
        s.MG = mg;
        s.dKH = dkh;
        s.MySalt = true;
        return s;
    }
};

TEST_F(SaltProducts, ANameThatTwoRowsShareResolvesToTheLowerRow) {
    // An own salt named like a built-in product: the built-in row wins.
    const std::vector<TSaltRec> mine = {own("Fauna Marin - Professional sea salt")};
    const TOwnSalts o(mine);
    // The own salt stands at row 103, yet its name leads to 96, so a lookup by name cannot reach
    // it. The list still carries both entries.
    EXPECT_EQ(ExtractSaltNr(QStringLiteral("Fauna Marin - Professional sea salt"), o), 96);
    const QStringList entries = SaltListEntries(o);
    EXPECT_EQ(entries.count(QStringLiteral("Fauna Marin - Professional sea salt")), 2);
    // Both rows point at the first entry of that name.
    EXPECT_EQ(SaltNr2ItemIndex(entries, 103, o), SaltNr2ItemIndex(entries, 96, o));
    // Row 0 keeps the first place by its leading blank.
    EXPECT_EQ(entries.first(), UiText(159));
}

TEST_F(SaltProducts, TheRefillKeepsTheItemInsideTheList) {
    // No selection becomes the first entry, and a place past the end becomes the last one: 107 in
    // a list of 104 turns into 103. An empty list has no valid place, hence -1.
    EXPECT_EQ(RefillItemIndex(-1, 108), 0);
    EXPECT_EQ(RefillItemIndex(7, 108), 7);
    EXPECT_EQ(RefillItemIndex(107, 104), 103);
    EXPECT_EQ(RefillItemIndex(3, 0), -1);
}

TEST_F(SaltProducts, ProductListCellsFollowTheirRules) {
    // These become rows 103 to 107 in this order, and the cases below refer to them by those
    // numbers. Inserting a salt shifts the rows behind it.
    const std::vector<TSaltRec> mine = {own("No factor", 0), own("Marker", -1), own("Negative", -0.5), own("No Mg", 0.9, 420, 0, 0),
                                        own("Usual", 0.87, 420, 1280, 7.9)};
    const TOwnSalts o(mine);
    // The first number is the unit system (2 gives ounces per gallon), the second the alkalinity
    // unit (2 is meq/l, 3 is ppm). For 7.9 dKH that is 7.9 / 2.8 = 2.8 meq/l, or about 7.9 x 17.86
    // = 141 ppm.
    const TUnitChoice metric, us{2, 1, 1}, meq{1, 2, 1}, ppm{1, 3, 1};
    const struct {
        const char* what;
        int row;
        TUnitChoice units;
        const char *amount, *ca, *alk, *mg;
    } cases[] = {
        {"no salt factor", 103, metric, "N/A", "400", "7.0", "1300"},
        {"the concentrate's marker", 104, metric, "Concentrate", "400", "7.0", "1300"},
        {"another factor not above 0", 105, metric, "", "400", "7.0", "1300"},
        {"calcium without magnesium", 106, metric, "38.7", "420", "N/A", "N/A"},
        {"metric", 107, metric, "40.0", "420", "7.9", "1280"},
        {"ounces per gallon", 107, us, "5.3", "420", "7.9", "1280"},
        {"meq/l", 107, meq, "40.0", "420", "2.8", "1280"},
        {"ppm", 107, ppm, "40.0", "420", "141", "1280"},
    };
    for (const auto& c : cases) {
        const QStringList cells = SaltListCells(4, c.row, o, c.units);
        // The size is asserted first because the column constants index the list directly.
        ASSERT_EQ(cells.size(), SaltListColumns) << c.what;
        EXPECT_EQ(cells[ColAmount].toStdString(), c.amount) << c.what;
        EXPECT_EQ(cells[ColCa].toStdString(), c.ca) << c.what;
        EXPECT_EQ(cells[ColAlk].toStdString(), c.alk) << c.what;
        EXPECT_EQ(cells[ColMg].toStdString(), c.mg) << c.what;
        EXPECT_EQ(cells[ColPlace], QStringLiteral("4"));
        EXPECT_EQ(cells[ColRow], QString::number(c.row));
    }
    // The headers follow the units like the cells do: the alkalinity unit changes the Alk heading,
    // the unit system the amount and calcium headings.
    EXPECT_EQ(SaltListHeaders(ppm)[ColAlk], QStringLiteral("Alk [ppm]"));
    EXPECT_EQ(SaltListHeaders(metric)[ColAmount], QStringLiteral("[g] salt per each [l]"));
    EXPECT_EQ(SaltListHeaders(us)[ColCa], QStringLiteral("Ca [ppm]"));
}

TEST_F(SaltProducts, TheFilterComparesInUpperCaseAndHidesOutdatedProducts) {
    const TOwnSalts none;
    const QStringList pure = SaltListCells(1, 0, none, {});
    // The last argument hides outdated products. Row 0 passes with it set, so it counts as
    // current, and an empty filter text matches it.
    EXPECT_TRUE(SaltListRowShown(pure, QStringLiteral("sea"), false));
    EXPECT_TRUE(SaltListRowShown(pure, QString(), true));
    EXPECT_FALSE(SaltListRowShown(pure, QStringLiteral("reef"), false));
    // Row 48 is an outdated recipe of a product.
    ASSERT_TRUE(SaltTable[48].OutdatedSaltmix);
    const QStringList outdated = SaltListCells(2, 48, none, {});
    // An empty ColCurrent cell marks the outdated product; the filter gets nothing but the cells,
    // so this mark has to be in them.
    EXPECT_TRUE(outdated[ColCurrent].isEmpty());
    EXPECT_FALSE(SaltListRowShown(outdated, QString(), true));
    EXPECT_TRUE(SaltListRowShown(outdated, QStringLiteral("FAUNA"), false));
}

TEST_F(SaltProducts, TheTopRowStaysAmongTheDataRows) {
    // The selected row is centred by going up half the visible rows: 50 - 10 / 2 = 45. For row 3
    // that would be -2, raised to 1; for row 120 it would be 115, lowered to 108.
    EXPECT_EQ(SaltListTopRow(50, 10, 108), 45);
    EXPECT_EQ(SaltListTopRow(3, 10, 108), 1);
    EXPECT_EQ(SaltListTopRow(120, 10, 108), 108);
}

TEST_F(SaltProducts, TheDataBasisLabels) {
    // The plain fields and the _M fields differ on purpose, so an expected text shows which set
    // was read.
    TSaltRec s = own("Labels", 0.87, 430, 1270, 8.6);
    s.SalFact_M = 0.9;
    s.Ca_M = 423;
    s.dKH_M = 8.2;
    s.Mg_M = 1288;
    s.BulkDensity = 1180;
    // Our own data: 34.8 / 0.87 = 40.0 g/l; at 36 psu 41.4 g/l. Always g/l, in US units too.
    for (const TUnitChoice& u : {TUnitChoice{1, 1, 1}, TUnitChoice{2, 1, 1}}) {
        const TSaltBasisDisplay d = SaltBasisDisplay(s, true, 0, 36, u);
        EXPECT_TRUE(d.painted);
        EXPECT_EQ(d.header348.toStdString(), "Values at 34,8 psu: 40.0 g/l required.");
        EXPECT_EQ(d.headerTarget.toStdString(), "Values at desired salinity: 41.4 g/l required.");
        EXPECT_TRUE(d.bulkDensityKnown);
        EXPECT_EQ(d.hintRow, 1498);
    }
    // Item 1 selects the manufacturer's values. The bulk density counts as unknown on this basis
    // although the record holds 1180.
    const TSaltBasisDisplay m = SaltBasisDisplay(s, true, 1, 34.8, {});
    EXPECT_EQ(m.values348.toStdString(), "Ca:423mg/l Alk:8.2°dKH Mg:1288mg/l");
    EXPECT_FALSE(m.bulkDensityKnown);
    EXPECT_FALSE(m.refused);
    // The manufacturer's basis for a product without its data falls back and says why.
    const TSaltBasisDisplay refused = SaltBasisDisplay(s, false, 1, 34.8, {});
    // The refusal follows the flag passed in, not the fields: this record still has its _M values.
    // Item 0 comes back together with the plain values, so the selection and the labels agree.
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.itemIndex, 0);
    EXPECT_EQ(refused.hintRow, 1497);
    EXPECT_EQ(refused.values348.toStdString(), "Ca:430mg/l Alk:8.6°dKH Mg:1270mg/l");
    // An item that is neither paints nothing.
    EXPECT_FALSE(SaltBasisDisplay(s, true, -1, 34.8, {}).painted);
    // A concentrate has no salt factor: no division, the list's text instead.
    const TSaltBasisDisplay conc = SaltBasisDisplay(SaltTable[kConcentrateSaltRow], false, 0, 34.8, {});
    EXPECT_EQ(conc.header348.toStdString(), "Values at 34,8 psu: N/A");
}

TEST_F(SaltProducts, TheSaltBoxTexts) {
    // In this name the first hyphen turns into the line break while the second stays, and the
    // blanks around the break are kept.
    EXPECT_EQ(SaltBoxName(QStringLiteral("Red Sea - Coral Pro - new")).toStdString(), "Red Sea \n Coral Pro - new");
    EXPECT_EQ(SaltKindText(SaltTable[96]), UiText(16));
    // ATI Absolute Ocean: 1000 / (1.642 + 1.642) / 34.8 = 8.75 times sea water.
    EXPECT_EQ(SaltKindText(SaltTable[kConcentrateSaltRow]).toStdString(), "Seawater concentrate\r\n8.75 x concentrated");
    EXPECT_EQ(RequiresText(34.8, SaltTable[96], 1).toStdString(), "Requires: 39.5 [g/L]");
    // 39.5 g/l x 3.785 l/gal / 28.35 g/oz = 5.3 oz/gal.
    EXPECT_EQ(RequiresText(34.8, SaltTable[96], 2).toStdString(), "Requires: 5.3 [oz/gal]");
    EXPECT_EQ(RequiresText(34.8, SaltTable[kConcentrateSaltRow], 1).toStdString(), "Requires: N/A");
}

TEST_F(SaltProducts, AddingOwnSalts) {
    TSettingsModel m;
    TOwnSaltFields f;
    f.name = QString();
    // The result is 0 on success, otherwise the number of the text that explains the refusal. A
    // refused salt leaves the count as it was.
    EXPECT_EQ(AddOwnSalt(m, f), 541);
    EXPECT_EQ(m.MySaltCount, 0);
    f.name = QStringLiteral("Mine");
    EXPECT_EQ(AddOwnSalt(m, f), 0);
    EXPECT_EQ(AddOwnSalt(m, f), 543);
    // A name that differs only in case is another name; built-in names are not compared.
    f.name = QStringLiteral("MINE");
    EXPECT_EQ(AddOwnSalt(m, f), 0);
    f.name = QStringLiteral("Fauna Marin - Professional sea salt");
    EXPECT_EQ(AddOwnSalt(m, f), 0);
    // Mine, MINE and the Fauna Marin salt are stored already, so these two fill the table to its
    // limit of five.
    for (const char* n : {"Four", "Five"}) {
        f.name = QString::fromLatin1(n);
        EXPECT_EQ(AddOwnSalt(m, f), 0);
    }
    EXPECT_EQ(m.MySaltCount, 5);
    // A sixth has no row of the table.
    f.name = QStringLiteral("Six");
    EXPECT_EQ(AddOwnSalt(m, f), 1429);
    EXPECT_EQ(m.MySaltCount, 5);
    EXPECT_EQ(OwnSaltNames(m), (QStringList{"Mine", "MINE", "Fauna Marin - Professional sea salt", "Four", "Five"}));
    EXPECT_TRUE(m.MySalts[0].MySalt);
    EXPECT_EQ(m.MySalts[0].DataSrc(), UiText(542));
    // The test never sets a factor; 0.869 is the default that an added salt receives.
    EXPECT_DOUBLE_EQ(m.MySalts[0].SalFact, 0.869);
    // Changing makes no name comparison, but wants a name.
    f.name = QStringLiteral("Five");
    f.Ca = 450;
    EXPECT_EQ(ChangeOwnSalt(m, 0, f), 0);
    EXPECT_EQ(m.MySalts[0].name, QStringLiteral("Five"));
    EXPECT_DOUBLE_EQ(m.MySalts[0].Ca, 450);
    f.name.clear();
    EXPECT_EQ(ChangeOwnSalt(m, 1, f), 541);
    // The refused change left the stored record alone.
    EXPECT_EQ(m.MySalts[1].name, QStringLiteral("MINE"));
}

TEST_F(SaltProducts, DeletingOwnSalts) {
    const auto filled = [](int n) {
        TSettingsModel m;
        for (int i = 0; i < n; ++i) {
            TOwnSaltFields f;
            f.name = QStringLiteral("S%1").arg(i + 1);
            // Each salt gets its own calcium value, so a test can tell whether a record moved
            // whole or just its name.
            f.Ca = 400 + i;
            AddOwnSalt(m, f);
        }
        return m;
    };
    TSettingsModel five = filled(5);
    // The result is the place to select next. Deleting the last of five gives 3, the new last one,
    // and the freed slot is cleared.
    EXPECT_EQ(DeleteOwnSalt(five, 4), 3);
    EXPECT_EQ(five.MySaltCount, 4);
    EXPECT_EQ(OwnSaltNames(five), (QStringList{"S1", "S2", "S3", "S4"}));
    EXPECT_TRUE(five.MySalts[4].name.isEmpty());

    TSettingsModel three = filled(3);
    EXPECT_EQ(DeleteOwnSalt(three, 0), 0);
    EXPECT_EQ(OwnSaltNames(three), (QStringList{"S2", "S3"}));
    EXPECT_DOUBLE_EQ(three.MySalts[0].Ca, 401); // the whole record moved forward
    EXPECT_TRUE(three.MySalts[2].name.isEmpty());

    TSettingsModel one = filled(1);
    // With no salt left there is no place to select. Deleting from the empty model gives -1 again
    // and must not push the count below zero.
    EXPECT_EQ(DeleteOwnSalt(one, 0), -1);
    EXPECT_EQ(one.MySaltCount, 0);
    EXPECT_EQ(DeleteOwnSalt(one, 0), -1);
    EXPECT_EQ(one.MySaltCount, 0);
}

TEST_F(SaltProducts, TheOwnSaltFactorLine) {
    // The limit itself already warns: 0.93 does, 0.929 does not.
    EXPECT_FALSE(OwnSaltFactorWarning(0.929));
    EXPECT_TRUE(OwnSaltFactorWarning(0.93));
    EXPECT_EQ(OwnSaltFactorText(0.87, 1).toStdString(), "40.0 [g]  salt per each  [l] sweet water");
    EXPECT_EQ(OwnSaltFactorText(0.87, 2).toStdString(), "5.3 [oz]  salt per each  [gal] sweet water");
    // A factor of 0 would mean a division by zero, so the amount reads N/A while the units stay.
    EXPECT_EQ(OwnSaltFactorText(0, 1).toStdString(), "N/A [g]  salt per each  [l] sweet water");
}

} // namespace
