// The program update in the real window: the last start-up stage reads the update control file
// of the loopback fake's maker site and compares it with the program's own version; settings
// tab 9, the main window's notice, the offer of the download page (the desktop's handler is a
// recorder) and the password-reset label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include <QCheckBox>
#include <QImage>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "NimboFake.h"
#include "app/TForm1.h"
#include "core/OwnVersion.h"
#include "core/ui/Dialogs.h"
#include "core/ui/InfoPage.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/ui/WebUpdate.h"
#include "online/ui/WebUpdateTab.h"
#include "storage/SettingsModel.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"

// Receives every address handed to the desktop's handlers.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

namespace {

const char* const kSchemes[] = {"https", "http", "file"};

class WebUpdateTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        SetCurrentLanguage(2);
        const TestCertificates& certs = TestCertificates::Get();
        ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
        ASSERT_TRUE(fake.Start()) << fake.Error().toStdString();
        downloadPage = fake.OtherOrigin() + QStringLiteral("download");
        // The start reads the endpoint settings of this installation: the fake's maker site.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        QDir().mkpath(QFileInfo(EndpointsFilePath()).absolutePath());
        QFile conf(EndpointsFilePath());
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(("MakerSiteRoot=" + fake.MakerRoot() + "\nDownloadPageUrl=" + downloadPage + "\nAdditionalCaFile=" + certs.caFile +
                    "\nConnectTimeoutMs=3000\nReadTimeoutMs=3000\n").toUtf8());
        conf.close();
        SetEndpoints(ReadEndpointsFile(EndpointsFilePath(), nullptr));
        for (const char* s : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(s), &urls, "open");
        SetDialogResponder([this](const DialogRecord& r) {
            messages.push_back(r);
            return r.type == mtConfirmation ? answer : int(mrOk);
        });
        SetFormResponder([this](QDialog& d) {
            if (auto* info = qobject_cast<TInfoForm*>(&d)) infoShown.push_back(info);
            return int(mrOk);
        });
        form = std::make_unique<TForm1>();
    }
    void TearDown() override {
        form.reset();
        for (const char* s : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
        SetDialogResponder({});
        SetFormResponder({});
        QFile::remove(EndpointsFilePath());
        SetEndpoints(DefaultEndpoints());
        HttpClient::Instance().SetTimeouts(HttpClient::kConnectTimeoutMs, HttpClient::kReadTimeoutMs);
        fake.Stop();
    }

    // The start-up chain with a settings file (or none) and the box of tab 9 ticked or not. The
    // server check asks the fake's maker site; the connection check reports what it found.
    void Start(bool settingsFile = true, bool autoUpdate = false) {
        form->Ctx.Services.LoadIniFile = [this, settingsFile, autoUpdate] {
            form->Settings.CBAutoUpdateAtStart = autoUpdate;
            if (!settingsFile) form->ShowFirstStartWizard();
            form->State.IsFirstStart = !settingsFile;
            return settingsFile;
        };
        form->Ctx.Services.CheckInetFileAccess = [this](const QString& url) { return checkPassed = HttpClient::Instance().Get(QUrl(url)).ok; };
        form->Ctx.Services.CheckConnectionStatus = [this](bool, bool, bool) {
            form->State.Connection.InternetConnected = true;
            form->State.Connection.ServerCheckPassed = checkPassed;
        };
        form->FormCreate();
    }
    TWebUpdateTab& tab() {
        form->showPage(Page::Settings, SettingsTab::WebUpdate);
        TWebUpdateTab* t = form->pages.ifBuilt<TWebUpdateTab>();
        EXPECT_NE(t, nullptr) << "the tab is made when it is shown";
        return *t;
    }
    bool shownOnTab(const QWidget* w) { return w->isVisibleTo(form->SettingsTabs[SettingsTab::WebUpdate]); }
    bool shownOnMain(const QWidget* w) { return w->isVisibleTo(form->centralWidget()); }
    std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (const auto& r : fake.Journal()) out.push_back(r.server + " " + r.method + " " + r.target + (r.authorization.empty() ? "" : " +auth"));
        return out;
    }
    int questions() const {
        int n = 0;
        for (const DialogRecord& r : messages) n += r.type == mtConfirmation;
        return n;
    }

    NimboFake fake;
    QString downloadPage;
    OpenedUrls urls;
    std::vector<DialogRecord> messages;
    std::vector<TInfoForm*> infoShown;
    int answer = mrNo;
    bool checkPassed = false;
    std::unique_ptr<TForm1> form;
};

