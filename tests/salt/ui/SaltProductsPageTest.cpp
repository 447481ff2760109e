// The salt product as a user chooses it: the product list window, the data basis, the own-salt
// tab, and the salinity assistant's pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "app/TForm1.h"
#include "core/FormatSettings.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "salt/ui/OwnSaltsTab.h"
#include "salt/ui/SalinityAssistant.h"
#include "salt/ui/SaltingPage.h"
#include "salt/ui/TFSaltdata.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"
#include "salt/ui/SaltingWindow.h"
#include "tables/BuiltInTables.h"

namespace {

class SaltProductsPage : public SaltingWindow {
protected:
    void SetUp() override {
        SaltingWindow::SetUp();
        answer = mrOk;
        addTank();
    }
    OwnSaltsTab& own() { return *form->pages.get<OwnSaltsTab>(); }
    void choose(int row) {
        model().CBoxSalt.setItemIndex(model().CBoxSalt.SaltNr2ItemIndex(row, model().OwnSalts()));
        model().CBoxSaltChange();
    }
    // The rows the list window shows, by their names.
    static QStringList shownNames(TFSaltdata& w) {
        QStringList names;
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (!w.SGSaltTable2->isRowHidden(r)) names << w.Model->item(r, ColName)->text();
        return names;
    }
    void addOwnSalt(const QString& name, double factor = 0.869) {
        own().ImgAddMySaltsClick();
        own().EMysaltName->setText(name);
        own().SEMySaltSalfact->setValue(factor);
        own().BtnMySaltsSave->click();
    }

