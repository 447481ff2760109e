// The nutrient pages as a user meets them in the real window: the assistant's ways into its
// pages and back, the check that follows the latest measurements, the reduction by recipe with
// its chooser, the raising salts, and what the settings file keeps of them.
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/Numbers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/NoPoXPage.h"
#include "dosing/ui/NutrientAssistant.h"
#include "dosing/ui/NutrientCheckPage.h"
#include "dosing/ui/NutrientRaisePage.h"
#include "i18n/Language.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "tables/NoPoXRecipes.h"
#include "tables/RaisingSalts.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"
#include "support/TypedKeys.h"

namespace {

// Drives the nutrient pages through a complete TForm1 built afresh for each test, with tanks and
// measurements in a temporary data folder. A test sets editors or calls the pages' handlers, then
// compares the labels, grids and page number that result. Dialogs do not open: a responder
// collects their text in messages and returns answer, so a test sets answer before the step that
// asks. Tanks come first where a dose is expected, since the pages work from the volume of the
// tank shown. The restart test discards the fixture's window and works on two others.
class NutrientPages : public ProcessStateTest {
protected:
    // The language and the dialog responder are in place before the window is constructed, so a
    // dialog raised during construction would be answered too. The state flags and the data folder
    // are set by hand, and ApplyLanguage comes last, on a window that already counts as ready.
    void SetUp() override {
        SetCurrentLanguage(2);
        SetDialogResponder([this](const DialogRecord& d) {
            // The lambda reads answer at the moment a dialog asks, not when it is installed, so
            // changing the member in a test takes effect at once.
            messages << d.text;
            return answer;
        });
        form = std::make_unique<TForm1>();
        InitImageListData(form->ImageLists);
        AppState& s = form->State;
        s.MainGuiReady = s.GridsReady = s.StartupDone = true;
        s.DataFolder = data.path();
        form->ApplyLanguage();
    }
    // The window goes first, while the responder can still answer a dialog raised by its
    // destruction. The responder is then cleared because its lambda holds this fixture's pointer,
    // which is invalid after the test.
    void TearDown() override {
        form.reset();
        SetDialogResponder({});
    }
    // Volumes rise by 100 l per tank: giveTanks(2) gives "Reef 1" with 200 l and "Reef 2" with 300
    // l. The expected doses below rest on the first tank's 200 l.
    void giveTanks(int n) {
        GiveTanks(*form, n, [](TTAnkRec& t, int i) {
            t.name = QStringLiteral("Reef %1").arg(i + 1);
            t.TankID = QStringLiteral("TANK-%1").arg(i + 1);
            t.Vol = 200 + 100 * i;
        });
    }
    NutrientCheckPage& check() { return *form->pages.get<NutrientCheckPage>(); }
    NoPoXPage& reduce() { return *form->pages.get<NoPoXPage>(); }
    NutrientRaisePage& raise() { return *form->pages.get<NutrientRaisePage>(); }
    int page() const { return form->PageControlMainView->TabIndex(); }
    // Visibility is judged relative to the page, so the answer does not depend on which page is in
    // front. A name that finds no widget gives false, the same as a hidden one.
    bool shown(const char* name, int onPage) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(form->Pages[onPage]);
    }
    QString cell(int row, int column) { return check().Model->index(row, column).data().toString(); }
    // Whether a cell of the check's grid shows a pixel of the colour (its text is painted in it).
    bool cellPainted(int row, int column, const QColor& color) {
        QTableView* g = check().SGNutrientCheck;
        const QImage image = g->viewport()->grab().toImage();
        const QRect r = g->visualRect(check().Model->index(row, column));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == color) return true;
        return false;
    }
    // Expected amounts are built with the program's own formatter instead of being written out, so
    // they carry whatever decimal separator it uses.
    static QString fixed(double v, int decimals) { return FormatRealFixed(v, decimals); }

    // Declared before the window, so that the folder outlives it: members are destroyed in reverse
    // order, and QTemporaryDir deletes its folder on destruction.
    QTemporaryDir data;
    std::unique_ptr<TForm1> form;
    QStringList messages;
    int answer = mrNo;
};

