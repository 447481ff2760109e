#include "app/TForm1.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "app/MainMenu.h"
#include "app/MenuMore.h"
#include "app/TankMenu.h"
#include "core/Files.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/NotBuiltNote.h"
#include "core/ui/PageKit.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/DosingContext.h"
#include "core/ui/TargetsSheetModel.h"
#include "dosing/ui/RecipeInUse.h"
#include "salt/ui/SaltingModel.h"
#include "i18n/TextTable.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "online/HttpClient.h"
#include "online/ui/ProxySettings.h"
#include "online/ui/ProxyTab.h"
#include "core/ui/widgets/TextStyle.h"

namespace {

// Object names of the pages of the main page control, by page number.
const char* const kPageNames[Page::Count] = {
    "WaterParams", "TSAnimals", "TabSMyTasks", "TSSalting", "TSN3Wizard", "TSNOCircle", "TSPOCircle",
    "TSCycleSupport", "TSCycleTank", "TSNOMinus", "TSNOPlus", "TSNORecipeRed", "TSNPORecipeeAdd", "TabSheet62",
    "TSCAMAssistant", "TabSheet43", "TabSheet2", "TabSheet7", "TabSheet25", "TabSheet37", "TabSheet38",
    "TabSheet39", "TabSheet42", "TabSheet40", "TabSheet41", "TSCAMReqs", "TSConvert", "TabviewFAQs", "TSInfo",
    "TabSheet29", "TSSettingsPControl", "TabSheet4", "TabSheet10", "TabSheet13", "TabSheet14", "TabSheet18",
    "TabSheet26", "TabSheet27", "TabSheet28", "TabSheet30", "TabSheet40b", "TabSheet31", "TabSheet32",
};

const char* const kSettingsTabNames[SettingsTab::Count] = {
    "TabSheet6", "TabSheet17", "TabSheet11", "TabSheet1", "TabSheet8",
    "TabSheet9", "TabSheet15", "TabSheet5", "TabSheet12", "TSWebUpdate",
};

// The back-to-menu picture of each page (none on page 18 and on the wizard pages).
struct PageBack { int page; const char* name; };
const PageBack kBackToMenu[] = {
    {0, "ImgBack2MainM_Docu"}, {1, "ImgBack2MainM_Animals"}, {2, "ImgBack2MainM_Appointments"},
    {3, "ImgBack2MainM_SaltCalc"}, {4, "ImgBack2MainM_Nutrients"}, {5, "ImgBack2MainM_N3"}, {6, "ImgBack2MainM_PO4"},
    {7, "ImgBack2MainM_CyclePlus"}, {8, "ImgBack2MainM_Cycle"}, {9, "ImgBack2MainM_NMinus"}, {10, "ImgBack2MainM_NPlus"},
    {11, "ImgBack2MainM_NMinRec"}, {12, "ImgBack2MainM_NPluRec"}, {13, "ImgBack2MainM_NCheck"}, {14, "ImgBack2MainM_CAM"},
    {15, "ImgBack2MainM_CAMLearn"}, {16, "ImgBack2MainM_CAMAdapt"}, {17, "ImgBack2MainM_CAMLiq"},
    {19, "ImgBack2MainM_CaXLearn"}, {20, "ImgBack2MainM_CaXMeasure"}, {21, "ImgBack2MainM_CaXAdapt"},
    {22, "ImgBack2MainM_CAMTooHigh"}, {23, "ImgBack2MainM_KalkLearn"}, {24, "ImgBack2MainM_KalkAdapt"},
    {25, "ImgBack2MainM_CAMReqs"}, {26, "ImgBack2MainM_Convert"}, {27, "ImgBack2MainM_FAQ"},
    {28, "ImgBack2MainM_InfoContact"}, {31, "ImgBack2MainM_SaltAss"}, {32, "ImgBack2MainM_S1"}, {33, "ImgBack2MainM_S2"},
    {34, "ImgBack2MainM_S3"}, {35, "ImgBack2MainM_S4"}, {36, "ImgBack2MainM_S5"}, {37, "ImgBack2MainM_S6"},
};

const char* const kSettingsBackToMenu[SettingsTab::Count] = {
    "ImgBack2MM_MiscSettings", "ImgBack2MM_NimboSettings", "ImgBack2MM_Backup", "ImgBack2MM_Proxy", "ImgBack2MM_MyTank",
    "ImgBack2MM_TargetWPs", "ImgBack2MM_RefSolutions", "ImgBack2MM_CAMRecipee", "ImgBack2MM_MySalts", "ImgBack2MM_WebUpdate",
};

// The previous-page pictures: on which page, and the fixed page they go to.
struct PreviousBack { int page; const char* name; int target; };
const PreviousBack kPrevious[] = {
    {5, "ImgBack2Last_N3", 4}, {6, "ImgBack2Last_PO4", 4}, {7, "ImgBack2Last_CyclePlus", 4}, {8, "ImgBack2Last_Cycle", 4},
    {9, "ImgBack2Last_NMinus", 4}, {10, "ImgBack2Last_NPlus", 4}, {13, "ImgBack2Last_NCheck", 4},
    {11, "ImgBack2Last_NMinRec", 9}, {12, "ImgBack2Last_NPluRec", 10},
    {15, "ImgBack2Last_CAMLearn", 14}, {16, "ImgBack2Last_CAMAdapt", 14}, {17, "ImgBack2Last_CAMliq", 14},
    {19, "ImgBack2Last_LearnCax", 14}, {20, "ImgBack2Last_CaxMeasure", 14}, {21, "ImgBack2Last_CaxAdjust", 14},
    {22, "ImgBack2Last_CAMValues2High", 14}, {23, "ImgBack2Last_KalkLearn", 14}, {24, "ImgBack2Last_KalkAdjust", 14},
    {25, "ImgBack2Last_CAMRequirments", 14}, {18, "ImgBack2Last_CAMCalc", 17},
    {32, "ImgBack2Last_S1", 31}, {33, "ImgBack2Last_S2", 31}, {34, "ImgBack2Last_S3", 31}, {35, "ImgBack2Last_S4", 31},
    {36, "ImgBack2Last_S5", 31}, {37, "ImgBack2Last_S6", 31}, {3, "ImgBack2SaltWizard", 31},
};

// The ring arrows of pages 0 to 2: picture, page, target.
struct Ring { int page; const char* name; bool left; int target; };
const Ring kRings[] = {
    {0, "ImgWPSLClick", true, 2}, {0, "ImgWPSRClick", false, 1}, {1, "ImgAnimalsLClick", true, 0},
    {1, "ImgAnimalsRClick", false, 2}, {2, "ImgCalenderLClick", true, 1}, {2, "ImgCalenderRClick", false, 0},
};

// A page of the main page control on its light background. It paints the background itself: a
// style sheet on the page control would put every control of every page under the style-sheet
// style, which makes each of them slow to build and to polish.
class PageSheet : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xf4, 0xf7, 0xfa)); }
};

