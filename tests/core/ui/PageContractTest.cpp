// A page joins the window's loop over its pages: built with the page context it adds itself to
// the window's list and is told of the tank shown, a window without a tank, the language and the
// units, through the methods of its contract, never through a connection of its own.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/TForm1.h"
#include "core/ui/UnitSettingsCalls.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/Page.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "support/ProcessState.h"

namespace {
class SamplePage : public QObject, public TPage {
public:
    SamplePage(TPageContext& ctx, QWidget* page) : QObject(page), ctx_(ctx) { ctx_.Host.addPage(*this, *this); }
    void tankShown(int TI) override { told << QStringLiteral("tank %1 %2").arg(TI).arg(ctx_.State.TankList[static_cast<size_t>(TI)].name); }
    void clear() override { told << QStringLiteral("clear"); }
    // The language as it is once the window's texts are applied.
    void retranslate() override { told << QStringLiteral("language %1").arg(Language); }
    void unitsChanged() override { told << QStringLiteral("units %1").arg(ctx_.State.Units.System); }
    QStringList told;

private:
    TPageContext& ctx_;
};

class PageContract : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        for (int i = 0; i < 2; ++i) form.State.TankList[static_cast<size_t>(i)].name = i == 0 ? QStringLiteral("Reef") : QStringLiteral("Nano");
        form.State.TankCount = 2;
        form.State.MainGuiReady = true;
        form.pages.get<TTanksModel>()->FillTankChooser(0);
    }
    TForm1 form;
};
} // namespace

TEST_F(PageContract, APageInTheListIsToldWhatHappensToTheWindow) {
    auto* page = new SamplePage(form.Ctx, form.page(Page::Info));
    form.pages.get<TTanksModel>()->FillTankChooser(1);
    form.pages.get<TTanksModel>()->ChangeTanks();
    ASSERT_FALSE(page->told.isEmpty());
    EXPECT_EQ(page->told.last(), QStringLiteral("tank 1 Nano")) << "the tank switch reached the page";
    page->told.clear();
    // The language application reruns the unit pass as well; the language comes once, last.
    SetLanguage(form.Ctx, 4);
    EXPECT_EQ(page->told.filter(QStringLiteral("language")), QStringList{QStringLiteral("language 4")});
    EXPECT_EQ(page->told.last(), QStringLiteral("language 4"));
    page->told.clear();
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(2);
    ASSERT_FALSE(page->told.isEmpty());
    EXPECT_EQ(page->told.last(), QStringLiteral("units 2"));
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(1);
    EXPECT_EQ(page->told.last(), QStringLiteral("units 1"));
    // No tank shown any more: the page clears.
    page->told.clear();
    Q_EMIT form.pages.get<TTanksModel>()->currentTankChanged(-1);
    EXPECT_EQ(page->told, QStringList{QStringLiteral("clear")});
}

TEST_F(PageContract, APageGoneWithItsObjectIsNoLongerTold) {
    auto* gone = new SamplePage(form.Ctx, form.page(Page::Info));
    auto* stays = new SamplePage(form.Ctx, form.page(Page::Info));
    delete gone;
    SetLanguage(form.Ctx, 3);
    EXPECT_EQ(stays->told.filter(QStringLiteral("language")), QStringList{QStringLiteral("language 3")});
}

// The pages the window loops over follow without a connection of their own: the converter made
// after a switch of language and units shows both, and follows the next switch.
TEST_F(PageContract, TheConverterMadeLateFollowsTheWindow) {
    SetLanguage(form.Ctx, 1);
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(2);
    ConverterPage& c = *form.pages.get<ConverterPage>();
    ASSERT_TRUE(c.SETempF->isVisibleTo(form.page(Page::Convert))) << "the US units were taken when it was made";
    form.Ctx.Host.call<IUnitSettings>().chooseUnitSystem(1);
    EXPECT_FALSE(c.SETempF->isVisibleTo(form.page(Page::Convert))) << "the switch back reached it";
}
