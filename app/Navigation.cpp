// The main window's navigation: menu commands, the slide between the main menu and the pages,
// the back controls, the jumps into the settings and their highlight borders, the "more" panel.
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <cmath>

#include "core/Files.h"
#include "app/BackControls.h"
#include "app/MainMenu.h"
#include "app/MenuMore.h"
#include "app/TForm1.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/WayBack.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/TanksTab.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "core/Numbers.h"
#include "core/Units.h"
#include "i18n/ui/UpdateLanguage.h"
#include "online/Endpoints.h"
#include "online/ui/AccountTab.h"

namespace {
constexpr int kRowCreateTank = 1758;
} // namespace

// The signal comes last, so its listeners find the new texts already in place.
void TForm1::ApplyLanguage() {
    MenuMore->ExpanderMenuMore->setCaption(QStringLiteral("More"));
    UpdateLanguage(Ctx);
    Q_EMIT pages.get<TLanguageApplication>()->applied();
}

// Returns false even when the user agrees to add a tank: the command that asked is dropped and the
// tank tab opens instead. That inner command needs no tank, so it cannot ask again.
bool TForm1::CheckIfTanksAreAvailable(bool Ask2AddTank) {
    if (State.TankCount > 0) return true;
    if (Ask2AddTank && MessageDlg(UiText(kRowCreateTank), mtConfirmation, mbYes | mbNo) == mrYes)
        MenuCommand(Page::Settings, SettingsTab::Tanks, false);
    return false;
}

void TForm1::MenuCommand(int page, int tab, bool needsTank, TImage* hidePrevious) {
    if (needsTank && !CheckIfTanksAreAvailable(true)) return;
    // Set even when a page is already open, because Switch2PageControls slides only if the menu
    // counts as shown.
    MainMenuShown = true;
    showPage(page, tab);
    // Done before the slide starts, so the page does not come in with a way back that does not
    // apply.
    if (hidePrevious) hidePrevious->hide();
    Switch2PageControls();
}

// Does nothing until the child forms are made and the menu is showing. The first start passes this
// test anyway, but puts the pages in place without a slide and leaves MainMenuShown as it was.
void TForm1::Switch2PageControls() {
    if (!State.IsFirstStart && !(ChildFormsCreated && MainMenuShown)) return;
    MenuMore->HideMenuMore();
    MainMenu->setButtonsVisible(false);
    ProcessPendingEvents();
    if (State.IsFirstStart) {
        PageControlMainView->move(0, PageControlMainView->y());
        return;
    }
    const int step = static_cast<int>(std::nearbyint(W() / 20.0));
    int left = W();
    PageControlMainView->move(left, PageControlMainView->y());
    // A slide nobody can see (the window is not shown yet) goes straight to where it ends.
    while (left > 0 && isVisible()) {
        left -= step;
        PageControlMainView->move(left, PageControlMainView->y());
        Delay(1);
        ProcessPendingEvents();
    }
    // The last step can overshoot: with a width of 1010 the step is 50, and after 21 steps left is
    // -40. This also places the pages when the loop did not run.
    PageControlMainView->move(0, PageControlMainView->y());
    // Changed only after the slide, so an unforced return to the menu that arrives among the
    // processed events is ignored.
    MainMenuShown = false;
    ProcessPendingEvents();
}

// The reverse slide. Without force it needs finished child forms, a page on show and no first
// start; ForceDisplay skips all three conditions.
void TForm1::Switch2MainMenue(bool ForceDisplay) {
    if (!ForceDisplay && (!ChildFormsCreated || MainMenuShown || State.IsFirstStart)) return;
    const int step = static_cast<int>(std::nearbyint(W() / 20.0));
    int left = 0;
    PageControlMainView->move(left, PageControlMainView->y());
    while (left < W() && isVisible()) {
        left += step;
        PageControlMainView->move(left, PageControlMainView->y());
        Delay(1);
        ProcessPendingEvents();
    }
    // One pixel beyond the right edge, so nothing of the pages remains in view; the buttons come
    // back only now that nothing covers them.
    PageControlMainView->move(W() + 1, PageControlMainView->y());
    MainMenu->setButtonsVisible(true);
    MainMenuShown = true;
    ProcessPendingEvents();
}

// Stores the settings tab as well as the page, even when the page is not the settings, because
// backToOrigin restores both.
void TForm1::RememberLastChosenMenu() {
    pages.get<TWayBack>()->remember(PageControlMainView->TabIndex(), PageControl2->TabIndex());
}

void TForm1::backToOrigin(TImage* picture) {
    picture->hide();
    // The settings page takes back the tab it had; it is made only when the settings page shows.
    const TWayBack& origin = *pages.get<TWayBack>();
    if (origin.page() != Page::Settings) PageControl2->park(origin.tab());
    showPage(origin.page(), origin.tab());
}

// The stored origin is marked as taken only after backToOrigin has used it. A tab without a way
// back does not navigate, but is still reported.
void TForm1::BackFromSettingsTab(int tab) {
    if (TImage* back = BackControls->BackToOriginPictures[static_cast<size_t>(tab)]) backToOrigin(back);
    pages.get<TWayBack>()->taken(tab);
}

void TForm1::JumpToSettings(int tab, std::initializer_list<QFrame*> borders) {
    // Must come before showPage, or the settings page itself would be remembered as the origin.
    RememberLastChosenMenu();
    if (TImage* back = BackControls->BackToOriginPictures[static_cast<size_t>(tab)]) back->show();
    showPage(Page::Settings, tab);
    for (QFrame* border : borders) {
        border->show();
        border->raise();
    }
    // A jump while the timer runs does not restart its three seconds.
    if (borders.size() > 0 && !BorderTimer.isActive()) BorderTimer.start();
}

// Only shows the picture; unlike JumpToSettings it leaves the remembered origin alone.
void TForm1::showWayBack(int tab) {
    if (TImage* back = BackControls->BackToOriginPictures[static_cast<size_t>(tab)]) back->show();
}

// Finds the borders by their property, so those of several jumps disappear together. Stopping the
// timer lets the next jump start it afresh.
void TForm1::BorderTimerTimer() {
    for (QFrame* f : findChildren<QFrame*>())
        if (f->property(kHighlightBorderProperty).toBool()) f->hide();
    BorderTimer.stop();
}

void TForm1::PageControlMainViewChange() { PageControlMainView->setTabIndex(Page::CamAssistant); }