// Three sets of values run through one page: moderate nitrate and phosphate, which suit the first
// two rows, then very low ones, which suit the last row, then ammonium alone. Since the page is
// reused, each step also shows that the texts and colours of the step before are replaced.
TEST_F(NutrientPages, TheCheckClassifiesWhatIsTyped) {
    check().SE_NutrientInfo_NO3->setValue(5);
    check().SE_NutrientInfo_PO4->setValue(0.05);
    check().SE_NutrientInfo_NH4->setValue(0);
    EXPECT_EQ(cell(0, 0), "Fish and soft coral");
    EXPECT_EQ(cell(0, 1), fixed(10, 1) + " [mg/l]");
    EXPECT_EQ(cell(0, 5), "Well suited");
    EXPECT_EQ(cell(1, 5), "Well suited");
    EXPECT_EQ(cell(2, 5), "Not suitable");
    EXPECT_EQ(cell(3, 5), "Not suitable");
    EXPECT_EQ(check().Model->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Suitable Y/N?");
    // One bar belongs to each grid row, in the same order: the two rows rated "Well suited" have
    // 100 % and 90 %, the two rated "Not suitable" 79 % and 20 %.
    const QStringList bars = {"100 %", "90 %", "79 %", "20 %"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(check().PBNutrientScore[i]->text(), bars[i]) << i;
    EXPECT_FALSE(check().LNO4IsZeroWarning->isVisibleTo(form->Pages[Page::NutrientCheck]));
    EXPECT_TRUE(cellPainted(0, 5, QColor(0, 128, 0))) << "well suited in green";
    EXPECT_TRUE(cellPainted(3, 5, QColor(255, 0, 0))) << "not suitable in red";
    EXPECT_TRUE(cellPainted(0, 1, QColor(165, 42, 42))) << "the nitrate recommendation in its colour";

    check().SE_NutrientInfo_NO3->setValue(0.15);
    check().SE_NutrientInfo_PO4->setValue(0.004);
    EXPECT_EQ(cell(3, 5), "Well suited");
    EXPECT_EQ(cell(2, 5), "Limited suitability");
    EXPECT_TRUE(cellPainted(2, 5, QColor(255, 140, 0)));
    // The warning was hidden at 5 and 0.05 and shows at 0.15 and 0.004, so it appears for low
    // values that are still above zero.
    EXPECT_TRUE(check().LNO4IsZeroWarning->isVisibleTo(form->Pages[Page::NutrientCheck]));
    EXPECT_EQ(check().LNO4IsZeroWarning->text(), UiText(1377));

    // A negative value becomes 0 before the check runs.
    check().SE_NutrientInfo_NH4->setValue(0.3);
    EXPECT_EQ(check().PBNutrientScore[0]->text(), "0 %");
    check().SE_NutrientInfo_NH4->setValue(-1);
    EXPECT_EQ(check().SE_NutrientInfo_NH4->value(), 0);
    EXPECT_EQ(check().PBNutrientScore[0]->text(), "100 %");

    // Typed by the user the same: the editor shows the 0 it became, and the check follows it.
    form->show();
    form->showPage(Page::NutrientCheck);
    // Puts the score back to 0 % before the keys are typed. Without this the 100 % at the end
    // would already stand there and prove nothing about the typed entry.
    check().SE_NutrientInfo_NH4->setValue(0.3);
    ASSERT_EQ(check().PBNutrientScore[0]->text(), "0 %");
    for (TFloatSpinEdit* e : {check().SE_NutrientInfo_NH4, check().SE_NutrientInfo_NO3}) {
        TypeAndEnter(e, "-0,3");
        EXPECT_EQ(e->value(), 0) << e->objectName().toStdString();
        // The text is compared besides the value, since an editor could hold 0 while still
        // displaying the typed "-0,3".
        EXPECT_EQ(e->text(), e->textFromValue(0)) << e->objectName().toStdString();
    }
    EXPECT_EQ(check().PBNutrientScore[0]->text(), "100 %");
}

// Shows that the newest value is sought for each parameter separately, not taken from the newest
// record as a whole. Nitrate comes from the record of day 45001, while phosphate and ammonium are
// missing there and come from day 45000.
TEST_F(NutrientPages, TheCheckFollowsTheLatestMeasurementsOfTheTankShown) {
    EXPECT_EQ(check().SE_NutrientInfo_NO3->value(), 2.0) << "start values";
    EXPECT_EQ(check().SE_NutrientInfo_PO4->value(), 0.05);
    giveTanks(2);
    // The second tank has measured nitrate twice and phosphate and ammonium once.
    AppState& s = form->State;
    // Builds a record from pairs of slot and value. A slot counts as measured through its flag in
    // Measured, so slots left out stay unmeasured instead of reading as 0. The date also makes the
    // ID: 45000 gives "R45000".
    const auto record = [](double date, std::initializer_list<std::pair<int, double>> values) {
        TMeasurementRec r;
        r.date = date;
        r.ID = QStringLiteral("R%1").arg(date);
        for (const auto& [slot, v] : values) {
            r.Measured[static_cast<size_t>(slot)] = true;
            r.Values[static_cast<size_t>(slot)] = v;
        }
        r.ChangedLocally = true;
        return r;
    };
    s.LocalMeasurements.clear();
    // The slots used here are 2 for nitrate, 5 for phosphate, 7 for ammonium and 1 for nitrite, as
    // the four editors show further down. The older nitrate of 12 must lose against the later
    // 0.15.
    s.LocalMeasurements.append(record(45000, {{2, 12}, {5, 0.2}, {7, 0.02}}));
    s.LocalMeasurements.append(record(45001, {{2, 0.15}, {1, 0.01}}));
    // The records are written to the second tank's folder while the list in memory is only a
    // carrier. It is emptied afterwards, so the values seen after the tank is selected must have
    // been read from the file.
    ASSERT_TRUE(SaveAllMeasurements_Local(s, TankFolderPath(s.DataFolder, s.TankList[1].TankID)));
    s.LocalMeasurements.clear();
    SelectTankAsUser(*form, 1);
    EXPECT_EQ(check().SE_NutrientInfo_NO3->value(), 0.15);
    EXPECT_EQ(check().SE_NutrientInfo_PO4->value(), 0.2);
    EXPECT_EQ(check().SE_NutrientInfo_NH4->value(), 0.02);
    EXPECT_EQ(check().SE_NutrientInfo_NO2->value(), 0.01);
    // The check ran on them: phosphate 0.2 is too much for hard corals.
    EXPECT_EQ(cell(0, 5), "Limited suitability");
    EXPECT_EQ(cell(2, 5), "Not suitable");
    EXPECT_EQ(check().PBNutrientScore[0]->text(), "90 %");
}

// Walks each button to its page and back by the picture on that page. The last two rows start with
// another page in front than the one they return to: page 12 is entered from page 9 but its
// picture leads to page 10. The way back therefore belongs to the picture and is not a history of
// visited pages.
TEST_F(NutrientPages, TheAssistantLeadsToItsPagesAndBack) {
    NutrientAssistant& a = *form->pages.get<NutrientAssistant>();
    const struct {
        QPushButton* button;
        int page;
        const char* back; // the previous-page picture, which returns to the page before
        int backTo;
    } ways[] = {
        {a.BtnNCircle, 5, "ImgBack2Last_N3", 4},         {a.BtnPCircle, 6, "ImgBack2Last_PO4", 4},
        {a.BtnImproveCycling, 7, "ImgBack2Last_CyclePlus", 4}, {a.BtnMyTankIsCycling, 8, "ImgBack2Last_Cycle", 4},
        {a.BtnLowerNutrients, 9, "ImgBack2Last_NMinus", 4}, {a.BtnRaiseNutrients, 10, "ImgBack2Last_NPlus", 4},
        {a.BtnNutrientCheck, 13, "ImgBack2Last_NCheck", 4}, {a.BtnNutrientsRed, 11, "ImgBack2Last_NMinRec", 9},
        {a.BtnNutrientsPlus, 12, "ImgBack2Last_NPluRec", 10},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.page);
        EXPECT_FALSE(w.button->text().isEmpty());
        // QPushButton::click works on an enabled button whether or not its page is in front, so
        // the rows need no navigation beforehand.
        w.button->click();
        EXPECT_EQ(page(), w.page);
        auto* back = form->findChild<TImage*>(QString::fromLatin1(w.back));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isVisibleTo(form->Pages[w.page]));
        // The signal is emitted directly instead of sending a mouse event, so the picture needs no
        // position on the screen.
        Q_EMIT back->clicked();
        EXPECT_EQ(page(), w.backTo);
    }
    EXPECT_EQ(a.BtnNCircle->text(), "Nitrogen cycle");
    EXPECT_EQ(ShortHint(Hint(a.HintImg[1])), "Nitrification # 1 ");
    EXPECT_EQ(ShortHint(Hint(a.HintImgP[2])), "Withdrawal Phosphates # 2 ");
}

