#pragma once
// The main window: the main menu on its background, the main page control whose pages slide in
// over it, the settings page control, the "more" panel, and the operations where pages meet.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class TBadge;
class TExpanderPanel;
class TGlassButton;
class TImage;
class TInfoForm;
class TLinkLabel;
class TPageControl;

// Page numbers of the main page control and tabs of the settings page control.
namespace Page {
enum : int {
    WaterParams = 0, Animals = 1, MyTasks = 2, Salting = 3, NutrientWizard = 4, NutrientReduce = 9,
    NutrientRaise = 10, CamAssistant = 14, CamCorrect = 16, CamContinuous = 17, CamConsumption = 18,
    Convert = 26, Faq = 27, Info = 28, Settings = 30, SalinityAssistant = 31, WizardLanguage = 38,
    WizardTakeOver = 39, WizardUnits = 41, WizardEnd = 42, Count = 43
};
}
namespace SettingsTab {
enum : int { General = 0, Nimbo = 1, Backup = 2, Proxy = 3, Tanks = 4, Targets = 5, RefSolutions = 6, CamRecipes = 7,
             MySalts = 8, WebUpdate = 9, Count = 10 };
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- Navigation state -----------------------------------------------------------------
    bool MainMenuShown = true;
    bool ChildFormsCreated = false;
    bool IsFirstStart = true;
    int LastChosenPage = 0;
    int LastChosenSettingsTab = 0;

    // The width of the background picture: every width of the navigation is measured in it.
    int W() const;

    // --- Controls -------------------------------------------------------------------------
    TImage* ImgBackground;
    QLabel* LTitle;
    TPageControl* PageControlMainView;
    TPageControl* PageControl2;
    std::array<QWidget*, Page::Count> Pages{};
    std::array<QWidget*, SettingsTab::Count> SettingsTabs{};

    TImage* ImgMenuMore;
    QWidget* PaintBoxMenuMore;
    TExpanderPanel* ExpanderMenuMore;
    TImage* ImgLanSelect;
    std::array<TImage*, 7> ImgLan{};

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
        TImage* hides; // the previous-page picture of the target page
    };
    std::vector<Shortcut> Shortcuts;
    std::array<QLabel*, 3> GroupCaptions{};
    struct MoreEntry {
        TLinkLabel* label;
        int captionRow;
        int page;
        int tab; // -1: no settings tab
    };
    std::vector<MoreEntry> MoreEntries;

    TImage* ImgTankChanger;
    TImage* ImgTankOnly;
    QLabel* LTanknameChoosen;
    TLinkLabel* LNoTankYet;
    TBadge* SINrOfTanksMainpage;
    TBadge* SICalendar;
    TImage* ImgNimboOnline;
    TImage* ImgNimboOffline;
    TImage* ImgNoInternet;
    TImage* ImgNoServer;

    // Back controls, by object name.
    std::vector<TImage*> BackToMenuPictures;
    std::vector<TImage*> PreviousPagePictures;
    TImage* ImgBack2Last_MyTanks;
    TImage* ImgBack2Last_TargetValues;
    TImage* ImgBack2Last_RefSolutions;
    TImage* ImgBack2Last_CAMrecipe;

    // Highlight borders and their timer.
    QFrame* BorderChangeTankData;
    QFrame* BorderTapwaterData01;
    QFrame* BorderTapwaterData02;
    QFrame* BorderSalinityTarget;
    QFrame* BorderCAMTarget;
    QFrame* BorderSalinityToolUsed;
    QTimer BorderTimer;

    // The info page.
    QLabel* LVersion;
    TLinkLabel* LVersionNr;
    QLabel* LVersionDate;
    QLabel* LContactNameAdress;
    TLinkLabel* LMyEmailAdress;
    TLinkLabel* LMyWebpage;
    QLabel* LAppPath;
    QLabel* LResolution;
    std::array<QPlainTextEdit*, 5> CreditsMemos{};
    TImage* ImgQuenloInfo;

    TInfoForm* InfoForm;

    // --- Operations -------------------------------------------------------------------------
    void Switch2PageControls();
    void Switch2MainMenue(bool ForceDisplay);
    void RememberLastChosenMenu();
    // A command of the main menu, a shortcut or the "more" panel: page (and settings tab).
    void MenuCommand(int page, int tab, bool needsTank, TImage* hidePrevious = nullptr);
    // Shows the main menu's captions from the text table.
    void PaintMenuTexts();
    // A jump into a settings tab from a page: remembers the page, shows the tab's way back,
    // selects the tab and frames the setting for three seconds.
    void JumpToSettings(int tab, std::initializer_list<QFrame*> borders);
    void ShowMenuMore();
    void HideMenuMore();

    // The tank check of the menu; the tank issue supplies the real one.
    std::function<bool(bool Ask2AddTank)> CheckIfTanksAreAvailable = [](bool) { return true; };
    // Opens the measurement entry form again after a jump (the journal supplies it).
    std::function<void()> ShowMeasurementEntryForm;

    // Event handlers.
    void ImgBack2MainM_AppointmentsClick();
    void ImgBack2Last_MyTanksClick();
    void ImgBack2Last_TargetValuesClick();
    void ImgBack2Last_RefSolutionsClick();
    void ImgBack2Last_CAMrecipeClick();
    void PageControlMainViewChange();
    void BorderTimerTimer();
    void LMenuMore_MyTanksClick();

    // The addresses on the info page.
    QString ContactMailAddress;
    QString WebSiteAddress;
    QString ForumAddress;
    QString OwnVersionText;

private:
    void buildMainMenu();
    void buildMenuMore();
    void buildPages();
    void buildSettingsTabs();
    void buildInfoPage(QWidget* page);
    TImage* addBackControl(QWidget* page, const QString& name, int kind, int x, int hintRow);
    void backToOrigin(TImage* picture);
};
