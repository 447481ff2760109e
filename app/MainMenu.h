#pragma once
// The main menu on the window's background: three groups of entries, each a button with its icon,
// the shortcuts beside three entries straight into a calculation, the count of due tasks beside
// the calendar entry and the tank corner. A click asks the window for the page (MenuCommand).
#include <QObject>
#include <array>
#include <vector>

class QLabel;
class QWidget;
class TBadge;
class TGlassButton;
class TImage;
class TTankMenu;

class TMainMenu : public QObject {
    Q_OBJECT
public:
    // Made on the window's client area.
    explicit TMainMenu(QWidget* client);

    struct MenuEntry {
        TGlassButton* button;
        TImage* icon;
        int page;
        int captionRow;
        bool needsTank;
    };
    std::vector<MenuEntry> MenuEntries;
    struct Shortcut {
        TGlassButton* button;
        int page;
        int captionRow;
        TImage* hides = nullptr; // the previous-page picture of the target page
    };
    std::vector<Shortcut> Shortcuts;
    QLabel* LTitle; // the program's name above the groups
    std::array<QLabel*, 3> GroupCaptions{};
    TTankMenu* TankMenu;
    TBadge* DueTasks;

    // The x where the title and the buttons begin, right of the icons.
    static int ButtonsLeft();
    // The entries and shortcuts show only while the menu does (they would take the keyboard's
    // focus from the pages sliding over them).
    void setButtonsVisible(bool visible);

Q_SIGNALS:
    // An entry or shortcut was clicked: the page it opens, and the previous-page picture it hides.
    void command(int page, bool needsTank, TImage* hidePrevious);
};