TEST_F(WebUpdateTest, TheStartComparesTheAnnouncedVersionWithTheOwn) {
    const QString own = GetOwnVersionStr();
    // The own version with its last part raised by one: newer by 1 in the comparison.
    QStringList parts = own.split('.');
    parts[3] = QString::number(parts[3].toInt() + 1);
    const QString newer = parts.join('.');
    struct Case {
        const char* what;
        bool serverCheck, filePresent;
        QString file;
        QString serverLabel;
        bool notPossible, newVersion, recentInstalled;
    } const cases[] = {
        {"an update announced", true, true, "[Update]\r\nnewversion= " + newer + " \r\n", "Server: " + newer, false, true, false},
        {"the same version", true, true, "newversion=" + own + "\n", "Server: " + own, false, false, true},
        // Nothing newer, but nothing named either: the picture of the latest version stays hidden
        // (a comparison alone, "not newer", would show it).
        {"an empty control file", true, true, "", "Server: ", true, false, false},
        {"no control file", true, false, "", "Server: ", true, false, false},
        {"the server check failed", false, true, "newversion=" + newer + "\r\n", "Server: ---", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form = std::make_unique<TForm1>();
        fake.ClearJournal();
        fake.Set([&c](NimboFake::Switches& s) {
            s.serverCheckPresent = c.serverCheck;
            s.updateFilePresent = c.filePresent;
            s.updateFileText = c.file.toStdString();
        });
        form->Settings.OwnVersionInt64 = 42; // as a settings file of an earlier run left it
        Start();
        EXPECT_TRUE(form->State.StartupDone);
        TWebUpdateTab& t = tab();
        EXPECT_EQ(t.LWU_ServerVer->text(), c.serverLabel);
        EXPECT_EQ(t.LWU_ApplicationVer->text(), "PC: " + own);
        EXPECT_EQ(shownOnTab(t.PanAutoUpdateNotPossible), c.notPossible);
        EXPECT_EQ(shownOnTab(t.ImgNewVersionInfo), c.newVersion);
        EXPECT_EQ(shownOnTab(t.LAUProblems), c.newVersion);
        EXPECT_EQ(shownOnTab(t.ImgRecentversionInstalled), c.recentInstalled);
        TWebUpdate& u = *form->pages.get<TWebUpdate>();
        EXPECT_EQ(shownOnMain(u.LAutoUpdateAvailable), c.newVersion);
        EXPECT_EQ(shownOnMain(u.ImgAutoUpdateAvailable), c.newVersion);
        const QString hint = c.newVersion ? "Installed version: " + own + "     New version: " + newer + "\r\n\r\nClick to start the update ..." : QString();
        EXPECT_EQ(Hint(u.LAutoUpdateAvailable), hint);
        EXPECT_EQ(Hint(u.ImgAutoUpdateAvailable), hint);
        // Only the server check and the control file were asked for, without credentials.
        std::vector<std::string> expected{"maker GET /KorviWin/ServerCheck.txt"};
        if (c.serverCheck) expected.push_back("maker GET /KorviWin/WU_Korvi.inf");
        EXPECT_EQ(targets(), expected);
        // Line 1220: the number the stage compared (1.0.0.0 gives 10,000,000), else the file's.
        form->Ctx.Loader.CollectSettings.run(form->Settings);
        EXPECT_EQ(form->Settings.OwnVersionInt64, c.serverCheck ? VersionStrToInt(own) : 42);
        EXPECT_EQ(form->Settings.OwnVersionText, own) << "line 1188 never holds an empty version";
        // The box was clear: nothing was offered, nothing opened.
        EXPECT_EQ(questions(), 0);
        EXPECT_TRUE(urls.opened.isEmpty());
        messages.clear();
    }
}

TEST_F(WebUpdateTest, WithASettingsFileAndTheBoxTickedTheOfferComesOnceAtStart) {
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "newversion=99.0.0.0\r\n"; });
    answer = mrYes;
    Start(true, true);
    ASSERT_EQ(questions(), 1);
    const QString& q = messages.front().text;
    EXPECT_TRUE(q.contains("Installed version: " + GetOwnVersionStr())) << q.toStdString();
    EXPECT_TRUE(q.contains("New version: 99.0.0.0")) << q.toStdString();
    EXPECT_TRUE(q.contains(downloadPage)) << q.toStdString();
    EXPECT_EQ(messages.front().buttons, TMsgDlgButtons(mbYes | mbNo));
    // Yes: the desktop's browser gets the download page, and only that; no process of ours runs.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0], QUrl(downloadPage));
    EXPECT_EQ(targets(), (std::vector<std::string>{"maker GET /KorviWin/ServerCheck.txt", "maker GET /KorviWin/WU_Korvi.inf"}));
    // The stage runs once: a second call asks nothing.
    form->FormCreateWebUpdate();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(fake.Journal().size(), 2u);
}

