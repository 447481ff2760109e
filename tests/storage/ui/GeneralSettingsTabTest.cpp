// Settings tab 0 of the real window: the picture-size limit with its hint and the reduction of the
// stored pictures, the "show warnings" choice, the currency, and the hidden settings that are kept
// but change nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/TForm1.h"
#include "core/Pictures.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/TankFolder.h"
#include "storage/ui/GeneralSettingsTab.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"

namespace {

class GeneralTab : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        form = std::make_unique<TForm1>();
        form->State.MainGuiReady = form->State.StartupDone = true;
    }
    void TearDown() override {
        SetDialogResponder({});
        form.reset();
    }
    GeneralSettingsTab& tab() { return *form->pages.get<GeneralSettingsTab>(); }
    bool shown(const QWidget* w) { return w->isVisibleTo(form->SettingsTabs[SettingsTab::General]); }
    std::unique_ptr<TForm1> form;
};

// Before the tab is first shown the state holds what the tab starts with: the limit's item 2,
// full HD (1920 pixels wide), the warnings shown, the system's own currency.
TEST_F(GeneralTab, TheStateHoldsTheTabsStartValuesBeforeItIsMade) {
    ASSERT_FALSE(form->pages.built<GeneralSettingsTab>());
    EXPECT_EQ(form->State.PictureMaxWidth, 1920);
    EXPECT_TRUE(form->State.ShowWarnings);
    EXPECT_EQ(form->State.CurrencySymbol, GeneralSettingsTab::CurrencySymbols().value(0));
    EXPECT_EQ(form->Settings.RGImageMaxResolution, 2);
    EXPECT_EQ(tab().RGImageMaxResolution->ItemIndex(), 2);
    EXPECT_EQ(Tag(tab().RGImageMaxResolution), 1920);
    EXPECT_TRUE(tab().CBShowWarnings->isChecked());
}

TEST_F(GeneralTab, TheSizeLimitsItemsGiveTheWidthTheHintAndTheButton) {
    const struct {
        int item, width, hintRow;
    } cases[] = {{0, 0, 1179}, {1, 3840, 1180}, {2, 1920, 1180}, {3, 1280, 1180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Through the other items first, so that each case is a change.
        tab().RGImageMaxResolution->setItemIndex(c.item == 0 ? 1 : 0);
        tab().RGImageMaxResolution->setItemIndex(c.item);
        EXPECT_EQ(Tag(tab().RGImageMaxResolution), c.width);
        EXPECT_EQ(form->State.PictureMaxWidth, c.width);
        EXPECT_EQ(tab().LImageMaxResolutionHint->text(), UiText(c.hintRow));
        EXPECT_EQ(shown(tab().BtnReduceImageSizes), c.width > 0);
    }
    // The language puts the items' texts in place.
    EXPECT_EQ(tab().RGImageMaxResolution->items().value(3), UiText(1178));
}

TEST_F(GeneralTab, TheReduceButtonReducesTheTanksPicturesAndSaysHowMany) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    AppState& s = form->State;
    s.DataFolder = data.path();
    s.TankCount = 1;
    s.TankList[0].TankID = QStringLiteral("TANK-1");
    s.CurrentTankIndex = s.SelectedTankIndex = 0;
    ASSERT_TRUE(QDir().mkpath(TankFolderPath(data.path(), QStringLiteral("TANK-1"))));
    const QString big = PicID2Filename(data.path(), QStringLiteral("TANK-1"), QStringLiteral("PIC-1"));
    QImage img(4000, 3000, QImage::Format_RGB888);
    img.fill(qRgb(40, 120, 200));
    ASSERT_TRUE(SaveJpeg(img, big, 80));
    TDocuPicRec pic;
    pic.ID = QStringLiteral("PIC-1");
    s.LocalDocuPics.append(pic);

    std::vector<QString> messages;
    SetDialogResponder([&](const DialogRecord& d) {
        messages.push_back(d.text);
        return static_cast<int>(mrOk);
    });
    tab().RGImageMaxResolution->setItemIndex(3);
    tab().BtnReduceImageSizes->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("1/1") + UiText(1183));
    EXPECT_EQ(QImageReader(big).size(), QSize(1280, 960));
    EXPECT_TRUE(s.LocalDocuPics[1].RequiresNimboUpload);
    // A second time everything is small enough.
    tab().BtnReduceImageSizes->click();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], UiText(1182));
}