// The same two pages are reached by two routes. The menu's shortcuts hide the picture that leads
// back to the assistant, and entering through the assistant must show it again, so the last step
// reuses the page on which the shortcut has just hidden it.
TEST_F(NutrientPages, TheMenuShortcutsNeedATankAndHideTheWayBack) {
    auto* reduceDirect = form->findChild<QPushButton*>(QStringLiteral("BtnNutrientsRedDirect"));
    auto* raiseDirect = form->findChild<QPushButton*>(QStringLiteral("BtnNutrientsAddDirect"));
    ASSERT_TRUE(reduceDirect && raiseDirect);
    // Starts from a page that is neither target, so staying there can be told apart from a jump.
    form->PageControlMainView->setTabIndex(Page::Convert);
    answer = mrNo;
    reduceDirect->click();
    // The list holds every dialog since SetUp, so a count of 1 also says that nothing was asked
    // before this click.
    EXPECT_EQ(messages.size(), 1) << "asked whether to add a tank";
    EXPECT_EQ(page(), Page::Convert) << "nothing else happens";
    giveTanks(1);
    reduceDirect->click();
    EXPECT_EQ(page(), Page::NutrientReduce);
    EXPECT_FALSE(shown("ImgBack2Last_NMinus", Page::NutrientReduce));
    raiseDirect->click();
    EXPECT_EQ(page(), Page::NutrientRaise);
    EXPECT_FALSE(shown("ImgBack2Last_NPlus", Page::NutrientRaise));
    form->pages.get<NutrientAssistant>()->BtnRaiseNutrientsClick();
    EXPECT_TRUE(shown("ImgBack2Last_NPlus", Page::NutrientRaise)) << "from the assistant the way back shows";
}