TEST_F(WebUpdateTest, NoOfferAtTheFirstStartOrWithTheBoxClear) {
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "newversion=99.0.0.0\r\n"; });
    // The first start: the model's box is ticked, as it is by default, but no settings file was read.
    EXPECT_TRUE(TSettingsModel().CBAutoUpdateAtStart) << "ticked by default";
    Start(false, true);
    EXPECT_FALSE(form->Start.WebUpdateStageDone) << "the wizard holds the chain";
    form->runPaintStage(); // the wizard's end
    EXPECT_TRUE(form->Start.WebUpdateStageDone);
    EXPECT_TRUE(form->State.Update->UpdateAvailable());
    EXPECT_TRUE(shownOnMain(form->pages.get<TWebUpdate>()->LAutoUpdateAvailable)) << "the notice shows all the same";
    EXPECT_EQ(questions(), 0);

    // A settings file with the box clear.
    form = std::make_unique<TForm1>();
    Start(true, false);
    EXPECT_TRUE(form->State.Update->UpdateAvailable());
    EXPECT_EQ(questions(), 0);
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(WebUpdateTest, TheStartWithANewerVersionShowsTheNoticeOnTheMainWindow) {
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "newversion=99.0.0.0\r\n"; });
    Start();
    TWebUpdate& u = *form->pages.get<TWebUpdate>();
    EXPECT_TRUE(form->MainMenuShown);
    EXPECT_TRUE(shownOnMain(u.LAutoUpdateAvailable));
    EXPECT_EQ(u.LAutoUpdateAvailable->text(), UiText(683)) << "the caption of the binding table";
    // The label and the picture offer the download page.
    answer = mrNo;
    Q_EMIT u.LAutoUpdateAvailable->clicked();
    Q_EMIT u.ImgAutoUpdateAvailable->clicked();
    EXPECT_EQ(questions(), 2);
    EXPECT_TRUE(urls.opened.isEmpty()) << "No opens nothing";
}

// The contrast of two colours as the accessibility guidelines define it: (L1 + 0.05) / (L2 + 0.05)
// of their relative luminances, the lighter above.
double Luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// What the window paints where a label stands: the colour most of its pixels have (what lies
// behind the text) and the strongest contrast of any pixel against it (the text's core).
double PaintedContrast(QWidget& window, const QWidget& label) {
    const QImage shot = window.grab().toImage();
    const QRect r(label.mapTo(&window, QPoint(0, 0)), label.size());
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [rgb, n] : counts)
        if (n > most) most = n, background = rgb;
    double best = 1;
    for (const auto& [rgb, n] : counts) best = std::max(best, Contrast(QColor(rgb), QColor(background)));
    return best;
}