constexpr int kRowLimitedUse = 1407;
// The pictures of the controls that the main menu does not show are made when first painted.
constexpr QSize kBackControlSize(32, 32);

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kAppCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
    // The client area is exactly the background picture.
    client->setFixedSize(Artwork::kBackgroundWidth, Artwork::kBackgroundHeight);
    setFixedSize(Artwork::kBackgroundWidth, Artwork::kBackgroundHeight);

    ImgBackground = named(new TImage(client), QStringLiteral("ImgBackground"));
    ImgBackground->setPicture(Artwork::BackgroundImage());
    ImgBackground->setGeometry(0, 0, Artwork::kBackgroundWidth, Artwork::kBackgroundHeight);
    connect(ImgBackground, &TImage::clicked, this, [this] { MenuMore->close(); });

    LTitle = named(new QLabel(kAppCaption, client), QStringLiteral("LTitle"));
    SetTextStyle(LTitle, u"color: white; font-size: 26px; font-weight: bold;");
    LTitle->setGeometry(TMainMenu::ButtonsLeft(), 8, 400, 40);

    // The model's notices reach the user through the one notice path (SyncServices); those of the
    // start-up wait until the window is up.
    Notices.Hold();
    MainMenu = new TMainMenu(client);
    connect(MainMenu, &TMainMenu::command, this, [this](int page, bool needsTank, TImage* hidePrevious) {
        MenuCommand(page, -1, needsTank, hidePrevious);
    });
    buildPageControls();
    MenuMore = new TMenuMore(client);
    connect(MenuMore, &TMenuMore::command, this, [this](int page, int tab) { MenuCommand(page, tab, false); });

    // The page control is parked outside the window on the right: the main menu shows.
    PageControlMainView->setGeometry(W(), 0, W(), Artwork::kBackgroundHeight);
    PageControlMainView->raise();
    MenuMore->ExpanderMenuMore->raise();

    BorderTimer.setInterval(3000);
    BorderTimer.setSingleShot(false);
    BorderTimer.setTimerType(Qt::PreciseTimer);
    connect(&BorderTimer, &QTimer::timeout, this, &TForm1::BorderTimerTimer);
    connect(PageControlMainView, &TPageControl::Change, this, &TForm1::PageControlMainViewChange);

    Services.TlsAvailable = TlsAvailable;
    connect(&TlsCheck, &TTlsCheck::answered, this, [this](bool available) {
        if (!available) Notices.Notify(UiText(kRowLimitedUse), mtWarning);
    });
    // Shown once before the event loop after the program version changed.
    Services.PaintHistory = [this](bool IsUpdated) { InfoForm->PaintHistory(IsUpdated); };
    buildPages();
    // A page or tab that nothing is built on yet says so.
    for (QWidget* page : Pages) new TNotBuiltNote(page, Events);
    for (QWidget* tab : SettingsTabs) new TNotBuiltNote(tab, Events);
    ApplyLanguage();
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Once the window is on the screen, the notices of the start-up show.
    if (Notices.Held()) QTimer::singleShot(0, this, [this] { Notices.Release(); });
}

