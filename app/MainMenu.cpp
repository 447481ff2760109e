/*
 * Lays out the main menu from two local tables, one for the entries and one for the shortcuts
 * beside them, and reports clicks through a single command signal. The entries come first, since
 * the shortcuts and the due-task badge take their positions from the finished entry buttons.
 * Buttons are made without text; their caption rows are stored next to them for whoever fills in
 * the language. The menu opens no page itself: the receiver of the signal checks for a tank and
 * navigates.
 */
#include "app/MainMenu.h"

#include <QLabel>

#include "app/TankMenu.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr int kMenuIconX = 36;
constexpr int kMenuIconSize = Artwork::kMainMenuIconSize;
constexpr int kMenuButtonWidth = 250;
constexpr int kMenuButtonHeight = 30;
constexpr int kShortcutWidth = 150;
} // namespace

// The icon column plus a gap of 6 pixels, so a change of the icon size moves the title, captions
// and buttons together.
int TMainMenu::ButtonsLeft() { return kMenuIconX + kMenuIconSize + 6; }

TMainMenu::TMainMenu(QWidget* client) : QObject(client) {
    using Artwork::MenuIcon;
    struct Def { const char* button; const char* icon; MenuIcon art; int captionRow; int page; bool needsTank; int group; };
    // The order is relied on below: the shortcuts refer to entries 3, 4 and 5 by index, and the
    // badge takes entry 2 as the calendar. Moving a row means changing those numbers.
    const Def defs[] = {
        {"BtnMM_WPs", "ImgMM_WPs", MenuIcon::Documentation, 261, Page::WaterParams, true, 0},
        {"BtnMM_Animals", "ImgMM_Animals", MenuIcon::Animals, 508, Page::Animals, true, 0},
        {"BtnMM_Calendar", "ImgMM_Calendar", MenuIcon::Calendar, 269, Page::MyTasks, true, 0},
        {"BtnMM_Salting", "ImgMM_Salting", MenuIcon::Salting, 238, Page::SalinityAssistant, true, 1},
        {"BTNMM_Nutrients", "ImgMM_Nutrients", MenuIcon::Nutrients, 426, Page::NutrientWizard, true, 1},
        {"BtmMM_CAM", "ImgMM_CAM", MenuIcon::CaAlkMg, 1523, Page::CamAssistant, true, 1},
        {"BtnMM_Convert", "ImgMM_Convert", MenuIcon::Conversions, 387, Page::Convert, false, 2},
        {"BtnMM_FAQ", "ImgMM_FAQ", MenuIcon::Faq, 575, Page::Faq, false, 2},
    };
    const char* const groupNames[] = {"LMainMenueDivider01", "LMainMenueDivider02", "LMainMenueDivider03"};
    // Groups start 150 pixels apart: 24 for the caption and three rows of 40 make 144, so a fourth
    // entry would run into the next group.
    const int groupTop[] = {64, 214, 364};
    const int buttonX = ButtonsLeft();
    LTitle = named(new QLabel(kAppCaption, client), QStringLiteral("LTitle"));
    SetTextStyle(LTitle, u"color: white; font-size: 26px; font-weight: bold;");
    LTitle->setGeometry(buttonX, 8, 400, 40);
    for (int g = 0; g < 3; ++g) {
        GroupCaptions[g] = named(new QLabel(client), QString::fromLatin1(groupNames[g]));
        SetTextStyle(GroupCaptions[g], u"color: #8fc6f0; font-weight: bold; letter-spacing: 1px;");
        GroupCaptions[g]->setGeometry(buttonX, groupTop[g], 420, 20);
    }
    int inGroup[3] = {0, 0, 0};
    for (const Def& d : defs) {
        // The counter gives the row within the group: the nutrients entry is the second of group
        // 1, so y is 214 + 24 + 1 * 40 = 278.
        const int y = groupTop[d.group] + 24 + inGroup[d.group]++ * 40;
        auto* icon = named(new TImage(client), QString::fromLatin1(d.icon));
        icon->setPicture(Artwork::MainMenuIcon(d.art));
        icon->setGeometry(kMenuIconX, y - 2, kMenuIconSize, kMenuIconSize);
        icon->setCursor(Qt::PointingHandCursor);
        auto* button = named(new TGlassButton({}, client), QString::fromLatin1(d.button));
        button->setGeometry(buttonX, y, kMenuButtonWidth, kMenuButtonHeight);
        MenuEntries.push_back({button, icon, d.page, d.captionRow, d.needsTank});
        // Page and tank flag are copied, since the table is gone when a click arrives. Entries
        // pass no previous-page picture to hide.
        const auto clicked = [this, page = d.page, needsTank = d.needsTank] { Q_EMIT command(page, needsTank, nullptr); };
        connect(button, &QPushButton::clicked, this, clicked);
        connect(icon, &TImage::clicked, this, clicked);
    }
    struct ShortDef { const char* name; int entry; int captionRow; int page; int slot; };
    const ShortDef shorts[] = {
        {"BtnSaltingDirect", 3, 1975, Page::Salting, 0},       {"BtnNutrientsRedDirect", 4, 1977, Page::NutrientReduce, 0},
        {"BtnNutrientsAddDirect", 4, 1976, Page::NutrientRaise, 1}, {"BtnCamCorrectDirect", 5, 1978, Page::CamCorrect, 0},
        {"BtnCamAdaptDirect", 5, 1979, Page::CamContinuous, 1},
    };
    for (const ShortDef& s : shorts) {
        const QRect entry = MenuEntries[s.entry].button->geometry();
        auto* b = named(new TGlassButton({}, client), QString::fromLatin1(s.name));
        // QRect::right() is the last pixel inside, so + 1 gives the edge and + 4 the gap. Slot 0
        // starts 254 pixels after the entry's left side, slot 1 another 154 further on.
        b->setGeometry(entry.right() + 1 + 4 + s.slot * (kShortcutWidth + 4), entry.top(), kShortcutWidth, kMenuButtonHeight);
        Shortcuts.push_back({b, s.page, s.captionRow, nullptr});
        // The index is captured because a reference would dangle when the vector grows. It also
        // means that hides is read at the click, so it can be filled in after construction.
        connect(b, &QPushButton::clicked, this, [this, i = Shortcuts.size() - 1] {
            Q_EMIT command(Shortcuts[i].page, true, Shortcuts[i].hides);
        });
    }
    TankMenu = new TTankMenu(client);
    // The indicator of due tasks ends at the calendar button's left edge.
    DueTasks = named(new TBadge(client), QStringLiteral("SICalendar"));
    const QRect calendar = MenuEntries[2].button->geometry();
    DueTasks->move(calendar.left() - DueTasks->width(), calendar.top() + (calendar.height() - DueTasks->height()) / 2);
    // Stays hidden until a count above zero shows it.
    DueTasks->hide();
}

// Only the buttons are switched; the icons, captions and title keep their state and are covered by
// the sliding page.
void TMainMenu::setButtonsVisible(bool visible) {
    for (const MenuEntry& e : MenuEntries) e.button->setVisible(visible);
    for (const Shortcut& s : Shortcuts) s.button->setVisible(visible);
}