// The notice is readable where it stands, on the main menu and over the light pages alike, and
// its hint says each thing once.
TEST_F(WebUpdateTest, TheNoticeIsReadableOnTheMainMenuAndOverThePages) {
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "newversion=99.0.0.0\r\n"; });
    Start();
    form->ChildFormsCreated = true; // as main has it once the window is made
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QLabel& notice = *form->pages.get<TWebUpdate>()->LAutoUpdateAvailable;
    ASSERT_TRUE(shownOnMain(&notice));
    ASSERT_TRUE(form->MainMenuShown);
    EXPECT_GE(PaintedContrast(*form->centralWidget(), notice), 4.5) << "on the main menu";
    for (const int settingsTab : {SettingsTab::General, SettingsTab::WebUpdate}) {
        form->menuCommand(Page::Settings, settingsTab, false);
        ASSERT_FALSE(form->MainMenuShown);
        EXPECT_TRUE(notice.isVisible());
        EXPECT_GE(PaintedContrast(*form->centralWidget(), notice), 4.5) << "over settings tab " << settingsTab;
    }
    EXPECT_EQ(notice.toolTip().count(UiText(1746)), 1) << notice.toolTip().toStdString();
}

TEST_F(WebUpdateTest, TheOfferOfTheDownloadPage) {
    struct Case {
        const char* what;
        bool announced; // a newer version
        bool force;
        int answer;
        const char* page; // nullptr: the fake's page
        bool result, question, opened;
    } const cases[] = {
        {"nothing newer, not forced", false, false, mrYes, nullptr, false, false, false},
        {"nothing newer, forced, No", false, true, mrNo, nullptr, true, true, false},
        {"nothing newer, forced, Yes", false, true, mrYes, nullptr, true, true, true},
        {"newer, Yes", true, false, mrYes, nullptr, true, true, true},
        {"newer, No", true, false, mrNo, nullptr, true, true, false},
        {"newer, Yes, the page not configured", true, false, mrYes, "https://www.orlo-calculator.invalid/KorviWin/download", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form = std::make_unique<TForm1>();
        fake.Set([&c](NimboFake::Switches& s) { s.updateFileText = c.announced ? "newversion=99.0.0.0" : "newversion=0.0.0.1"; });
        Start();
        if (c.page) {
            EndpointSettings e = Endpoints();
            e.DownloadPageUrl = QString::fromLatin1(c.page);
            SetEndpoints(e);
        }
        messages.clear();
        urls.opened.clear();
        answer = c.answer;
        EXPECT_EQ(form->webUpdate().DoWebUpdate(c.force), c.result);
        EXPECT_EQ(questions(), c.question ? 1 : 0);
        EXPECT_EQ(urls.opened.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(urls.opened[0], QUrl(downloadPage));
        }
        if (c.page) SetEndpoints(ReadEndpointsFile(EndpointsFilePath(), nullptr));
    }
}

TEST_F(WebUpdateTest, TheNoticeWarnsWhenTheOfferCouldNotBeMade) {
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "newversion=99.0.0.0"; });
    Start();
    EndpointSettings e = Endpoints();
    e.DownloadPageUrl = DefaultEndpoints().DownloadPageUrl; // no page configured
    SetEndpoints(e);
    messages.clear();
    answer = mrYes;
    form->pages.get<TWebUpdate>()->LAutoUpdateAvailableClick();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, UiText(1750));
    EXPECT_EQ(messages[1].type, mtWarning);
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(WebUpdateTest, AltWithTheLeftButtonOnTheServersVersionForcesTheOffer) {
    fake.Set([](NimboFake::Switches& s) { s.updateFileText = "newversion=0.0.0.1"; });
    Start();
    TWebUpdateTab& t = tab();
    struct Case {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool offer;
    } const cases[] = {
        {"Alt and the left button", Qt::LeftButton, Qt::AltModifier, true},
        {"Alt and the right button", Qt::RightButton, Qt::AltModifier, false},
        {"Ctrl+Alt and the left button", Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, false},
        {"Shift+Alt and the left button", Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier, false},
        {"the left button alone", Qt::LeftButton, Qt::NoModifier, false},
    };
    answer = mrYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        urls.opened.clear();
        QTest::mousePress(t.LWU_ServerVer, c.button, c.modifiers, QPoint(4, 4));
        QTest::mouseRelease(t.LWU_ServerVer, c.button, c.modifiers, QPoint(4, 4));
        EXPECT_EQ(questions(), c.offer ? 1 : 0);
        EXPECT_EQ(urls.opened.size(), c.offer ? 1 : 0);
    }
    // The button forces it too.
    messages.clear();
    answer = mrNo;
    t.BtnForceWebUpdate->click();
    EXPECT_EQ(questions(), 1);
}