int TForm1::W() const { return ImgBackground->width(); }

void TForm1::buildPageControls() {
    QWidget* client = centralWidget();
    PageControlMainView = named(new TPageControl(client), QStringLiteral("PageControlMainView"));
    PageControlMainView->setAutoFillBackground(true);
    for (int i = 0; i < Page::Count; ++i) {
        auto* page = named(new PageSheet, QString::fromLatin1(kPageNames[i]));
        Pages[i] = page;
        PageControlMainView->addWidget(page);
    }
    for (const PageBack& b : kBackToMenu) {
        TImage* img = addBackControl(Pages[b.page], QString::fromLatin1(b.name), static_cast<int>(Artwork::Arrow::ToMenu), 2);
        BackToMenuPictures.push_back(img);
    }
    for (const PreviousBack& b : kPrevious) {
        TImage* img = addBackControl(Pages[b.page], QString::fromLatin1(b.name), static_cast<int>(Artwork::Arrow::Previous),
                                     b.page == 18 ? 2 : 38);
        connect(img, &TImage::clicked, this, [this, target = b.target] { PageControlMainView->setTabIndex(target); });
        PreviousPagePictures.push_back(img);
    }
    for (const Ring& r : kRings) {
        auto* img = named(new TImage(Pages[r.page]), QString::fromLatin1(r.name));
        MarkShellControl(img);
        img->setPicture([left = r.left] { return Artwork::BackControl(left ? Artwork::Arrow::RingLeft : Artwork::Arrow::RingRight); }, kBackControlSize);
        img->setGeometry(W() - (r.left ? 72 : 36), 2, 32, 32);
        img->setCursor(Qt::PointingHandCursor);
        connect(img, &TImage::clicked, this, [this, target = r.target] { PageControlMainView->setTabIndex(target); });
    }
    const std::pair<const char*, const char*> hides[] = {
        {"BtnSaltingDirect", "ImgBack2SaltWizard"}, {"BtnNutrientsRedDirect", "ImgBack2Last_NMinus"},
        {"BtnNutrientsAddDirect", "ImgBack2Last_NPlus"}, {"BtnCamCorrectDirect", "ImgBack2Last_CAMAdapt"},
        {"BtnCamAdaptDirect", "ImgBack2Last_CAMliq"},
    };
    for (TMainMenu::Shortcut& s : MainMenu->Shortcuts)
        for (const auto& [button, picture] : hides)
            if (s.button->objectName() == QLatin1String(button))
                s.hides = PageControlMainView->findChild<TImage*>(QString::fromLatin1(picture));
    buildSettingsTabs();
}

