#include "app/TForm1.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "app/BackControls.h"
#include "app/MainMenu.h"
#include "app/MenuMore.h"
#include "app/TankMenu.h"
#include "core/Files.h"
#include "core/ui/Artwork.h"
#include "core/ui/Dialogs.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/NotBuiltNote.h"
#include "core/ui/PageKit.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/DosingContext.h"
#include "core/ui/TankWaterModel.h"
#include "core/ui/TanksModel.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/TargetsSheetModel.h"
#include "dosing/ui/RecipeInUse.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/OwnSaltsModel.h"
#include "i18n/TextTable.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "online/HttpClient.h"
#include "online/ui/AccountService.h"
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

// A page of the main page control on its light background. It paints the background itself: a
// style sheet on the page control would put every control of every page under the style-sheet
// style, which makes each of them slow to build and to polish.
class PageSheet : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xf4, 0xf7, 0xfa)); }
};

constexpr int kRowLimitedUse = 1407;

} // namespace

TForm1::TForm1(QWidget* parent, std::vector<TPageEntry> morePages) : QMainWindow(parent), MorePages(std::move(morePages)) {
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
    connect(&Start.TlsCheck, &TTlsCheck::answered, this, [this](bool available) {
        if (!available) Notices.Notify(UiText(kRowLimitedUse), mtWarning);
    });
    // Shown once before the event loop after the program version changed.
    Services.PaintHistory = [this](bool IsUpdated) { pages.get<TInfoForm>()->PaintHistory(IsUpdated); };
    buildPages();
    // A page or tab that nothing is built on yet says so.
    const TLanguageApplication& language = *pages.get<TLanguageApplication>();
    for (QWidget* page : Pages) new TNotBuiltNote(page, language);
    for (QWidget* tab : SettingsTabs) new TNotBuiltNote(tab, language);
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
    buildSettingsTabs();
    BackControls = new TBackControls(this, Pages, SettingsTabs, W());
    connect(BackControls, &TBackControls::toMenu, this, [this] { Switch2MainMenue(false); });
    connect(BackControls, &TBackControls::toPage, this, [this](int page) { PageControlMainView->setTabIndex(page); });
    connect(BackControls, &TBackControls::backFromSettingsTab, this, &TForm1::BackFromSettingsTab);
    const std::pair<const char*, const char*> hides[] = {
        {"BtnSaltingDirect", "ImgBack2SaltWizard"}, {"BtnNutrientsRedDirect", "ImgBack2Last_NMinus"},
        {"BtnNutrientsAddDirect", "ImgBack2Last_NPlus"}, {"BtnCamCorrectDirect", "ImgBack2Last_CAMAdapt"},
        {"BtnCamAdaptDirect", "ImgBack2Last_CAMliq"},
    };
    for (TMainMenu::Shortcut& s : MainMenu->Shortcuts)
        for (const auto& [button, picture] : hides)
            if (s.button->objectName() == QLatin1String(button))
                s.hides = PageControlMainView->findChild<TImage*>(QString::fromLatin1(picture));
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
    }
}

QWidget* TForm1::page(int page) { return page >= 0 && page < Page::Count ? Pages[static_cast<size_t>(page)] : nullptr; }

QWidget* TForm1::settingsTab(int tab) {
    return tab >= 0 && tab < SettingsTab::Count ? SettingsTabs[static_cast<size_t>(tab)] : nullptr;
}

void TForm1::showPage(int page, int tab) {
    // The tab first: the settings page shows it, and makes no other.
    if (page == Page::Settings && tab >= 0) PageControl2->setTabIndex(tab);
    PageControlMainView->setTabIndex(page);
}

void TForm1::showPageWithWayBack(int page) {
    if (page >= 0 && page < Page::Count)
        BackControls->showWaysToPreviousPage(Pages[static_cast<size_t>(page)]);
    showPage(page);
}