TEST_F(WebUpdateTest, TheTabsControlsAndHandlers) {
    Start();
    // The "more" panel's entry: page 30, tab 9, the slide.
    TLinkLabel* entry = form->findChild<TLinkLabel*>(QStringLiteral("LMenuMore_WebUpdate"));
    ASSERT_NE(entry, nullptr);
    Q_EMIT entry->clicked();
    EXPECT_EQ(form->PageControlMainView->TabIndex(), Page::Settings);
    EXPECT_EQ(form->PageControl2->TabIndex(), SettingsTab::WebUpdate);
    EXPECT_TRUE(form->MainMenuShown) << "the menu is marked as left";
    ASSERT_NE(form->pages.ifBuilt<TWebUpdateTab>(), nullptr);
    TWebUpdateTab& t = *form->pages.ifBuilt<TWebUpdateTab>();
    // The captions of the binding table.
    EXPECT_EQ(t.CBAutoUpdateAtStart->text(), UiText(227));
    EXPECT_EQ(t.GB_AU->title(), UiText(501));
    EXPECT_EQ(t.BtnCopyDLLink->text(), UiText(1094));
    EXPECT_EQ(t.BtnForceWebUpdate->text(), UiText(1797));
    EXPECT_EQ(t.LAUProblems->text(), UiText(1100));
    EXPECT_EQ(Hint(t.ImgNewVersionInfo), UiText(683));
    EXPECT_EQ(t.LAUNotPossible->text(), UiText(1093) + form->State.Folders.ProgramFolder + "/") << "the folder ends in \"/\"";
    // The box shows the settings model's value and writes it back.
    EXPECT_FALSE(t.CBAutoUpdateAtStart->isChecked()) << "the settings file's value";
    t.CBAutoUpdateAtStart->click();
    EXPECT_TRUE(form->Settings.CBAutoUpdateAtStart);
    form->Settings.CBAutoUpdateAtStart = false;
    Q_EMIT form->Settings.Notifier.settingsLoaded();
    EXPECT_FALSE(t.CBAutoUpdateAtStart->isChecked());
    // The download address onto the clipboard.
    QGuiApplication::clipboard()->clear();
    t.BtnCopyDLLink->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), downloadPage);
    // The problems: the information window.
    Q_EMIT t.LAUProblems->clicked();
    ASSERT_EQ(infoShown.size(), 1u);
    TInfoForm& info = *infoShown[0];
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Auto-Update"));
    EXPECT_EQ(info.LInfoHeader->text(), UiText(1098));
    EXPECT_EQ(info.MInfo->toPlainText(), QString(UiText(1099)).replace("\r\n", "\n"));
    EXPECT_FALSE(info.MInfo->isReadOnly());
    EXPECT_NE(info.MInfo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_EQ(questions(), 0);
    // The info page: the own version and the release date of this build.
    EXPECT_EQ(form->pages.get<InfoPage>()->LVersionNr->text(), GetOwnVersionStr());
    EXPECT_EQ(form->pages.get<InfoPage>()->LVersionDate->text(), OwnReleaseDate());
}

TEST_F(WebUpdateTest, ThePasswordResetLabelTellsTheServicesAnswer) {
    Start();
    TWebUpdate& u = *form->pages.get<TWebUpdate>();
    // The account's answers (AccountTabTest asks the fake through the account itself).
    struct Case {
        int result;
        const char* serviceMessage;
        QString text;
        TMsgDlgType type;
    } const cases[] = {
        {0, "", UiText(713), mtInformation},
        {-1, "", UiText(715), mtWarning},
        {-2, "unknown user", UiText(714) + "unknown user", mtWarning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        messages.clear();
        QStringList asked;
        u.ResetNimboPW = [&](const QString& user, QString& message) {
            asked << user;
            message = QString::fromLatin1(c.serviceMessage);
            return c.result;
        };
        form->webUpdate().LUnvealMyPasswordClick(QStringLiteral("reef@example.org"));
        EXPECT_EQ(asked, QStringList{"reef@example.org"});
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].type, c.type);
    }
}

} // namespace

#include "WebUpdateTest.moc"