void TForm1::buildSettingsTabs() {
    QWidget* settings = Pages[Page::Settings];
    PageControl2 = named(new TPageControl(settings), QStringLiteral("PageControl2"));
    PageControl2->setGeometry(0, 0, W(), Artwork::kBackgroundHeight);
    for (int t = 0; t < SettingsTab::Count; ++t) {
        auto* tab = named(new QWidget, QString::fromLatin1(kSettingsTabNames[t]));
        tab->setAutoFillBackground(true);
        SettingsTabs[t] = tab;
        PageControl2->addWidget(tab);
        BackToMenuPictures.push_back(addBackControl(tab, QString::fromLatin1(kSettingsBackToMenu[t]),
                                                    static_cast<int>(Artwork::Arrow::ToMenu), 2));
    }
    // The recipe tab's way back shows from the start (it leads to the start values until a jump).
    const struct { int tab; const char* name; bool shownAtStart; } ways[] = {
        {SettingsTab::Tanks, "ImgBack2Last_MyTanks", false},
        {SettingsTab::Targets, "ImgBack2Last_TargetValues", false},
        {SettingsTab::RefSolutions, "ImgBack2Last_RefSolutions", false},
        {SettingsTab::CamRecipes, "ImgBack2Last_CAMrecipe", true},
    };
    for (const auto& w : ways) {
        TImage* back = addBackControl(SettingsTabs[w.tab], QString::fromLatin1(w.name), static_cast<int>(Artwork::Arrow::BackToOrigin), 38);
        back->setVisible(w.shownAtStart);
        connect(back, &TImage::clicked, this, [this, tab = w.tab] { BackFromSettingsTab(tab); });
        BackToOriginPictures[static_cast<size_t>(w.tab)] = back;
    }
}

TImage* TForm1::addBackControl(QWidget* page, const QString& name, int kind, int x) {
    auto* img = named(new TImage(page), name);
    MarkShellControl(img);
    img->setPicture([kind] { return Artwork::BackControl(static_cast<Artwork::Arrow>(kind)); }, kBackControlSize);
    img->setGeometry(x, 2, 32, 32);
    img->setCursor(Qt::PointingHandCursor);
    if (static_cast<Artwork::Arrow>(kind) == Artwork::Arrow::ToMenu)
        connect(img, &TImage::clicked, this, &TForm1::ImgBack2MainM_AppointmentsClick);
    return img;
}

QWidget* TForm1::page(int page) { return page >= 0 && page < Page::Count ? Pages[static_cast<size_t>(page)] : nullptr; }

QWidget* TForm1::settingsTab(int tab) {
    return tab >= 0 && tab < SettingsTab::Count ? SettingsTabs[static_cast<size_t>(tab)] : nullptr;
}

void TForm1::showPage(int page, int tab) {
    PageControlMainView->setTabIndex(page);
    if (page == Page::Settings && tab >= 0) PageControl2->setTabIndex(tab);
}

void TForm1::showPageWithWayBack(int page) {
    if (page >= 0 && page < Page::Count)
        for (TImage* picture : PreviousPagePictures)
            if (picture->parentWidget() == Pages[static_cast<size_t>(page)]) picture->show();
    showPage(page);
}