// The steps build on each other: the level chosen for one recipe is carried into the next, and
// recipe 12 with its single level brings it back to the first. Reordering the calls to choose
// changes the expected doses.
TEST_F(NutrientPages, TheReductionRecipeDecidesPanelsAndDose) {
    giveTanks(1); // 200 l
    TFormNoPoX_Recipe& chooser = *reduce().FormNoPoX_Recipe;
    // Chooses as the dialog does: FormShow prepares the rows, then the click names a row. The row
    // is looked up by recipe number because the sorted grid does not follow the numbering.
    const auto choose = [&](int recipe) {
        chooser.FormShow();
        chooser.SNoPoXRecipeSelClickCell(chooser.Model->RowOfRecipe(recipe));
    };
    choose(9); // vodka, mixed by the user, one component
    EXPECT_EQ(form->State.CurrentNoPoXNr, 9);
    // Recipes are numbered from 1 and the list's entries from 0, so recipe 9 stands at index 8.
    EXPECT_EQ(reduce().CBNoPOX->ItemIndex(), 8);
    EXPECT_EQ(reduce().LNoPoXRecipeName->text(), "Vodka Method");
    EXPECT_TRUE(shown("PanNoPoXStock01", 11));
    EXPECT_TRUE(shown("PanNoPoXStock02", 11));
    EXPECT_TRUE(shown("LNoPOX_Info01", 11));
    // 200 x 0.005 = 1.0 ml, written with three decimals. The third level below doubles it to 2.0
    // ml, written with two.
    EXPECT_EQ(reduce().LNoPoXDosage->text(), fixed(1.0, 3) + " [ml]") << "200 l at 0.005 ml per litre";
    // The note stands under the amounts.
    EXPECT_GE(reduce().LNoPOX_Info01->y(), reduce().LNoPoXStockAmounts->geometry().bottom());
    reduce().ComboNoPoX_NLevel->setItemIndex(2);
    reduce().ComboNoPoX_NLevelChange();
    EXPECT_EQ(reduce().LNoPoXDosage->text(), fixed(2.0, 2) + " [ml]");

    choose(7); // a product with its maker and one component: no stock to mix
    EXPECT_FALSE(shown("PanNoPoXStock01", 11));
    EXPECT_FALSE(shown("PanNoPoXStock02", 11));
    EXPECT_EQ(reduce().ComboNoPoX_NLevel->ItemIndex(), 2) << "the level stays while the list has it";
    EXPECT_EQ(reduce().LNoPoXDosage->text(), fixed(4.0, 2) + " [ml]");
    choose(12); // counted in drops
    EXPECT_EQ(reduce().ComboNoPoX_NLevel->ItemIndex(), 0) << "one level only";
    EXPECT_EQ(reduce().LNoPoXDosage->text(), "2 " + UiText(1403));

    // The dosing unit switched to fluid ounces: the dose and the stock solution follow.
    choose(9);
    UnitSettingsPage& units = *form->pages.get<UnitSettingsPage>();
    units.CBUnitySystemBalLiq->setItemIndex(2);
    units.CBUnitySystemBalLiqChange();
    EXPECT_EQ(reduce().LNoPoXDosage->text(), fixed(1.0 / 29.5735, 3) + " [fl oz]");
    EXPECT_TRUE(reduce().LNoPoXStockAmounts->text().endsWith(" [fl oz]"));
}