    // How light a painted control is, 0 black to 255 white.
    static double meanGray(const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
        return sum / (image.width() * image.height());
    }

};

TEST_F(SaltProductsPage, AProductPickedInTheListBecomesTheChoice) {
    choose(96);
    TFSaltdata& list = page().SaltDataList();
    QFont small = list.SGSaltTable2->font();
    small.setPointSize(7);
    list.SGSaltTable2->setFont(small);
    SetFormResponder([&](QDialog& d) {
        if (&d != &list) return 0;
        // A current product: outdated ones are hidden.
        EXPECT_TRUE(list.CBHideOutdatedMixtures->isChecked());
        EXPECT_FALSE(shownNames(list).contains(SaltTable[48].name));
        EXPECT_EQ(list.Model->item(list.selectedRow(), ColRow)->text(), QStringLiteral("96"));
        // The list opens with the current product in its middle: the 560 pixel window shows
        // about eleven rows of 43, so the top row stands five or so above the selected one.
        const int visible = list.SGSaltTable2->viewport()->height() / 43;
        EXPECT_GE(visible, 9);
        EXPECT_EQ(list.topRow(), list.selectedRow() - visible / 2);
        // Every cell's text has the size of the screen's density, whatever the table's own font.
        for (int c : {ColNumber, ColName, ColAmount, ColMg}) {
            const QVariant font = list.Model->index(0, c).data(Qt::FontRole);
            EXPECT_TRUE(font.isValid()) << c;
            EXPECT_EQ(font.value<QFont>().pointSize(), GridFontPointSize(list.logicalDpiY())) << c;
            EXPECT_EQ(font.value<QFont>().bold(), c == ColName) << c;
        }
        // The filter by name, in any case.
        QTest::keyClicks(list.ESGFilter, QStringLiteral("sea"));
        list.PaintFilter();
        const QStringList shown = shownNames(list);
        EXPECT_TRUE(shown.contains(UiText(159)));
        for (const QString& n : shown) EXPECT_TRUE(n.contains(QStringLiteral("sea"), Qt::CaseInsensitive)) << n.toStdString();
        EXPECT_TRUE(list.ImgDelFilter->isVisibleTo(&list));
        // The concentrate's row: a click picks it.
        for (int r = 0; r < list.Model->rowCount(); ++r)
            if (list.Model->item(r, ColRow)->text().toInt() == kConcentrateSaltRow) list.SGSaltTable2ClickCell(r);
        return 1;
    });
    page().PicSalzTypClick();
    EXPECT_EQ(model().Choice.CurrentSaltNr, kConcentrateSaltRow);
    EXPECT_EQ(model().Choice.CurrentSaltType, 1);
    EXPECT_EQ(page().LNameSaltMixture->text(), SaltBoxName(SaltTable[kConcentrateSaltRow].name));
    EXPECT_TRUE(page().LInfoSaltSelected->text().startsWith(UiText(1492)));
    // Concentrates have no water-change adjustment and no tank filling.
    EXPECT_FALSE(page().BtnCalcSal_TankWC->isVisibleTo(form->Pages[Page::Salting]));
    EXPECT_FALSE(page().BtnCalcSal_NewTank->isVisibleTo(form->Pages[Page::Salting]));
}

TEST_F(SaltProductsPage, AnOutdatedCurrentProductStaysVisible) {
    choose(48);
    EXPECT_TRUE(page().LNewSaltMixtureAvailable->isVisibleTo(page().GBSyntSaltMixture));
    TFSaltdata& list = page().SaltDataList();
    SetFormResponder([&](QDialog&) {
        EXPECT_FALSE(list.CBHideOutdatedMixtures->isChecked());
        EXPECT_TRUE(shownNames(list).contains(SaltTable[48].name));
        list.CBHideOutdatedMixtures->click();
        EXPECT_FALSE(shownNames(list).contains(SaltTable[48].name));
        // The header picks nothing; closing picks nothing.
        list.SGSaltTable2ClickCell(-1);
        return 0;
    });
    page().PicSalzTypClick();
    EXPECT_EQ(model().Choice.CurrentSaltNr, 48);
}

TEST_F(SaltProductsPage, TheManufacturersBasisNeedsTheirData) {
    choose(35); // no manufacturer's data
    ASSERT_FALSE(model().Choice.SaltManufacturerDataAvailable);
    page().RGSaltDataDB->setItemIndex(1);
    EXPECT_EQ(page().RGSaltDataDB->ItemIndex(), 0);
    EXPECT_EQ(messages, QStringList{UiText(1499)});
    choose(96);
    ASSERT_TRUE(model().Choice.SaltManufacturerDataAvailable);
    page().RGSaltDataDB->setItemIndex(1);
    EXPECT_EQ(page().RGSaltDataDB->ItemIndex(), 1);
    EXPECT_EQ(page().LSaltInfoCAM348->text(), QStringLiteral("Ca:423mg/l Alk:8") + LocaleDecimalSeparator() + QStringLiteral("2°dKH Mg:1288mg/l"));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(SaltProductsPage, OwnSaltsAreAddedChangedAndDeleted) {
    addOwnSalt(QString());
    EXPECT_EQ(messages.last(), UiText(541));
    for (const char* n : {"Alpha", "Beta", "Gamma", "Delta"}) addOwnSalt(QString::fromLatin1(n));
    EXPECT_EQ(own().CBMysalts->count(), 4);
    EXPECT_EQ(own().SIMySalts->value(), 4);
    EXPECT_FALSE(own().GBMySaltsSalt->isVisibleTo(form->SettingsTabs[SettingsTab::MySalts]));
    // Own salts join the salt list.
    EXPECT_TRUE(model().CBoxSalt.entries().contains(QStringLiteral("Gamma")));
    // "Save Changes" on the second leaves the display on the last.
    own().CBMysalts->setItemIndex(1);
    own().CBMysaltsChange();
    EXPECT_EQ(own().EMysaltName->text(), QStringLiteral("Beta"));
    own().EMysaltName->setText(QStringLiteral("Beta 2"));
    own().BtnMySaltsEdit->click();
    EXPECT_EQ(own().CBMysalts->currentIndex(), 3);
    EXPECT_EQ(own().CBMysalts->itemText(1), QStringLiteral("Beta 2"));
    EXPECT_TRUE(model().CBoxSalt.entries().contains(QStringLiteral("Beta 2")));
    // A fifth, then no more.
    addOwnSalt(QStringLiteral("alpha"));
    EXPECT_EQ(own().CBMysalts->count(), 5);
    EXPECT_TRUE(own().LMaxNrofSelfDefSalts->isVisibleTo(own().GBMySalts));
    EXPECT_FALSE(own().ImgAddMySalts->isVisibleTo(own().GBMySalts));
    own().EMysaltName->setText(QStringLiteral("Sixth"));
    own().MySaltSave();
    EXPECT_EQ(messages.last(), UiText(1429));
    EXPECT_EQ(form->Settings.MySaltCount, 5);
    // Deleting the first of them selects place 0.
    own().CBMysalts->setItemIndex(0);
    own().BTnMySaltsDelete->click();
    EXPECT_EQ(own().CBMysalts->currentIndex(), 0);
    EXPECT_EQ(own().EMysaltName->text(), QStringLiteral("Beta 2"));
    EXPECT_FALSE(model().CBoxSalt.entries().contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(own().ImgAddMySalts->isVisibleTo(own().GBMySalts));
}

TEST_F(SaltProductsPage, TheSaltFactorLineWarnsFromPointNineThree) {
    own().SEMySaltSalfact->setValue(0.929);
    EXPECT_FALSE(own().LOwnSaltWarningEfficiency->isVisibleTo(own().GBMySaltsSalt));
    own().SEMySaltSalfact->setValue(0.93);
    EXPECT_TRUE(own().LOwnSaltWarningEfficiency->isVisibleTo(own().GBMySaltsSalt));
    EXPECT_TRUE(own().LSaltneededperLiterPrefs->text().startsWith(QStringLiteral("37") + LocaleDecimalSeparator() + QStringLiteral("4 [g]")));
    // Laid out as it shows: the warning's two lines get their height and no row is squeezed
    // below its own, the box grows instead.
    QWidget* box = own().GBMySaltsSalt;
    box->show();
    box->layout()->activate();
    const QLabel* warning = own().LOwnSaltWarningEfficiency;
    EXPECT_GE(warning->height(), warning->sizeHint().height()) << "cut at top and bottom";
    for (const QWidget* w : {static_cast<QWidget*>(own().SEMySaltSalfact), static_cast<QWidget*>(own().EMysaltName), static_cast<QWidget*>(own().BtnMySaltsSave)})
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    EXPECT_GE(box->height(), box->sizeHint().height());
}

// Without own salts the list's text says so, whole, in every language (the German one was cut).
TEST_F(SaltProductsPage, TheEmptyOwnSaltListSaysSoInFull) {
    TComboBox* list = own().CBMysalts;
    for (int language = 1; language <= 7; ++language) {
        SetLanguage(form->Ctx, language);
        SCOPED_TRACE(language);
        ASSERT_EQ(list->count(), 0);
        ASSERT_EQ(list->placeholderText(), UiText(544, language));
        // The arrow takes the right end of the box.
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->placeholderText()), list->width() - 36);
    }
}

TEST_F(SaltProductsPage, TheMeasuringMethodsShowOneAtATime) {
    SalinityAssistant& a = *form->pages.get<SalinityAssistant>();
    a.BtnSaltMeasuringTool[1]->click();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a.PanSaltMeasuringMethod[k]->isVisibleTo(form->Pages[35]), k == 1) << k;
    // The chosen button is drawn black, the others white.
    const QImage chosen = a.BtnSaltMeasuringTool[1]->grab().toImage(), other = a.BtnSaltMeasuringTool[0]->grab().toImage();
    EXPECT_LT(meanGray(chosen), 90);
    EXPECT_GT(meanGray(other), 170);
    EXPECT_TRUE(a.BtnSaltMeasuringTool[1]->font().bold() || a.BtnSaltMeasuringTool[1]->styleSheet().contains(QStringLiteral("bold")));
    // The calculator button leads to the calculator, with the way back.
    a.BtnCalcSaltAmount->click();
    EXPECT_EQ(form->PageControlMainView->TabIndex(), Page::Salting);
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("ImgBack2SaltWizard"))->isHidden());
    // The knowledge links.
    a.Learn[4]->clicked();
    EXPECT_EQ(form->PageControlMainView->TabIndex(), 36);
}

} // namespace
