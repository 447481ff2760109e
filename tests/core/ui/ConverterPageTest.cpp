/*
 * Types into the converter page and clicks its buttons, then compares the texts its fields show,
 * first in a plain window and then inside the main form with its settings file. Within a group of
 * fields the one entered last is the source: it is highlighted, its number is kept in the Tag of
 * the group's button, and a click on that button converts from it to the others. The page asks for
 * its surroundings, such as the unit system, through callbacks in Inputs, and takes up a new unit
 * system when UpdateUnits is called.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/Converter.h"
#include "core/Units.h"
#include "core/ui/ConverterPage.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

namespace {

// Puts a fresh page in a shown and active window for each test, because entering a field works
// through keyboard focus, which only an active window hands out.
class Converter : public ProcessStateTest {
protected:
    void SetUp() override {
        // Language 2 gives the English captions that the tests compare with.
        SetCurrentLanguage(2);
        window.resize(738, 554);
        // The window is the parent and deletes the page, so the pointer is never deleted here.
        page = new ConverterPage(&window);
        // Reads the member at each call, so a test switches units by setting unitSystem and then
        // calling UpdateUnits.
        page->Inputs.UnitSystem = [this] { return unitSystem; };
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    int unitSystem = 1; // the unit system the page reads

    // findChild gives null for a name the page does not have, so the names in the tables must
    // match the object names exactly.
    TFloatSpinEdit* field(const char* name) { return window.findChild<TFloatSpinEdit*>(QString::fromLatin1(name)); }
    QString text(const char* name) { return field(name)->text(); }
    // Taking the focus is what makes a field the source. The events are handled before returning
    // so that the tag and the highlight are up to date for the checks that follow.
    void enter(TFloatSpinEdit* f) {
        f->setFocus();
        QApplication::processEvents();
    }
    // The user replaces the field's text.
    void type(TFloatSpinEdit* f, const QString& value) {
        enter(f);
        // Selected first so that the keys replace the old number instead of being inserted into
        // it.
        f->selectAll();
        QTest::keyClicks(f, value);
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // What the field paints behind its text: the highlight of the source or the white of the others.
    bool highlighted(TFloatSpinEdit* f) {
        const QImage shown = f->grab().toImage();
        // The geometry is relative to the field, the same origin as the grabbed picture, so it can
        // be used to pick the pixel.
        const QRect edit = f->findChild<QLineEdit*>()->geometry();
        const QColor c = shown.pixelColor(edit.right() - 2, edit.center().y());
        return c != QColor(Qt::white);
    }

    QWidget window;
    ConverterPage* page = nullptr;
};

TEST_F(Converter, CalculateBeforeAnyFieldWasEnteredConvertsFromTheFirstField) {
    const struct {
        const char* what;
        // A pointer to member lets the table name a button; page->*c.button then picks it from the
        // page of the running test.
        QPushButton* ConverterPage::*button;
        const char* source;
        double value;
        std::vector<std::pair<const char*, const char*>> shown;
    } cases[] = {
        {"volume", &ConverterPage::BtnLiter2Gal, "SE_L", 100, {{"SE_Gal", "26.4"}}},
        {"weight", &ConverterPage::BtnGramm2Oz, "SE_Gramm", 1000, {{"SE_Oz", "35.3"}}},
        {"temperature", &ConverterPage::BtnCelsius2Fahrenheit, "SE_Celsius", 25, {{"SE_Fahrenheit", "77.0"}}},
        {"alkalinity", &ConverterPage::BtnDh2mEq, "SE_ConvertDH", 8, {{"SE_ConvertmEq", "2.848"}, {"SE_Convertppm", "142.8"}}},
        {"salinity", &ConverterPage::BtnCalcFromSalinity, "SESalinity", 35,
         {{"SEDensity", "1.02334"}, {"SERelDensity", "1.02632"}, {"SECond", "53.07"},
          {"SEDensity25", "1.02334"}, {"SERelDensity25", "1.02632"}, {"SECond25", "53.07"}}},
    };
    for (const auto& c : cases) {
        QPushButton* button = page->*c.button;
        // Tag 0 stands for the first field of a group, which is the source and highlighted before
        // anything was entered.
        EXPECT_EQ(Tag(button), 0) << c.what;
        EXPECT_TRUE(highlighted(field(c.source))) << c.what;
        // setValue does not move the focus, so the source is still the one the page started with.
        field(c.source)->setValue(c.value);
        click(button);
        // Compares the shown text, so the number of decimals counts too: 100 l are 26.417 gal and
        // must appear as 26.4.
        for (const auto& [name, shown] : c.shown) EXPECT_EQ(text(name).toStdString(), shown) << c.what << " " << name;
    }
}

TEST_F(Converter, EnteringAFieldMakesItTheSource) {
    const struct {
        const char* what;
        const char* source;
        double value;
        QPushButton* ConverterPage::*button;
        // The source's place in its group, counted from 0: for alkalinity dKH is 0, meq/l 1 and
        // ppm 2.
        int tag;
        std::vector<std::pair<const char*, const char*>> shown;
    } cases[] = {
        {"gallons", "SE_Gal", 1, &ConverterPage::BtnLiter2Gal, 1, {{"SE_L", "3.8"}}},
        {"ounces", "SE_Oz", 1, &ConverterPage::BtnGramm2Oz, 1, {{"SE_Gramm", "28.3"}}},
        {"°F", "SE_Fahrenheit", 212, &ConverterPage::BtnCelsius2Fahrenheit, 1, {{"SE_Celsius", "100.0"}}},
        // The ppm come from the unrounded 2.809 dKH, not from the shown 2.81.
        {"meq/l", "SE_ConvertmEq", 1, &ConverterPage::BtnDh2mEq, 1, {{"SE_ConvertDH", "2.81"}, {"SE_Convertppm", "50.1"}}},
        {"ppm", "SE_Convertppm", 142.8, &ConverterPage::BtnDh2mEq, 2, {{"SE_ConvertDH", "8.00"}, {"SE_ConvertmEq", "2.848"}}},
        // The density's own referred field keeps the value of its change handler.
        {"density", "SEDensity", 1.02319, &ConverterPage::BtnCalcFromSalinity, 1,
         {{"SESalinity", "34.85"}, {"SEDensity25", "1.02323"}, {"SERelDensity", "1.02617"}, {"SERelDensity25", "1.02617"}}},
        {"salinity 10 psu", "SESalinity", 10, &ConverterPage::BtnCalcFromSalinity, 0,
         {{"SEDensity", "0.00000"}, {"SERelDensity", "0.00000"}, {"SECond", "17.02"}}},
    };
    for (const auto& c : cases) {
        TFloatSpinEdit* source = field(c.source);
        QPushButton* button = page->*c.button;
        enter(source);
        EXPECT_EQ(Tag(button), c.tag) << c.what;
        EXPECT_TRUE(highlighted(source)) << c.what;
        // Read-only fields are left out, because highlighted() takes any background other than
        // white for a highlight.
        for (const auto& [name, shown] : c.shown)
            if (!field(name)->isReadOnly()) {
                EXPECT_FALSE(highlighted(field(name))) << c.what << " " << name;
            }
        source->setValue(c.value);
        click(button);
        // The last row pins a partial result: at 10 psu both density fields show 0.00000 while the
        // conductivity is still worked out as 17.02.
        for (const auto& [name, shown] : c.shown) EXPECT_EQ(text(name).toStdString(), shown) << c.what << " " << name;
        // Nothing keeps the focus, so entering the same field again makes it the source again.
        EXPECT_EQ(QApplication::focusWidget(), nullptr) << c.what;
        EXPECT_TRUE(highlighted(source)) << c.what;
        // Set up only after the first entry, so it counts just the second one. Had the field kept
        // the focus after the click, setFocus would change nothing and the count would stay 0.
        QSignalSpy entered(source, &TFloatSpinEdit::Enter);
        enter(source);
        EXPECT_EQ(entered.count(), 1) << c.what;
    }
}

// No button is clicked in this test: the change handlers alone fill the referred fields, at the
// page's start temperature of 25.0 °C.
TEST_F(Converter, EditingAMeasuredValueRecomputesItsReferredField) {
    type(field("SEDensity"), QStringLiteral("1.02319"));
    EXPECT_EQ(text("SEDensity25"), QStringLiteral("1.02323"));
    type(field("SECond"), QStringLiteral("53.07"));
    EXPECT_EQ(field("SECond25")->Value(), *ReferredConductivity(25.0, 1.0, 53.07));
    type(field("SERelDensity"), QStringLiteral("1.02300"));
    EXPECT_EQ(field("SERelDensity25")->Value(), *ReferredRelDensity(25.0, 1.023));
}

TEST_F(Converter, AReferenceTemperatureInAGapOfTheWaterTableShowsNoRelativeDensity) {
    double tref = 38.0;
    // Captured by reference, so the later change of tref reaches the page without setting the
    // callback again.
    page->Inputs.RelDensTemp = [&tref] { return tref; };
    field("SESalinity")->setValue(35);
    click(page->BtnCalcFromSalinity);
    // Only the two relative density fields depend on the reference temperature when salinity is
    // the source; density and conductivity still get their numbers.
    EXPECT_EQ(text("SERelDensity"), QStringLiteral("---"));
    EXPECT_EQ(text("SERelDensity25"), QStringLiteral("---"));
    EXPECT_EQ(text("SEDensity"), QStringLiteral("1.02334"));
    EXPECT_EQ(text("SECond"), QStringLiteral("53.07"));

    // From the relative density nothing can be derived at all.
    type(field("SERelDensity"), QStringLiteral("1.02632"));
    // Typing into the field has also made it the source, so this click converts from the relative
    // density.
    click(page->BtnCalcFromSalinity);
    for (const char* name : {"SESalinity", "SEDensity", "SEDensity25", "SECond", "SECond25"})
        EXPECT_EQ(text(name), QStringLiteral("---")) << name;
    // The source keeps what the user typed even though nothing could be derived from it.
    EXPECT_EQ(text("SERelDensity"), QStringLiteral("1.02632"));

    // With a usable reference the numbers come back, also where the value stays the same.
    tref = 25.0;
    // The relative density is still the source, so another click is enough. The salinity therefore
    // returns as 35.05, computed back from 1.02632, and not as the 35 set at the start.
    click(page->BtnCalcFromSalinity);
    EXPECT_EQ(text("SEDensity"), QStringLiteral("1.02334"));
    EXPECT_EQ(text("SESalinity"), QStringLiteral("35.05"));
    EXPECT_NE(text("SECond25"), QStringLiteral("---"));
}

TEST_F(Converter, TheTemperatureTwinsFollowTheUnitSystem) {
    const struct {
        int unitSystem;
        const char* edited;
        const char* visible;
        const char* twin;
        const char* twinShows;
        const char* unit;
        const char* densityAt25;
    } cases[] = {
        {1, "SETemp", "SETemp", "SETempF", "68.0", "[°C]", "[g/cm³] at 25°C"},
        {2, "SETempF", "SETempF", "SETemp", "20.0", "[°F]", "[g/cm³] at 77°F"},
    };
    for (const auto& c : cases) {
        unitSystem = c.unitSystem;
        // Changing the member alone does nothing to the labels or to which twin is visible; the
        // page has to be told.
        page->UpdateUnits();
        EXPECT_TRUE(field(c.visible)->isVisible()) << c.unitSystem;
        EXPECT_FALSE(field(c.twin)->isVisible()) << c.unitSystem;
        EXPECT_EQ(page->LSalTempUnit1->text().toStdString(), c.unit);
        EXPECT_EQ(page->LDensityUnityT->text().toStdString(), c.densityAt25);
        // Both rows describe one temperature, 20 °C = 68 °F, entered once from either side.
        type(field(c.edited), QString::fromLatin1(c.unitSystem == 1 ? "20" : "68"));
        EXPECT_EQ(text(c.twin).toStdString(), c.twinShows) << c.unitSystem;
    }
    // In US units an edit of the hidden °C field no longer reaches the °F field.
    field("SETemp")->setValue(30);
    // Only the visible field drives its twin: 30 °C would be 86 °F, yet the value typed in °F
    // stays.
    EXPECT_EQ(field("SETempF")->Value(), 68.0);
}

// The converter does not limit what it converts: a typed number outside the fields' design
// limits is taken as typed, in either unit system.
TEST_F(Converter, TypedValuesOutsideTheDesignLimitsAreTaken) {
    const struct {
        int unitSystem;
        const char* name;
        const char* typed;
        double value;
    } cases[] = {
        {1, "SETemp", "-10", -10},         {1, "SE_L", "1500000", 1500000}, {1, "SE_ConvertDH", "-1", -1},
        {1, "SESalinity", "45", 45},       {1, "SEDensity", "0.998", 0.998}, {1, "SECond", "120", 120},
        {1, "SE_Celsius", "-20", -20},     {2, "SETempF", "120", 120},      {2, "SETempF", "-4", -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.typed);
        unitSystem = c.unitSystem;
        page->UpdateUnits();
        TFloatSpinEdit* f = field(c.name);
        type(f, QString::fromLatin1(c.typed));
        // Return ends the edit, the moment at which a spin box could still correct or refuse the
        // text.
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(f->Value(), c.value) << "taken, not refused";
    }
}

TEST_F(Converter, SwitchingUnitsRelabelsWithoutConvertingValues) {
    field("SETemp")->setValue(26.5);
    field("SEDensity")->setValue(1.02400);
    // Taken before the switch: 26.5 °C gives 79.7 °F, and the way to US units and back must leave
    // exactly this number.
    const double fahrenheit = field("SETempF")->Value();
    unitSystem = 2;
    page->UpdateUnits();
    EXPECT_EQ(page->LCondUnityT->text(), UiText(158));
    unitSystem = 1;
    page->UpdateUnits();
    EXPECT_EQ(page->LCondUnityT->text(), UiText(41));
    EXPECT_EQ(field("SETemp")->Value(), 26.5);
    EXPECT_EQ(field("SETempF")->Value(), fahrenheit);
    EXPECT_EQ(field("SEDensity")->Value(), 1.024);
}

TEST_F(Converter, DoubleClickSetsTheStandardValues) {
    // The callbacks return values unlike the page's start values, so a double click that did
    // nothing would be noticed.
    page->Inputs.StdSalinity = [] { return 33.5; };
    page->Inputs.StdDensity = [] { return 1.0240; };
    page->Inputs.StdConductivity = [] { return 50.0; };
    page->Inputs.StdTemperature = [] { return 24.0; };
    const struct { const char* name; const char* shows; const char* referred; } cases[] = {
        {"SESalinity", "33.50", nullptr}, {"SEDensity", "1.02400", "SEDensity25"},
        {"SECond", "50.00", "SECond25"}, {"SETemp", "24.0", nullptr},
    };
    // The order of the rows matters: the temperature comes last, so the referred density is
    // computed at 25 °C and is not redone when the field drops to 24.
    for (const auto& c : cases) {
        QTest::mouseDClick(field(c.name), Qt::LeftButton);
        EXPECT_EQ(text(c.name).toStdString(), c.shows) << c.name;
    }
    EXPECT_EQ(field("SEDensity25")->Value(), *ReferredDensity(25.0, 1.024)); // still at 25 °C then
    EXPECT_EQ(text("SETempF"), QStringLiteral("75.2"));

    // In US units the shown °F field follows the standard temperature too.
    unitSystem = 2;
    page->UpdateUnits();
    page->Inputs.StdTemperature = [] { return 26.0; };
    // The standard temperature is given in °C even when the °F field is clicked: 26.0 * 9 / 5 + 32
    // = 78.8.
    QTest::mouseDClick(field("SETempF"), Qt::LeftButton);
    EXPECT_EQ(field("SETemp")->Value(), 26.0);
    EXPECT_EQ(text("SETempF"), QStringLiteral("78.8"));
}

TEST_F(Converter, StartValuesAndCaptions) {
    const std::pair<const char*, const char*> shown[] = {
        {"SETemp", "25.0"}, {"SETempF", "77.0"}, {"SEDensity", "1.02319"}, {"SEDensity25", "1.00000"},
        {"SERelDensity", "1.02617"}, {"SERelDensity25", "1.00000"}, {"SECond", "52.80"}, {"SESalinity", "0.00"},
        {"SE_L", "0.0"}, {"SE_ConvertmEq", "0.000"},
    };
    // The referred fields start at 1.00000 beside densities of 1.02319 and 1.02617, because they
    // are filled only by an edit or a calculation and not for the start values.
    for (const auto& [name, value] : shown) EXPECT_EQ(text(name).toStdString(), value) << name;
    EXPECT_EQ(page->LConversionsHeader->text(), QStringLiteral("Conversions"));
    EXPECT_EQ(page->GBSaltConvMain->title(), QStringLiteral("Salinity conversions"));
    EXPECT_EQ(page->BtnDh2mEq->text(), QStringLiteral("Calculate"));
    EXPECT_EQ(page->LSalConv3->text(), QStringLiteral("rel. density/spec. gravity"));
    EXPECT_EQ(page->BtnCalcFromSalinity->cursor().shape(), Qt::PointingHandCursor);
    page->SetRelDensityUnitTexts(QStringLiteral("[-]@20.0°C"), QStringLiteral("[-]@20.0°C at 25°C"));
    EXPECT_EQ(page->LRelDensityUnity->text(), QStringLiteral("[-]@20.0°C"));
    EXPECT_EQ(page->LRelDensityUnityT->text(), QStringLiteral("[-]@20.0°C at 25°C"));
}

// In every locale the page shows what it shows in English, with the user's decimal separator: a
// salinity typed with either separator gives the relative density of standard seawater.
TEST_F(Converter, StandardSeawaterInTheUsersNumberFormat) {
    const QString point = QLocale().decimalPoint();
    // Expected texts are written with a point and given the locale's separator here, so the same
    // table holds in each locale.
    const auto local = [&point](const char* text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), point); };
    for (const char* typed : {"35.0", "35,0"}) {
        type(field("SESalinity"), QString::fromLatin1(typed));
        click(page->BtnCalcFromSalinity);
        // Checks the number before the texts: a separator that was dropped would read as 350 and
        // not as 35.0.
        EXPECT_EQ(field("SESalinity")->Value(), 35.0) << typed;
        EXPECT_EQ(text("SERelDensity25"), local("1.02632")) << typed;
        EXPECT_EQ(text("SERelDensity"), local("1.02632")) << typed;
        EXPECT_EQ(text("SEDensity25"), local("1.02334")) << typed;
        EXPECT_EQ(text("SETemp"), local("25.0")) << typed;
    }
}

// EditorValue must agree with a real field because the restart test uses it to work out what a
// field holds after rounding.
TEST(ConverterFields, EditorValueRoundsAsTheFieldsDo) {
    TFloatSpinEdit f(nullptr, 2, 0.1);
    // Mostly values that end in a 5 just behind a tested decimal, where rounding is delicate.
    // 2.675 has no exact binary form, so at two decimals two ways of rounding could give 2.67 and
    // 2.68.
    const double values[] = {2.675, 1.005, 0.125, 34.845, -0.005, 53.065, 1.0233431, 26.41720, 99999.995};
    for (int decimals : {1, 2, 3, 5}) {
        f.setDecimals(decimals);
        for (double v : values) {
            f.setValue(v);
            EXPECT_EQ(EditorValue(v, decimals), f.Value()) << v << " with " << decimals;
        }
    }
}

TEST(ConverterInMainWindow, Page26HoldsTheConverter) {
    TForm1 form;
    QWidget* page = form.Pages[Page::Convert];
    EXPECT_EQ(page->objectName(), QStringLiteral("TSConvert"));
    // Made when the page is first shown.
    EXPECT_EQ(page->findChild<ConverterPage*>(), nullptr);
    // Switching the tab is enough to have the page made; the form itself is not shown yet.
    form.PageControlMainView->setTabIndex(Page::Convert);
    auto* converter = page->findChild<ConverterPage*>(QStringLiteral("ConverterPage"));
    ASSERT_NE(converter, nullptr);
    for (const char* name : {"SE_L", "SE_Gal", "SE_Gramm", "SE_Oz", "SE_Celsius", "SE_Fahrenheit", "SE_ConvertDH",
                             "SE_ConvertmEq", "SE_Convertppm", "SETemp", "SETempF", "SESalinity", "SEDensity",
                             "SEDensity25", "SERelDensity", "SERelDensity25", "SECond", "SECond25"})
        EXPECT_NE(page->findChild<TFloatSpinEdit*>(QString::fromLatin1(name)), nullptr) << name;
    form.show();
    Q_EMIT converter->Image84->clicked();
    EXPECT_EQ(form.PageControlMainView->TabIndex(), Page::Convert);
}

// The salinity converter's salinity, temperature, density and conductivity are kept in the
// settings file: what the user left on the page is there again after a restart, with the density's
// and the conductivity's referred fields computed for them.
TEST(ConverterInMainWindow, TheSalinityFieldsSurviveARestart) {
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator");
    // Starts from an empty folder, so that no settings file of an earlier run is loaded.
    QDir(dataRoot).removeRecursively();
    // The page is made on its first show; here the test makes it.
    const auto converterOf = [](TForm1& form) { return form.pages.get<ConverterPage>(); };
    {
        // The block ends the first form's life before the second is made, as a restart of the
        // program would.
        TForm1 form;
        // Connected before FormCreate, which already loads the settings file.
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI();
        ConverterPage* c = converterOf(form);
        // The temperature comes first, so that the density and the conductivity set below are
        // referred from 26.5 °C.
        c->SETemp->setValue(26.5);
        c->SESalinity->setValue(33.25);
        c->SEDensity->setValue(1.02401);
        c->SECond->setValue(50.5);
        form.FormClose();
    }
    TForm1 next;
    WireSettingsFile(next);
    next.FormCreate();
    // Without a loaded file the fields would merely hold their start values and the checks below
    // would say nothing about saving.
    ASSERT_TRUE(next.State.SettingsFileLoaded);
    ConverterPage* c = converterOf(next);
    const QString point = QLocale().decimalPoint();
    const auto local = [&point](const char* text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), point); };
    EXPECT_EQ(c->SETemp->text(), local("26.5"));
    EXPECT_EQ(c->SETempF->text(), local("79.7"));
    EXPECT_EQ(c->SESalinity->text(), local("33.25"));
    EXPECT_EQ(c->SEDensity->text(), local("1.02401"));
    EXPECT_EQ(c->SECond->text(), local("50.50"));
    // Expected at 26.5 and not at the start value of 25, so the restored temperature must have
    // been used. EditorValue rounds to the five decimals the field keeps.
    EXPECT_EQ(c->SEDensity25->Value(), EditorValue(*ReferredDensity(26.5, 1.02401), 5));
    EXPECT_EQ(c->SECond25->Value(), EditorValue(*ReferredConductivity(26.5, 1.0, 50.5), 2));
    QDir(dataRoot).removeRecursively();
}

// The converter is made on its first show: a start that never shows it keeps what the file holds
// (the settings model keeps the values, not the page), and the start after it shows them.
TEST(ConverterInMainWindow, AStartThatNeverShowsTheConverterKeepsItsValues) {
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator");
    QDir(dataRoot).removeRecursively();
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.State.IsFirstStart = false;
        // get() makes the page if it does not exist yet, so this first run has values to leave
        // behind.
        form.pages.get<ConverterPage>()->SETemp->setValue(21.5);
        form.pages.get<ConverterPage>()->SESalinity->setValue(31.75);
        form.FormClose();
    }
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI();
        // built() only asks and makes nothing, unlike get(), which would spoil what this run is
        // about.
        ASSERT_FALSE(form.pages.built<ConverterPage>());
        form.FormClose();
        // Asked again after closing, since saving must not make the page just to read its fields.
        ASSERT_FALSE(form.pages.built<ConverterPage>());
    }
    TForm1 next;
    WireSettingsFile(next);
    next.FormCreate();
    ASSERT_TRUE(next.State.SettingsFileLoaded);
    // The page is made only now, two starts after the values were entered, and has to pick them up
    // from the loaded settings.
    EXPECT_DOUBLE_EQ(next.pages.get<ConverterPage>()->SETemp->Value(), 21.5);
    EXPECT_DOUBLE_EQ(next.pages.get<ConverterPage>()->SESalinity->Value(), 31.75);
    QDir(dataRoot).removeRecursively();
}

} // namespace
