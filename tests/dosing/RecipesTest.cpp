// The recipes as the pages use them: the lookups by name, what applying a recipe decides, the
// rules of the own recipe's editors and the tank's copy of it.
#include "dosing/Recipes.h"

#include "core/Numbers.h"
#include "core/TankRec.h"
#include "i18n/TextTable.h"
#include "tables/BuiltInTables.h"

#include <gtest/gtest.h>

#include "support/ProcessState.h"

namespace {

class Recipes : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override { SetCurrentLanguage(1); }
    static const TCAM_Recipe& row(int r) { return CamRecipes[static_cast<size_t>(r)]; }
};

TEST_F(Recipes, EntryIAndRowIMapOntoEachOtherInEveryLanguage) {
    for (int k = 1; k <= kLanguageCount; ++k) {
        SetCurrentLanguage(k);
        const QStringList list = CamRecipeNameList();
        ASSERT_EQ(list.size(), kCamRecipeCount);
        for (int i = 0; i < kCamRecipeCount; ++i) {
            EXPECT_EQ(ItemIndex2CAM_Nr(list, i), i) << "language " << k;
            EXPECT_EQ(CAM_Nr2ItemIndex(list, i), i) << "language " << k;
        }
    }
}


TEST_F(Recipes, LookupsCompareExactlyAndFallBackAsStated) {
    SetCurrentLanguage(2);
    QStringList list = CamRecipeNameList();
    struct Case { const char* what; QString text; int row; };
    const Case cases[] = {
        {"own recipe with its blanks", "  I will define my recipe", 0},
        {"without the leading blanks", "I will define my recipe", -1},
        {"other case", "fauna marin - balling light", -1},
        {"trailing blank", "Fauna Marin - Balling Light ", -1},
        {"exact", "Fauna Marin - Balling Light", 116},
        {"German name while English is current", QString::fromUtf8("  Rezeptur selbst definieren"), -1},
    };
    for (const Case& c : cases) {
        QStringList one = {c.text};
        EXPECT_EQ(ItemIndex2CAM_Nr(one, 0), c.row) << c.what;
    }
    EXPECT_EQ(ItemIndex2CAM_Nr(list, -1), -1);
    EXPECT_EQ(ItemIndex2CAM_Nr(list, kCamRecipeCount), -1);
    EXPECT_EQ(ItemIndex2CAM_Nr({}, 0), -1);
    // A row whose name is in no entry gives entry 0; the first matching entry wins.
    EXPECT_EQ(CAM_Nr2ItemIndex(QStringList{"x", "y"}, 116), 0);
    EXPECT_EQ(CAM_Nr2ItemIndex(QStringList{"x", "Fauna Marin - Balling Light", "Fauna Marin - Balling Light"}, 116), 1);
    EXPECT_EQ(CAM_Nr2ItemIndex(list, 141), 0);
    EXPECT_EQ(CAM_Nr2ItemIndex(list, -1), 0);
    // Switching the language: the same index names the same row in the new language.
    SetCurrentLanguage(4);
    list = CamRecipeNameList();
    EXPECT_EQ(list[0], "  Je fais mon choix");
    EXPECT_EQ(ItemIndex2CAM_Nr(list, 78), 78);
}


