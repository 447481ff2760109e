// The salt calculator page as a user drives it: readings in each format, the bands and warnings,
// the measuring-tool chooser, the calculator buttons with the results form, the copy-back and the
// documentation entry across a restart.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/TankList.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "core/FormatSettings.h"
#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/ui/WPGridView.h"
#include "journal/ui/WaterParamsPage.h"
#include "salt/Salinity.h"
#include "salt/ui/SaltingPage.h"
#include "salt/ui/TFChooseMTool.h"
#include "salt/ui/TInfoSaltingForm.h"
#include "support/ProcessState.h"
#include "tables/BuiltInTables.h"
#include "support/TankSheetDriver.h"
#include "salt/ui/SaltingWindow.h"

namespace {

// Drives the salting page through its widgets and compares page, model and tank record afterwards.
// Message boxes and forms are answered by responders, which have to be installed before the click
// that opens the form. What the results form showed is kept in the members at the end, so a test
// can check it after the click has returned.
class SaltingPageTest : public SaltingWindow {
protected:
    // Goes through the radio group instead of setting the model, so that its change handling runs
    // as for a user.
    void setFormat(int item) { panel().RGInputFormatSalinity->setItemIndex(item); }
    // Types a value into an editor as a user does.
    static void type(TFloatSpinEdit* e, const QString& text) {
        // Selecting everything makes the typed keys replace the old text instead of joining it,
        // and Return ends the entry.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // The results form that the next calculation shows, answered by `close`.
    void onResults(const std::function<void(TInfoSaltingForm&)>& close) {
        // The callback is captured by value because the responder outlives this call, while the
        // parameter is just a reference. The responder stays installed, so one call can serve
        // several calculations.
        SetFormResponder([this, close](QDialog& d) {
            auto* f = qobject_cast<TInfoSaltingForm*>(&d);
            // Any other form is answered with 0, which is QDialog::Rejected.
            if (!f) return 0;
            // Read before the callback runs, since the callback closes the form.
            shownPage = f->PCInfoSalting->currentIndex();
            closeCaption = f->BtnCLoseNCopyParameters->text();
            caption = f->windowTitle();
            close(*f);
            return 1;
        });
    }

    // A tank read at 33 psu with its target at 35, typed in as the user does.
    void tankBelowItsTarget() {
        // The record gets the values first and the editors then repeat them, so that the page and
        // the models see them as entries. The 2 psu gap upwards makes the tank calculation one
        // that adds salt.
        addTank([](TTAnkRec& t) {
            t.salActual = 33;
            t.salTarget = 35;
        });
        type(form->pages.get<TargetsTab>()->MyStdSal, QStringLiteral("35"));
        type(page().SETanksActualSalDens, QStringLiteral("33"));
    }

    // -1 stands for no form shown. A test that expects no form sets it back first, as an earlier
    // calculation leaves its page number here.
    int shownPage = -1;
    QString closeCaption, caption;
};

TEST_F(SaltingPageTest, AFormatSwitchShowsTheStandardValueForAStoredZero) {
    // A density of 0 cannot be a real reading, so the page shows the standard 1.0232 in its place.
    addTank([](TTAnkRec& t) {
        t.densityActual = 0;
        t.densityTarget = 0;
    });
    setFormat(FormatDensity);
    EXPECT_EQ(page().SETanksActualSalDens->text(), local("1.0232"));
    EXPECT_EQ(page().SETanksTargetSalDens->text(), local("1.0232"));
    EXPECT_EQ(page().LActualSalUnit->text(), QStringLiteral("[g/cm³]"));
    EXPECT_EQ(page().LSWSalDensTxt->text(), UiText(31));
    EXPECT_EQ(page().LSaltAdapationSpecifiedIn->text(), UiText(23));
    EXPECT_EQ(panel().LChoosenMeasurmentUnit->text(), UiText(23));
    // Density depends on temperature, so its editor appears with this format and goes away again
    // with psu. isVisibleTo asks whether the widget would show if the given ancestor did, so the
    // page itself need not be on screen.
    EXPECT_TRUE(page().SESWTemp->isVisibleTo(page().GBTank));
    // The format is the tank's.
    EXPECT_EQ(form->State.TankList[0].UsedMethodSaltMeasurement, FormatDensity);
    // Back to psu: no temperature, the tank's stored salinity.
    setFormat(FormatPsu);
    EXPECT_FALSE(page().SESWTemp->isVisibleTo(page().GBTank));
    EXPECT_EQ(page().SETanksTargetSalDens->text(), local("34.80"));
}

// The targets tab shows the target, minimum and maximum of the salinity in the form it is read in.
TEST_F(SaltingPageTest, TheTargetsTabShowsTheSalinityTargetsOfTheFormatInUse) {
    addTank();
    QWidget* box = form->pages.get<TargetsTab>()->GBMyTargetSalinity;
    // Both arrays are indexed by the format constants: psu 0, density 1, conductivity 2, relative
    // density 3. The comparison of i with the format below depends on this order, and findChild
    // needs the exact object names.
    const char* const panels[] = {"PanTargetSalinity", "PanTargetDensity", "PanTargetConductiity", "PanTargetRelDensity"};
    const TFloatSpinEdit* targets[] = {form->pages.get<TargetsTab>()->MyStdSal, form->pages.get<TargetsTab>()->MyStdDens,
                                       form->pages.get<TargetsTab>()->MyStdCond, form->pages.get<TargetsTab>()->MyStdDensRel};
    // Psu comes last, so the loop also covers the way back from another format.
    for (int format : {FormatDensity, FormatRelDensity, FormatConductivity, FormatPsu}) {
        SCOPED_TRACE(format);
        setFormat(format);
        for (int i = 0; i < 4; ++i) {
            auto* panel = box->findChild<QWidget*>(QString::fromLatin1(panels[i]));
            // Stops the test here, because the next line calls a method through the pointer.
            ASSERT_NE(panel, nullptr) << panels[i];
            EXPECT_EQ(panel->isVisibleTo(box), i == format) << panels[i];
            EXPECT_EQ(targets[i]->isVisibleTo(box), i == format) << panels[i];
        }
    }
}

TEST_F(SaltingPageTest, TheWarningsBlinkOutsideTwentyFiveToFortyFivePsu) {
    addTank();
    // 45 and 45.01 psu lie above the editor's range (0 to 40 psu): typed, they are refused; the
    // tank's stored target, set in code, still shows them.
    type(page().SETanksTargetSalDens, QStringLiteral("35"));
    type(page().SETanksTargetSalDens, QStringLiteral("45.01"));
    // The refused entry leaves the last valid value; it is not cut down to the upper limit of 40.
    EXPECT_EQ(page().SETanksTargetSalDens->Value(), 35);
    // Both limits belong to the quiet range: 25 and 45 do not blink, 24.99 and 45.01 do. A stored
    // value of 0 means that the target is typed.
    const struct {
        const char* target;
        bool blinks;
        double stored; // set in code instead of typed
    } cases[] = {{"25", false, 0}, {"24.99", true, 0}, {"45", false, 45}, {"45.01", true, 45.01}};
    for (const auto& c : cases) {
        if (c.stored > 0) page().SETanksTargetSalDens->setValue(c.stored);
        else type(page().SETanksTargetSalDens, QString::fromLatin1(c.target));
        // The tag holds whether the warning is on, independent of the blinking. The picture alone
        // would not do as a check, since it is hidden half of the time while the warning is
        // active.
        EXPECT_EQ(Tag(page().ImgTargetSalinityWarning), c.blinks ? 1 : 0) << c.target;
        EXPECT_EQ(page().TimerTargetSaltingWarning->isActive(), c.blinks) << c.target;
        if (c.blinks) {
            // The picture comes and goes.
            const bool before = page().ImgTargetSalinityWarning->isVisibleTo(page().GBSalt01);
            // Waits for a change from the state just read, not for a certain state, because the
            // phase of the blinking is unknown here. Two seconds are the upper limit; the wait
            // ends as soon as the picture flips.
            EXPECT_TRUE(QTest::qWaitFor([&] { return page().ImgTargetSalinityWarning->isVisibleTo(page().GBSalt01) != before; }, 2000))
                << c.target;
        } else {
            EXPECT_FALSE(page().ImgTargetSalinityWarning->isVisibleTo(page().GBSalt01)) << c.target;
        }
    }
    // A low tank reading says so.
    type(page().SETanksActualSalDens, QStringLiteral("20"));
    // 20 psu lies below the limit of 25, so the tank has its own text and its own timer, apart
    // from those of the target.
    EXPECT_EQ(page().LTankSalinityLowHigh->text(), UiText(509));
    EXPECT_TRUE(page().TimerTankSalinityWarning->isActive());
}

TEST_F(SaltingPageTest, BandsAndThePlannedChange) {
    addTank();
    type(page().SETanksActualSalDens, QStringLiteral("33"));
    type(page().SETanksTargetSalDens, QStringLiteral("35.01"));
    // 35.01 - 33 = 2.01 psu, just over the change that brings up the warning. With a target of 35
    // the change is exactly 2 and the warning goes away.
    EXPECT_EQ(page().LSalinityDeltaAdaptation->text(), UiText(1489) + local(" 2.01 [psu]"));
    EXPECT_TRUE(page().ImgSalinityHighAdaptationWarning->isVisibleTo(page().GBSalt01));
    EXPECT_EQ(page().LSalinityHighAdaptationWarning->text(), UiText(1491));
    // Target and tank are acceptable, not optimal.
    EXPECT_TRUE(page().ImgTargetSalOK->isVisibleTo(page().GBSalt01));
    // The dots mark a value that is acceptable without being optimal. They stand beside the OK
    // picture and do not replace it, so 35 psu further down keeps the picture and loses the dots.
    EXPECT_TRUE(page().LTargetSal_dots->isVisibleTo(page().GBSalt01));
    EXPECT_TRUE(page().LTankSal_dots->isVisibleTo(page().GBTank));
    type(page().SETanksTargetSalDens, QStringLiteral("35"));
    EXPECT_FALSE(page().ImgSalinityHighAdaptationWarning->isVisibleTo(page().GBSalt01));
    EXPECT_TRUE(page().ImgTargetSalOK->isVisibleTo(page().GBSalt01));
    EXPECT_FALSE(page().LTargetSal_dots->isVisibleTo(page().GBSalt01));
    EXPECT_EQ(Hint(page().ImgTargetSalOK), UiText(1506));
    // Exactly 34.8 psu: the salt's values at the target are those at 34.8.
    EXPECT_TRUE(page().LSaltInfoCAMTargetHeader->isVisibleTo(page().GBSyntSaltMixture));
    type(page().SETanksTargetSalDens, QStringLiteral("34.8"));
    // Both columns would show the same numbers at 34.8 psu, so the header and the values for the
    // target are hidden together.
    EXPECT_FALSE(page().LSaltInfoCAMTargetHeader->isVisibleTo(page().GBSyntSaltMixture));
    EXPECT_FALSE(page().LSaltInfoCAMTarget->isVisibleTo(page().GBSyntSaltMixture));
    EXPECT_EQ(page().LSalinityDeltaAdaptation->text(), UiText(1489) + local(" 1.80 [psu]"));
    // Outside the target sheet's range (32 to 36 psu).
    type(page().SETanksTargetSalDens, QStringLiteral("37"));
    EXPECT_EQ(page().LSalinityTarget->text(), UiText(490));
}

TEST_F(SaltingPageTest, InUsUnitsTheFahrenheitEditorRecomputesTheSalinity) {
    addTank([](TTAnkRec& t) {
        // The tank record counts unit systems from 0 and the state from 1, so 1 here becomes
        // system 2 below.
        t.UsedUnitSystem = 1;
        t.UsedMethodSaltMeasurement = FormatDensity;
        t.densityActual = 1.0248; // 35 psu at 20 °C
        t.temp = 25;
        t.tempF = 77;
    });
    ASSERT_EQ(form->State.Units.System, 2);
    EXPECT_TRUE(page().SESWTempF->isVisibleTo(page().GBTank));
    EXPECT_FALSE(page().SESWTemp->isVisibleTo(page().GBTank));
    // Kept for the comparison below. Water gets lighter as it warms, so the same density of 1.0248
    // means more salt at 25 °C than at 20 °C.
    const double at25 = model().Values.ActualSalinityPsu;
    // 68 °F is (68 - 32) x 5 / 9 = 20 °C. The Celsius editor is hidden in US units but has to
    // follow, as the next line checks.
    type(page().SESWTempF, QStringLiteral("68"));
    EXPECT_EQ(page().SESWTemp->text(), local("20.0"));
    EXPECT_NEAR(model().Values.ActualSalinityPsu, 35.0, 0.15);
    EXPECT_GT(at25, model().Values.ActualSalinityPsu + 1);
    EXPECT_TRUE(page().LActualSalinityOtherUnits->text().endsWith(FormatRealFixed(model().Values.ActualSalinityPsu, 1) + QStringLiteral(" [psu]")));
    // The tank record keeps the temperature in °C as well, so an entry in °F must reach this field
    // too.
    EXPECT_NEAR(form->State.TankList[0].temp, 20, 1e-9);
}

TEST_F(SaltingPageTest, TheTargetSheetWritesTheTankAndThePage) {
    addTank();
    setFormat(FormatConductivity);
    TargetsTab& t = *form->pages.get<TargetsTab>();
    // One entry on the targets sheet has to arrive in several places: the tank's conductivity as
    // typed, its salinity and density by conversion, the editor on the salting page and the psu in
    // the model.
    type(t.MyStdCond, QStringLiteral("53.1"));
    const TTAnkRec& k = form->State.TankList[0];
    EXPECT_DOUBLE_EQ(k.conductivityTarget, 53.1);
    // The converted targets are compared with a tolerance, while the typed one above must match
    // exactly.
    EXPECT_NEAR(k.salTarget, 35.0, 0.05);
    EXPECT_NEAR(k.densityTarget, 1.0233, 1e-4);
    EXPECT_EQ(page().SETanksTargetSalDens->text(), local("53.10"));
    EXPECT_NEAR(model().Values.TargetSalinityPsu, 35.0, 0.05);
    // The label is built from the tank's unrounded salinity, so the expectation formats the same
    // field instead of quoting a number.
    EXPECT_EQ(form->pages.get<TargetsTab>()->LCond2Psu->text(), UiText(219) + QStringLiteral(" ") + FormatRealFixed(k.salTarget, 2) + QStringLiteral(" [psu]"));
    // A double-click gives the standard value.
    t.MyStdCond->DblClick();
    // The standard belongs to the format in use: 52.8 as conductivity, where the density editor
    // had 1.0232.
    EXPECT_EQ(t.MyStdCond->text(), local("52.8"));
}

// The input format and the psu beside a target are the models': a targets sheet made after the
// salting page chose conductivity and computed its target's psu shows them as the sheet made with
// the window does, and follows the next change of format.
TEST_F(SaltingPageTest, ATargetsSheetMadeLaterShowsTheFormatAndThePsuOfTheModels) {
    addTank();
    setFormat(FormatConductivity);
    type(form->pages.get<TargetsTab>()->MyStdCond, QStringLiteral("53.1"));
    // The form owns this widget through the parent, and the second sheet is destroyed at the end
    // of the test, before the fixture's form.
    auto* tab = new QWidget(form.get());
    // Built on the same model object as the first sheet. Nothing is copied from one sheet to the
    // other, so whatever the new one shows comes from the models.
    TargetsTab later(form->Ctx, *form->pages.get<TTargetsSheetModel>(), tab);
    // Which of the four forms' panels show, as 0 and 1.
    const auto shownPanels = [](const TargetsTab& t) {
        // The digits stand in the order of the format constants, so conductivity, number 2, gives
        // 0010 and relative density, number 3, gives 0001.
        QString shown;
        for (const char* name : {"PanTargetSalinity", "PanTargetDensity", "PanTargetConductiity", "PanTargetRelDensity"})
            shown += t.GBMyTargetSalinity->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(t.GBMyTargetSalinity) ? u'1' : u'0';
        return shown;
    };
    EXPECT_EQ(shownPanels(later), QStringLiteral("0010"));
    EXPECT_EQ(shownPanels(later), shownPanels(*form->pages.get<TargetsTab>()));
    // Two empty labels would be equal as well, so the comparison below means something only when
    // there is text.
    ASSERT_FALSE(later.LCond2Psu->text().isEmpty());
    EXPECT_EQ(later.LCond2Psu->text(), form->pages.get<TargetsTab>()->LCond2Psu->text());
    EXPECT_EQ(later.LDensity2Salinity->text(), form->pages.get<TargetsTab>()->LDensity2Salinity->text());
    // The change is made on the input panel and not on the sheet, which shows that the later sheet
    // also hears about changes after it was made.
    setFormat(FormatRelDensity);
    EXPECT_EQ(shownPanels(later), QStringLiteral("0001"));
}

TEST_F(SaltingPageTest, TheToolChooserKeepsTheToolWhenASubChooserIsCancelled) {
    addTank([](TTAnkRec& t) { t.UsedToolSaltMeasurement = 1; });
    ASSERT_EQ(model().SaltToolID, 1);
    TFChooseMTool& chooser = panel().ChooseMTool();
    // Counts the sub-choosers opened, so that the first can be cancelled and the second answered.
    int subChooser = 0;
    // This responder runs nested: the clicks made inside the chooser open a second form, which
    // comes back to this same function and takes the lower branch.
    SetFormResponder([&](QDialog& d) {
        if (&d == &chooser) {
            chooser.ImgSpindleClick(); // cancelled below
            // The cancelled sub-chooser leaves tool 1 in place, and the border stays around the
            // refractometer picture instead of moving to the one clicked.
            EXPECT_EQ(chooser.SaltToolID, 1);
            EXPECT_EQ(chooser.Border->geometry(), chooser.ImgRefrac->geometry());
            chooser.ImgHydrometerClick(); // the relative-density kind
            EXPECT_EQ(chooser.Border->geometry(), chooser.ImgHydrometer->geometry());
            EXPECT_EQ(chooser.LChoosenMeasurementTool->text(), UiText(1125));
            EXPECT_TRUE(chooser.PanTempInfo2->isVisibleTo(&chooser));
            chooser.BtnAcceptValueClick();
            return 1;
        }
        if (++subChooser == 1) return 0;
        // The cast is not checked; it relies on the hydrometer click opening a
        // TFormSelDensityType. The cancelled first form has already returned above and never gets
        // here.
        static_cast<TFormSelDensityType&>(d).BtnChooseSpecDensityClick();
        return 1;
    });
    panel().BtnSaltMeasurementWizard->click();
    // Accepting carries the choice to the model, the input format, the panel's caption and the
    // tank record, all of which must agree. Tool 5 brings the relative-density format with it.
    EXPECT_EQ(model().SaltToolID, 5);
    EXPECT_EQ(panel().RGInputFormatSalinity->ItemIndex(), FormatRelDensity);
    EXPECT_EQ(panel().LChoosenMeasurementTool->text(), UiText(1125));
    EXPECT_EQ(form->State.TankList[0].UsedToolSaltMeasurement, 5);
    EXPECT_EQ(form->State.TankList[0].UsedMethodSaltMeasurement, FormatRelDensity);
    // The tank sheet's chooser needs no page 3; made now, it reads in the chosen format.
    ASSERT_FALSE(form->pages.built<SaltingPage>());
    // This is the first use of page() in the test. A call further up could build the page early
    // and make the assertion above fail.
    EXPECT_EQ(page().LSaltAdapationSpecifiedIn->text(), UiText(229));
    EXPECT_TRUE(page().PanRelDensity->isVisibleTo(page().GBTank));
}

TEST_F(SaltingPageTest, TheCalculatorButtonsShowTheirResultPages) {
    tankBelowItsTarget();
    QString salt;
    // Takes the amount while the form is open and then rejects it, so the copy button is not
    // pressed. This responder also answers the next three calculations and overwrites the label
    // text each time.
    onResults([&](TInfoSaltingForm& f) {
        salt = f.fieldLabel(0, TInfoSaltingForm::SaltAmount)->text();
        f.reject();
    });
    page().BtnCalcSal_Tank->click();
    EXPECT_EQ(shownPage, 0);
    // The caption tells the two kinds of result apart: text 1204 where closing copies the result
    // to the page, text 258 where there is nothing to copy.
    EXPECT_EQ(closeCaption, UiText(1204));
    EXPECT_TRUE(caption.startsWith(UiText(1473) + QStringLiteral(" [")));
    EXPECT_TRUE(salt.endsWith(QStringLiteral(" [g]")));
    // Making salt water copies nothing: the button reads "Close".
    page().BtnCalcSal_WC->click();
    EXPECT_EQ(shownPage, 3);
    EXPECT_EQ(closeCaption, UiText(258));
    page().BtnCalcSal_TankWC->click();
    EXPECT_EQ(shownPage, 5);
    // Too salty: exchange water.
    type(page().SETanksActualSalDens, QStringLiteral("36"));
    // 36 psu is above the target of 35, so the same button now leads to page 2 instead of page 0.
    page().BtnCalcSal_Tank->click();
    EXPECT_EQ(shownPage, 2);
    // Equal salinities: a notice and no form.
    shownPage = -1;
    type(page().SETanksActualSalDens, QStringLiteral("35"));
    page().BtnCalcSal_Tank->click();
    // Still the -1 set above, so the responder saw no results form.
    EXPECT_EQ(shownPage, -1);
    EXPECT_EQ(messages.last(), UiText(1459));
    // A brackish reading asks first; No ends.
    answer = mrNo;
    type(page().SETanksActualSalDens, QStringLiteral("20"));
    page().BtnCalcSal_Tank->click();
    EXPECT_EQ(shownPage, -1);
    // The question is the last message, and after No the calculation stops before a form opens, so
    // shownPage keeps its -1.
    EXPECT_EQ(messages.last(), QStringLiteral("[20] ") + UiText(1188));
}

// The print button prints the result page shown on the printer the user picks.
TEST_F(SaltingPageTest, ThePrintButtonPrintsTheShownResultPage) {
    tankBelowItsTarget();
    // Removes itself with its content at the end of the test, so the PDF does not stay behind.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    bool printed = false;
    // Answers two forms, one inside the other: the results form, and the print dialog that its
    // print button opens while the results form is still up.
    SetFormResponder([&](QDialog& d) {
        if (auto* p = qobject_cast<QPrintDialog*>(&d)) {
            // Sends the output to a file, so the test needs no real printer.
            p->printer()->setOutputFormat(QPrinter::PdfFormat);
            p->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        }
        if (auto* f = qobject_cast<TInfoSaltingForm*>(&d)) {
            f->BtnPrint->click();
            // The click returns after the print dialog has been answered and the page printed, so
            // the file can be measured at once. A missing file has size 0; the limit of 1000 bytes
            // tells a written page from an empty file.
            printed = QFileInfo(pdf).size() > 1000;
            f->reject();
        }
        return 0;
    });
    page().BtnCalcSal_Tank->click();
    EXPECT_TRUE(printed);
}

TEST_F(SaltingPageTest, TheCopyBackKeepsTheReadingsDecimalsAndSetsBothTemperatures) {
    // In each case the reading lies below the target, so the calculation ends on page 0, the one
    // with the copy button. The expected text equals the typed target with its decimals: four for
    // the densities, two for psu and conductivity.
    const struct {
        int format;
        const char *target, *actual, *copied;
    } cases[] = {{FormatDensity, "1.0232", "1.0210", "1.0232"}, {FormatPsu, "35.26", "33", "35.26"},
                 {FormatRelDensity, "1.0262", "1.0240", "1.0262"}, {FormatConductivity, "53.45", "45", "53.45"}};
    for (const auto& c : cases) {
        // Starts at 20 °C and 68 °F, so the 25.0 and 77.0 expected below can come only from
        // copying back. A new tank per case keeps the copied values of the last one out of it.
        addTank([](TTAnkRec& t) {
            t.temp = 20;
            t.tempF = 68;
        });
        setFormat(c.format);
        type(page().SETanksTargetSalDens, QString::fromLatin1(c.target));
        type(page().SETanksActualSalDens, QString::fromLatin1(c.actual));
        onResults([](TInfoSaltingForm& f) { f.BtnCLoseNCopyParameters->click(); });
        page().BtnCalcSal_Tank->click();
        // Asserted, because the checks after it make sense only if the salt was added and the
        // result copied.
        ASSERT_EQ(shownPage, 0) << c.format;
        EXPECT_EQ(page().SETanksActualSalDens->text(), local(c.copied)) << c.format;
        EXPECT_EQ(page().SESWTemp->text(), local("25.0"));
        EXPECT_EQ(page().SESWTempF->text(), local("77.0"));
        // The copied reading is rounded to the decimals of its format and converted to psu again,
        // so it meets the target within 0.01 and not exactly.
        EXPECT_NEAR(model().Values.ActualSalinityPsu, model().Values.TargetSalinityPsu, 0.01) << c.format;
    }
}

TEST_F(SaltingPageTest, TheEntryFormsValuesLandOnThePage) {
    addTank([](TTAnkRec& t) {
        t.UsedUnitSystem = 1;
        t.UsedMethodSaltMeasurement = FormatDensity;
    });
    // The arguments start with the reading in the tank's format and its temperature in °C,
    // followed by the calcium and the alkalinity in dKH checked below.
    model().CopyEntryValues(1.0248, 20, 420, 7.5, 1290);
    EXPECT_EQ(page().SETanksActualSalDens->text(), local("1.0248"));
    // In US units the °F editor shows the reading's temperature too, and the psu follows it.
    EXPECT_EQ(page().SESWTempF->text(), local("68.0"));
    // The psu comes out near 35 only if the density is converted at the new 20 °C; a temperature
    // left over from before would shift it.
    EXPECT_NEAR(model().Values.ActualSalinityPsu, 35.0, 0.15);
    EXPECT_EQ(page().ESaltActualCa->text(), QStringLiteral("420"));
    EXPECT_EQ(page().ESaltActualKH->text(), local("7.5"));
    // The values go on to the tank record, not just into the editors.
    EXPECT_DOUBLE_EQ(form->State.TankList[0].densityActual, 1.0248);
}

TEST_F(SaltingPageTest, TheSwitchShowsTheTanksCaAlkMgFields) {
    addTank();
    QWidget* salting = form->Pages[Page::Salting];
    EXPECT_FALSE(page().PanActualTankdataCAM->isVisibleTo(salting));
    page().CBSaltAdaptCAM->click();
    EXPECT_TRUE(page().PanActualTankdataCAM->isVisibleTo(salting));
    // The choice is stored with the tank, not with the page.
    EXPECT_TRUE(form->State.TankList[0].wasserwechselMitCaAlkMG);
    // The alkalinity field of the unit in use mirrors the others through dKH.
    form->Ctx.Host.call<IUnitSettings>().chooseAlkalinityUnit(2);
    // Unit 2 is meq/l: its field takes the place of the dKH field, which stays filled though
    // hidden.
    EXPECT_TRUE(page().ESaltActualAlk->isVisibleTo(page().PanActualTankdataCAM));
    EXPECT_FALSE(page().ESaltActualKH->isVisibleTo(page().PanActualTankdataCAM));
    type(page().ESaltActualAlk, QStringLiteral("3"));
    // 3 meq/l x 2.8 = 8.4 dKH, and 8.4 x 17.86 = 150 ppm. The hidden fields are updated too, so a
    // later change of unit finds the right number.
    EXPECT_EQ(page().ESaltActualKH->text(), local("8.4"));
    EXPECT_EQ(page().ESaltActualAlkPPM->text(), QStringLiteral("150"));
}

TEST_F(SaltingPageTest, InGermanThePageSpeaksGerman) {
    addTank();
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(page().BtnCalcSal_Tank->text(), UiText(461, 1));
    // Item 1 of the input formats is density, so it must carry the German form of text 23.
    EXPECT_EQ(panel().RGInputFormatSalinity->items().value(1), UiText(23, 1));
    EXPECT_EQ(page().LSaltAdapationSpecifiedIn->text(), UiText(22, 1));
    // Slot 0 is named in the language.
    EXPECT_TRUE(model().CBoxSalt.entries().contains(UiText(159, 1)));
}

// The restart test removes this whole folder at its start and again at its end, so that stored
// tanks and measurements of an earlier run cannot be counted as its own.
QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// Uses TEST and not the fixture, because it makes and destroys main windows itself to play two
// program runs one after the other.
TEST(SaltingAcrossRestart, TheDocumentationEntryAndItsBoxSurviveARestart) {
    ProcessStateGuard language(2);
    FillBuiltInTables();
    QDir(DataRoot()).removeRecursively();
    // Collects the texts of the message boxes, so the assertion on the measurement count can print
    // what was asked if no entry was made.
    QStringList boxes;
    SetDialogResponder([&](const DialogRecord& d) {
        boxes << d.text;
        return static_cast<int>(mrYes);
    });
    // Declared outside the block, since the text from the first run is compared with the one
    // loaded in the second.
    QString comment;
    {
        TForm1 form;
        // The file has to be connected before FormCreate: the second run finds its tank right
        // after that call, so this is where the stored state is read.
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI();
        AddTankAsUser(form, QStringLiteral("Reef"), 400);
        SaltingPage& p = *form.pages.get<SaltingPage>();
        // 33 below 35 leads to the result that offers copying back, as in the tests above.
        p.SETanksActualSalDens->setValue(33);
        p.SETanksTargetSalDens->setValue(35);
        SetFormResponder([&](QDialog& d) {
            auto* f = qobject_cast<TInfoSaltingForm*>(&d);
            if (!f) return 0;
            // The click turns the box on, given that it starts empty after the folder was removed.
            // It has to come before the copy button, which closes the form.
            f->CBSaveAsDocumentation->click();
            f->BtnCLoseNCopyParameters->click();
            return 1;
        });
        p.BtnCalcSal_Tank->click();
        // The responder is cleared before the block that it captures by reference ends.
        SetFormResponder({});
        ASSERT_EQ(form.State.LocalMeasurements.count(), 1) << boxes.join(QStringLiteral("; ")).toStdString() << " " << form.pages.get<TSaltingModel>()->Values.ActualSalinityPsu
                                                           << " " << form.pages.get<TSaltingModel>()->Values.TargetSalinityPsu << " " << form.State.SelectedTankIndex;
        // The measurements are counted from 1, so this is the one entry asserted above.
        comment = form.State.LocalMeasurements[1].comment;
        EXPECT_TRUE(comment.startsWith(UiText(468)));
        EXPECT_TRUE(form.State.LocalMeasurements[1].CommentOnly);
        // Closes the window as at the end of a program run; the block then destroys it before the
        // second one is made.
        form.FormClose();
    }
    TForm1 next;
    WireSettingsFile(next);
    next.FormCreate();
    ASSERT_EQ(next.State.TankCount, 1);
    // Asks the model and not the page, because the page must still be unbuilt for the next check.
    EXPECT_TRUE(next.pages.get<TSaltingModel>()->SaltingSaveAsDocu);
    EXPECT_FALSE(next.pages.built<SaltingPage>()) << "the start made page 3";
    ASSERT_EQ(next.State.LocalMeasurements.count(), 1);
    EXPECT_EQ(next.State.LocalMeasurements[1].comment, comment);
    // The journal's grid shows it.
    const QAbstractItemModel* grid = next.pages.get<WaterParamsPage>()->SGridWP->model();
    bool shown = false;
    for (int r = 0; r < grid->rowCount() && !shown; ++r)
        for (int c = 0; c < grid->columnCount() && !shown; ++c) shown = grid->index(r, c).data().toString().contains(comment);
    EXPECT_TRUE(shown) << comment.toStdString();
    // The box shows its state on the next calculation.
    bool ticked = false;
    // Just reads the box and returns 0, so this run confirms no result.
    SetFormResponder([&](QDialog& d) {
        if (auto* f = qobject_cast<TInfoSaltingForm*>(&d)) ticked = f->CBSaveAsDocumentation->isChecked();
        return 0;
    });
    // Fetching the page here builds it, which is why the check that the start did not make it
    // stands further up.
    next.pages.get<SaltingPage>()->BtnCalcSal_WC->click();
    SetFormResponder({});
    EXPECT_TRUE(ticked);
    // Replaces the responder that writes to the local list of texts. This one captures nothing, so
    // it may stay installed after the test's locals are gone, and it reports a message box that
    // comes while the window closes.
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    QDir(DataRoot()).removeRecursively();
}

} // namespace