// Checks order, scrolling and filter on a chooser that is really on screen. The size is fixed and
// the window awaited before the rows are examined, since how far the grid scrolls depends on its
// height.
TEST_F(NutrientPages, TheChooserSortsFiltersAndKeepsTheCurrentRecipeInView) {
    TFormNoPoX_Recipe& chooser = *reduce().FormNoPoX_Recipe;
    chooser.resize(640, 420);
    chooser.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    // Products first by maker, the user's own recipes after them.
    EXPECT_EQ(chooser.Model->rows().front().manufacturer, "Aqua Light");
    EXPECT_EQ(chooser.Model->rows().back().recipe, 9);
    // Recipe 16 stands in the first row and recipe 9 in the last, so both ends of the scroll range
    // are tried. FormShow is called again each time to make the chooser take up the recipe set in
    // the state.
    for (int recipe : {16, 9}) { // the first row and the last
        form->State.CurrentNoPoXNr = recipe;
        chooser.FormShow();
        // SelectedRow and TopRow count from 1 while RowOfRecipe counts from 0, hence the + 1. The
        // top row may not lie beyond the selected one, or the selection would be above the view.
        const int row = chooser.Model->RowOfRecipe(recipe) + 1;
        EXPECT_EQ(chooser.SelectedRow(), row);
        EXPECT_GE(chooser.TopRow(), 1);
        EXPECT_LE(chooser.TopRow(), 13);
        EXPECT_LE(chooser.TopRow(), row);
    }
    QTest::keyClicks(chooser.ESGFilter, QStringLiteral("fauna"));
    int visible = 0;
    // The filter hides rows in the view and leaves the model's count unchanged, so the rows still
    // visible are counted one by one.
    for (int r = 0; r < chooser.Model->rowCount(); ++r) visible += !chooser.SNoPoXRecipeSel->isRowHidden(r);
    EXPECT_EQ(visible, 2) << "the maker's two products";
    EXPECT_TRUE(chooser.ImgDelFilter->isVisible());
    QTest::keyClick(chooser.ESGFilter, Qt::Key_Escape);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_TRUE(chooser.ESGFilter->text().isEmpty()) << "closing empties the filter";
}