TEST_F(Recipes, FeaturesAndContainersOfTellingRows) {
    struct Case { int row; std::array<int, 5> features; int stars, containers; };
    const Case cases[] = {
        {0, {1, 1, 1, 0, 1}, 4, 4},
        {7, {1, 0, 1, 1, 0}, 3, 3},
        {116, {1, 1, 1, 1, 1}, 5, 3},
        {130, {0, 0, 0, 0, 0}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const TCamRecipeFeatures f = CalcCamRecipeFeatures(c.row, row(0));
        EXPECT_EQ(f.CamRecipeFeatures[c.row], c.features);
        EXPECT_EQ(f.RecipeStarCount, c.stars);
        EXPECT_EQ(f.RecipeContainerCount, c.containers);
    }
    const TCamRecipeFeatures none = CalcCamRecipeFeatures(-1, row(0));
    EXPECT_EQ(none.RecipeStarCount, 0);
    EXPECT_EQ(none.RecipeContainerCount, 0);
    // The own recipe's features follow its edits.
    TCAM_Recipe own = row(0);
    own.Alk = 0;
    EXPECT_EQ(CalcCamRecipeFeatures(0, own).CamRecipeFeatures[0][0], 0);
    EXPECT_EQ(CalcCamRecipeFeatures(0, own).RecipeContainerCount, 3);
    // The rules on their own: a separate trace coupled to the water volume counts as integrated
    // dosing, not as dosing coupled to consumption; NaCl-free salt counts only with its flag,
    // while its container counts by the concentration alone.
    TCAM_Recipe x;
    x.Ca = 1; x.Alk = 1; x.SepTraceMode = 1; x.SepTraceRecConcentration = 2;
    EXPECT_EQ(CamRecipeFeatureValues(x), (std::array<int, 5>{1, 0, 1, 0, 0}));
    EXPECT_EQ(CamRecipeContainers(x), 3);
    x = TCAM_Recipe{}; x.Ca = 1; x.Alk = 1; x.Salt = 25;
    EXPECT_EQ(CamRecipeFeatureValues(x)[2], 0);
    EXPECT_EQ(CamRecipeContainers(x), 3);
    x.AddTrace[2] = true; x.Amount_per1L[2] = 0;  // a slot without an amount counts for nothing
    EXPECT_EQ(CamRecipeFeatureValues(x)[3], 0);
    x.Amount_per1L[2] = 1;
    EXPECT_EQ(CamRecipeFeatureValues(x)[3], 1);
}


TEST_F(Recipes, BalanceNoteByTheDistanceFromTheStandard) {
    SetCurrentLanguage(2);
    struct Case { double ratio; bool shown; };
    const Case cases[] = {{0.1405, false}, {0.1300, true}, {kStandardCaAlkBalanceRatio, false}, {0.14117, false}, {0.14118, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(BalanceNoteShown(1, c.ratio), c.shown) << c.ratio;
        EXPECT_FALSE(BalanceNoteShown(0, c.ratio));
        EXPECT_FALSE(BalanceNoteShown(2, c.ratio));
    }
    for (QChar separator : {QChar('.'), QChar(',')}) {
        const QString hint = BalanceNoteHint(0.13, separator);
        const QString dot = QString(separator);
        EXPECT_TRUE(hint.startsWith(UiText(1520) + "\r\n")) << hint.toStdString();
        EXPECT_TRUE(hint.contains("Standard: +1,0°kh Alk -> 7" + dot + "13 mg/l Ca\r\n")) << hint.toStdString();
        EXPECT_TRUE(hint.endsWith("This recipe: +1,0°kh Alk -> 7" + dot + "69 mg/l Ca")) << hint.toStdString();
    }
    // "Standard: +1,0°kh Alk -> " is one fixed text; only the recipe's line is translated
    // (Dutch row 360 reads "Standaard").
    for (int language = 1; language <= 7; ++language) {
        SetCurrentLanguage(language);
        const QString hint = BalanceNoteHint(0.13, ',');
        EXPECT_TRUE(hint.contains("\r\nStandard: +1,0°kh Alk -> 7,13 mg/l Ca\r\n" + UiText(1984) + ": +1,0°kh Alk -> 7,69 mg/l Ca"))
            << language << hint.toStdString();
    }
    SetCurrentLanguage(2);
    // The coupling never divides by a ratio of 0: a recipe without one couples by the standard.
    TCAM_Recipe none = row(0);
    none.Def_Ca_Alk_Mode = 1;
    for (double ratio : {0.0, -0.1}) {
        none.Ca_Alk_BalanceRatio = ratio;
        EXPECT_EQ(CaAlkBalanceRatioInUse(none), kStandardCaAlkBalanceRatio);
    }
    EXPECT_EQ(CaAlkBalanceRatioInUse(row(8)), row(8).Ca_Alk_BalanceRatio);
}

TEST_F(Recipes, MaximaOfTheRecipeOrTheUser) {
    const TMaxPerDay user{15, 1.5, 35, false};
    TCAM_Recipe onlyAlk = row(0);
    onlyAlk.MaxDosageDayAlk = 1.5;
    struct Case { const char* what; const TCAM_Recipe& recipe; TMaxPerDay expected; };
    const Case cases[] = {
        {"own recipe", row(0), {15, 1.5, 35, false}},
        {"row 7", row(7), {60, 6, 200, true}},
        {"alkalinity only", onlyAlk, {15, 1.5, 35, true}},
    };
    for (const Case& c : cases) {
        const TMaxPerDay m = RecipeMaxPerDay(c.recipe, user);
        EXPECT_EQ(m.Ca, c.expected.Ca) << c.what;
        EXPECT_EQ(m.dKH, c.expected.dKH) << c.what;
        EXPECT_EQ(m.Mg, c.expected.Mg) << c.what;
        EXPECT_EQ(m.RecipeMaxPerDayActive, c.expected.RecipeMaxPerDayActive) << c.what;
    }
    struct Stored { double value, fallback, stored; };
    const Stored stored[] = {{0, 2.0, 2.0}, {-1, 20, 20}, {0.5, 2.0, 0.5}, {45, 40, 45}};
    for (const Stored& s : stored) EXPECT_EQ(UserMaxValue(s.value, s.fallback), s.stored);
}

TEST_F(Recipes, PremixedProductsAndMixingLines) {
    TCAM_Recipe x = row(95);
    EXPECT_FALSE(x.AllowDryDosage);
    struct Case { double addXX; bool premixed; };
    const Case cases[] = {{-1000, true}, {-500, false}, {-0.5, false}, {0, true}, {12.5, true}};
    for (const Case& c : cases) {
        x.MixingIFU_AddXX_Mg = c.addXX;
        EXPECT_EQ(IsPremixedRecipe(x), c.premixed) << c.addXX;
    }
    EXPECT_FALSE(IsPremixedRecipe(row(0))) << "dry dosage allowed";
    EXPECT_TRUE(MixingAmountShown(-1000, "Reef foundation A"));
    EXPECT_FALSE(MixingAmountShown(-1000, QString()));
    EXPECT_FALSE(MixingAmountShown(0, "x"));
}

TEST_F(Recipes, NamesOnTheSaltingPage) {
    EXPECT_EQ(SaltingPageRecipeName("Maker - Balling - Light"), "Maker \r\n Balling - Light");
    EXPECT_EQ(SaltingPageRecipeName("NoDash"), "NoDash");
    SetCurrentLanguage(2);
    const QStringList list = CamRecipeNameList();
    EXPECT_EQ(RecipeListIndex(list, 116), 116);
    EXPECT_EQ(RecipeListIndex(QStringList{"x"}, 116), 0);
    EXPECT_EQ(RecipeListIndex(QStringList{}, 116), -1);
}

TEST_F(Recipes, EditorRules) {
    struct Share { double typed, kept; };
    const Share shares[] = {{130, 100}, {-5, 0}, {40.25, 40.25}};
    for (const Share& s : shares) EXPECT_EQ(ClampShare(s.typed), s.kept);
    EXPECT_EQ(FormatRealFixed(AmountPerGallon(1, false), 4, '.'), "0.1280");
    EXPECT_EQ(FormatRealFixed(AmountPerGallon(1, true), 4, '.'), "0.1335");
    for (bool dry : {false, true}) EXPECT_NEAR(AmountPerLitre(AmountPerGallon(7.5, dry), dry), 7.5, 1e-12);
}

TEST_F(Recipes, EditorsOfARecipeAndTheTanksOwnCopy) {
    // The built-in values in the editors; a linked product shows the adaptation "balanced".
    const TRecipeEditors e116 = RecipeEditorValues(row(116));
    EXPECT_EQ(e116.MsCa, row(116).Ca);
    EXPECT_EQ(e116.TraceText[1], row(116).TraceText[1]);
    for (int mode : {0, 1, 2, 3}) {
        TCAM_Recipe x = row(0);
        x.Def_Ca_Alk_Mode = mode;
        EXPECT_EQ(RecipeEditorValues(x).CaAlkAdaptation, (std::array<int, 4>{0, 1, 1, -1})[mode]);
    }
    // The own recipe through the editors into row 0 and back gives the same values.
    TCAM_Recipe own = row(0);
    TRecipeEditors e = RecipeEditorValues(own);
    e.MsCa = 650;
    e.AlkRatio1 = 130; // held to 100 by the editor rule
    e.TraceAdd[4] = true;
    e.TraceText[4] = "Iodine";
    e.TraceAmount[4] = 2.5;
    e.WaterchangeText = "10%";
    ApplyEditorsToRecipe(e, own);
    EXPECT_EQ(own.Ca, 650);
    EXPECT_EQ(own.Def_NaHCO3_Ratio, 100);
    EXPECT_EQ(own.TraceText[4], "Iodine");
    EXPECT_EQ(own.WaterchangeRecTxt, "10%");
    // The tank's copy keeps every editor, the concentration mode and the recipe of the list.
    e.AlkRatio1 = 60;
    e.ConcentrationMode = 2;
    e.CaAlkAdaptation = 1;
    e.TraceText[2] = "Strontium\r\nSr";
    TTAnkRec tank;
    StoreTankRecipeBlock(e, 0, tank);
    EXPECT_EQ(tank.rezTraceTyp2, "Strontium<@CR@>Sr");
    EXPECT_EQ(tank.rezeptur, 0);
    EXPECT_EQ(TankRecipeBlock(tank), e);
}

} // namespace