TEST_F(GeneralTab, TheCurrencyStartsWithTheSystemsOwnAndIsTheAnimalFormsChoice) {
    const QStringList symbols = GeneralSettingsTab::CurrencySymbols();
    ASSERT_FALSE(symbols.isEmpty());
    if (!QLocale::system().currencySymbol().isEmpty()) {
        EXPECT_EQ(symbols.first(), QLocale::system().currencySymbol());
    }
    for (const QString& s : {QStringLiteral("$"), QString::fromUtf8("€"), QString::fromUtf8("£")}) EXPECT_TRUE(symbols.contains(s)) << s.toStdString();
    QStringList once = symbols;
    EXPECT_EQ(once.removeDuplicates(), 0);
    EXPECT_EQ(form->State.CurrencySymbol, tab().CBoxCurrency->itemText(0));
    tab().CBoxCurrency->setCurrentIndex(2);
    Q_EMIT tab().CBoxCurrency->Change();
    EXPECT_EQ(form->State.CurrencySymbol, tab().CBoxCurrency->itemText(2));
}

TEST_F(GeneralTab, TheDisplayAndWindowSettingsAreHidden) {
    for (QWidget* w : std::initializer_list<QWidget*>{tab().RGChangeDPISettings, tab().CBCorrectOffScreen, tab().CBCorrectOffDesktop})
        EXPECT_FALSE(shown(w)) << w->objectName().toStdString();
    // The two network checks are the account tab's and show.
    for (QWidget* w : std::initializer_list<QWidget*>{tab().BtnNWCheck1, tab().BtnNWCheck2}) EXPECT_TRUE(shown(w)) << w->objectName().toStdString();
    EXPECT_TRUE(tab().CBCorrectOffScreen->isChecked());
    EXPECT_TRUE(tab().CBCorrectOffDesktop->isChecked());
    EXPECT_EQ(tab().BtnNWCheck1->text(), QStringLiteral("Network-Check 1"));
    EXPECT_EQ(tab().CBShowWarnings->text(), UiText(243));
}

TEST(GeneralSettingsFile, TheTabsChoicesSurviveARestartAndChangeNothing) {
    ProcessStateGuard language(2);
    AcrossARestart(
        [](TForm1& form) {
            GeneralSettingsTab& t = *form.pages.get<GeneralSettingsTab>();
            t.RGImageMaxResolution->setItemIndex(1);
            t.CBShowWarnings->setChecked(false);
            t.RGChangeDPISettings->setItemIndex(3);
            t.CBCorrectOffScreen->setChecked(false);
        },
        [](TForm1& next) {
            // The state follows the settings read while the tab is not made; made, it shows them.
            EXPECT_FALSE(next.pages.built<GeneralSettingsTab>());
            EXPECT_EQ(next.State.PictureMaxWidth, 3840);
            EXPECT_FALSE(next.State.ShowWarnings);
            const GeneralSettingsTab& t = *next.pages.get<GeneralSettingsTab>();
            EXPECT_EQ(t.RGImageMaxResolution->ItemIndex(), 1);
            EXPECT_EQ(next.State.PictureMaxWidth, 3840);
            EXPECT_FALSE(t.CBShowWarnings->isChecked());
            EXPECT_FALSE(next.State.ShowWarnings);
            EXPECT_EQ(t.RGChangeDPISettings->ItemIndex(), 3);
            EXPECT_FALSE(t.CBCorrectOffScreen->isChecked());
            EXPECT_TRUE(t.CBCorrectOffDesktop->isChecked());
            // The display size read changes neither the window's size nor its scaling.
            EXPECT_EQ(next.size(), QSize(738, 554));
        });
}

} // namespace