// Each page has a litre editor and a gallon editor for the same volume, and the dosing unit
// decides which one shows. Both pages go through the same steps by way of the table of twins.
TEST_F(NutrientPages, TankVolumesAreShownAndMirroredByTheDosingUnit) {
    // US units with the dosing volume in millilitres: the litre editors show and act; in fluid
    // ounces the gallon editors do (60 gal = 60 x 3.78541 = 227.12 l).
    giveTanks(1);
    UnitSettingsPage& units = *form->pages.get<UnitSettingsPage>();
    units.RB_US_Units->click();
    struct Twin { const char* what; TFloatSpinEdit* litres; TFloatSpinEdit* gallons; QLabel* caption; };
    const Twin twins[] = {
        {"reduction", reduce().SENoPoX_TanksizeInLiter, reduce().SENoPoX_TanksizeInGal,
         form->findChild<QLabel*>(QStringLiteral("LNP_RedVolUnit"))},
        {"raising", raise().SENRaiseInLiter, raise().SENRaiseInGal, form->findChild<QLabel*>(QStringLiteral("LTanksizeUnitNRaise"))},
    };
    for (int unit : {1, 2}) {
        units.CBUnitySystemBalLiq->setItemIndex(unit);
        units.CBUnitySystemBalLiqChange();
        for (const Twin& t : twins) {
            ASSERT_TRUE(t.caption) << t.what;
            // Asked relative to the direct parent, this tells whether the editor itself was
            // hidden, whatever page is in front.
            EXPECT_EQ(t.litres->isVisibleTo(t.litres->parentWidget()), unit == 1) << t.what << unit;
            EXPECT_EQ(t.gallons->isVisibleTo(t.gallons->parentWidget()), unit == 2) << t.what << unit;
            EXPECT_EQ(t.caption->text(), UnitText(138, unit)) << t.what << unit;
            if (unit == 1) {
                SetLinked(t.litres, 150);
                // 150 / 3.78541 is about 39.626. The tolerance of 1e-9 demands the unrounded
                // quotient: a twin rounded to one decimal, 39.6, would fail.
                EXPECT_NEAR(LinkedValue(t.gallons), 150 / 3.78541, 1e-9) << t.what;
            } else {
                SetLinked(t.gallons, 60);
                EXPECT_NEAR(LinkedValue(t.litres), 60 * 3.78541, 1e-9) << t.what;
            }
        }
    }
}

// The amounts scale with the volume. At 200 l, 5 mg/l of nitrate needs 10.0 ml, and at 400 l the
// same rise needs 20.0 ml.
TEST_F(NutrientPages, RaisingFollowsTheTankVolume) {
    giveTanks(1); // 200 l
    EXPECT_EQ(LinkedValue(raise().SENRaiseInLiter), 200);
    EXPECT_NEAR(LinkedValue(raise().SENRaiseInGal), 200 / 3.78541, 1e-9);
    raise().SERaiseNO3->setValue(5);
    EXPECT_EQ(raise().LNO3RaiseResult->text(), fixed(10, 1) + " [ml]");
    raise().SERaisePo4->setValue(0.05);
    EXPECT_EQ(raise().LPO4RaiseResult->text(), fixed(1, 2) + " [ml]");
    // The fifth phosphate salt needs a tenth of the first one's volume for the same 0.05: 0.10 ml
    // instead of 1.00 ml.
    raise().ComboRaisePO4->setItemIndex(4);
    raise().ComboRaisePO4Change();
    EXPECT_EQ(raise().LPO4RaiseResult->text(), fixed(0.1, 2) + " [ml]");
    EXPECT_TRUE(raise().LPO4RaiseResult->text().size() > 0);
    // The salt table is read from index 1 while the list counts from 0, so the first entry in the
    // list is No3RaisingSalts[1].
    EXPECT_TRUE(raise().LNO3RaiseRecipe->text().startsWith("- " + fixed(No3RaisingSalts[1].SaltPerLitre, 1)));
    // The tank's volume changed: the results follow.
    form->State.TankList[0].Vol = 400;
    form->pages.get<TTanksModel>()->TankVolChange();
    EXPECT_EQ(raise().LNO3RaiseResult->text(), fixed(20, 1) + " [ml]");
    EXPECT_EQ(LinkedValue(reduce().SENoPoX_TanksizeInLiter), 400);
}

// The selections are made in English, before the switch, with entries other than the first. A list
// that fell back to its first entry while being refilled would therefore be noticed.
TEST_F(NutrientPages, TheTextsFollowTheLanguage) {
    giveTanks(1); // 200 l
    reduce().SelectRecipe(12); // dosed in drops
    reduce().CBNoPOXChange();
    reduce().ComboNoPoX_NLevelChange();
    raise().ComboRaiseNO3->setItemIndex(2);
    raise().ComboRaiseNO3Change();
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(reduce().CBNoPOX->ItemIndex(), 11) << "the list refilled in German, its entry kept";
    EXPECT_EQ(reduce().CBNoPOX->currentText(), NoPoXRecipes[12].name.text(1));
    EXPECT_EQ(reduce().LNoPoX_RecInfo01->text(), NoPoXRecipes[12].RecipeInfo.text(1));
    EXPECT_EQ(reduce().LNoPoXDosage->text(), "2 " + UiText(1403));
    // The dose stands to the right of its heading, whose width changes with the language. The
    // position is worked out from the German heading, so a dose left at its English place fails
    // unless both headings are equally wide.
    EXPECT_EQ(reduce().LNoPoXDosage->x(), reduce().LNoPox_Header04->x() + reduce().LNoPox_Header04->sizeHint().width() + 20)
        << "20 pixels after its heading";
    EXPECT_EQ(raise().ComboRaiseNO3->currentText(), UiText(498));
    EXPECT_TRUE(raise().LNO3RaiseRecipe->text().endsWith(UiText(431)));
    EXPECT_EQ(cell(0, 0), UiText(1296));
    EXPECT_EQ(check().Model->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), UiText(1373));
    EXPECT_EQ(form->pages.get<NutrientAssistant>()->BtnNCircle->text(), UiText(1322));
    // The comparisons above read their expected text from the table in the current language, so
    // they would also hold if the language had not changed. This line rules that out.
    EXPECT_NE(UiText(1322), "Nitrogen cycle") << "German, not English";
}

// The nitrate salt and the reduction recipe survive a restart, the phosphate salt does not: entry
// 5 is chosen and the next window shows entry 0.
TEST_F(NutrientPages, TheListsAreKeptInTheSettingsFile) {
    // The fixture's own window is destroyed first, because the helper hands its own windows to the
    // two steps.
    form.reset();
    AcrossARestart(
        [](TForm1& f) {
            f.pages.get<NutrientRaisePage>()->ComboRaiseNO3->setItemIndex(3);
            f.pages.get<NutrientRaisePage>()->ComboRaisePO4->setItemIndex(5);
            f.pages.get<NoPoXPage>()->SelectRecipe(14);
            f.pages.get<NoPoXPage>()->CBNoPOXChange();
        },
        [](TForm1& next) {
            EXPECT_EQ(next.pages.get<NutrientRaisePage>()->ComboRaiseNO3->ItemIndex(), 3);
            EXPECT_EQ(next.pages.get<NutrientRaisePage>()->ComboRaisePO4->ItemIndex(), 0) << "the phosphate salts start at the first";
            // Cuts the salt's name out of the recipe text: the part after the first double space,
            // up to the line break. Entry 3 of the list is No3RaisingSalts[4], since the table is
            // read from 1.
            EXPECT_EQ(next.pages.get<NutrientRaisePage>()->LNO3RaiseRecipe->text().section(QStringLiteral("  "), 1, 1).section(QStringLiteral("\r\n"), 0, 0),
                      No3RaisingSalts[4].SaltName);
            EXPECT_EQ(next.pages.get<NoPoXPage>()->CBNoPOX->ItemIndex(), 13);
            EXPECT_EQ(next.State.CurrentNoPoXNr, 14);
        });
}

} // namespace
