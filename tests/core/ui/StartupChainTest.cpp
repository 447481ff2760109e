#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <atomic>

#include "core/ui/Dialogs.h"
#include "online/Endpoints.h"
#include "app/ProgressSplash.h"
#include "app/TForm1.h"
#include "core/ui/InfoPage.h"
#include "RecordingServices.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/TInfoForm.h"
#include "i18n/Language.h"
#include "i18n/QtTranslations.h"
#include "i18n/TextTable.h"
#include <QLabel>
#include <QPlainTextEdit>
#include "support/ProcessState.h"

namespace {

class StartupChain : public ProcessStateTest {
protected:
    void SetUp() override {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        RecordStartupCalls(form, calls, settingsExist);
        form.Ctx.Steps.PaintStage.add(1001, [this] {
            form.State.TankList[0].HasChanged = true; // what the page handlers do
        });
    }
    TForm1 form;
    bool settingsExist = true;
    std::vector<std::string> calls;
};

std::vector<std::string> stages(const TForm1& f) {
    std::vector<std::string> out;
    for (const QString& s : f.Start.StageLog) out.push_back(s.toStdString());
    return out;
}

} // namespace

TEST_F(StartupChain, WithASettingsFileEveryStageRunsOnceAndTheMainMenuComesUp) {
    form.FormCreate();
    EXPECT_EQ(stages(form), (std::vector<std::string>{"ServerCheck", "Connection", "Settings", "Nimbo", "Paint", "Update"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"load", "login", "paint", "update"}));
    EXPECT_TRUE(form.State.StartupDone);
    EXPECT_TRUE(form.State.SettingsFileLoaded);
    EXPECT_FALSE(form.State.IsFirstStart);
    EXPECT_TRUE(form.MainMenuShown);
    EXPECT_EQ(form.PageControlMainView->x(), form.W() + 1);
    // The paint stage's handlers do not count as edits.
    EXPECT_FALSE(form.State.TankList[0].HasChanged);
    EXPECT_TRUE(form.State.StartupLog.text().startsWith(QStringLiteral("001: ")));
}

// Qt's answer on TLS is asked on a thread while the start goes on; a "no" is a warning that shows,
// like every notice of the start, once the window is on the screen, and a "yes" shows nothing.
TEST_F(StartupChain, TheTlsWarningWaitsForTheWindowAndComesOnlyWithoutTls) {
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "TLS available" : "no TLS");
        TForm1 window;
        std::vector<std::string> startCalls;
        RecordStartupCalls(window, startCalls, settingsExist);
        std::atomic<bool> askedOnTheWindowsThread{true};
        const QThread* windowThread = window.thread();
        window.Ctx.Services.TlsAvailable = [&] {
            askedOnTheWindowsThread = QThread::currentThread() == windowThread;
            return available;
        };
        std::vector<std::pair<QString, TMsgDlgType>> shown;
        window.Ctx.Notices.Show = [&shown](const QString& text, TMsgDlgType type) { shown.emplace_back(text, type); };
        QSignalSpy answers(&window.Start.TlsCheck, &TTlsCheck::answered);
        window.FormCreate();
        ASSERT_TRUE(answers.count() == 1 || answers.wait(10000));
        EXPECT_FALSE(askedOnTheWindowsThread);
        EXPECT_EQ(answers.at(0).at(0).toBool(), available);
        EXPECT_TRUE(shown.empty()) << "before the window is shown";
        window.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (available) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].first, UiText(1407));
            EXPECT_EQ(shown[0].second, mtWarning);
        }
        window.hide();
    }
}

TEST_F(StartupChain, AStageReachedAgainReturnsAtOnce) {
    form.FormCreate();
    calls.clear();
    form.FormCreateIniFile();
    form.FormCreateNimbo();
    form.FormCreatePaintGUI();
    form.FormCreateWebUpdate();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(form.Start.StageLog.size(), 6u);
}

TEST_F(StartupChain, FirstStartStopsAfterTheSettingsStage) {
    settingsExist = false;
    form.FormCreate();
    EXPECT_EQ(stages(form), (std::vector<std::string>{"ServerCheck", "Connection", "Settings"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
    EXPECT_TRUE(form.State.IsFirstStart);
    EXPECT_FALSE(form.State.StartupDone);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), 38);
    EXPECT_EQ(form.PageControlMainView->x(), 0); // shown at once, without a slide
    // Closing the window during the wizard saves nothing.
    form.State.CurrentTankIndex = 0;
    form.FormClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
    // The wizard's last page resumes the chain at the paint stage.
    form.FormCreatePaintGUI();
    EXPECT_EQ(stages(form).back(), "Update");
    EXPECT_TRUE(form.State.StartupDone);
    EXPECT_FALSE(form.State.IsFirstStart);
}

TEST_F(StartupChain, CloseSavesTheSettingsAndTheCurrentTank) {
    form.FormCreate();
    calls.clear();
    form.FormClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"save settings"})); // no tank selected
    form.State.CurrentTankIndex = 2;
    calls.clear();
    form.FormClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"save settings", "save tank"}));
}

TEST_F(StartupChain, AFailedServerCheckAsksAndCancelEndsTheProgramAfterStartUp) {
    // This installation's settings name a maker's site (one that does not answer).
    QDir().mkpath(QFileInfo(EndpointsFilePath()).path());
    QFile conf(EndpointsFilePath());
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("MakerSiteRoot=https://127.0.0.1:1/\n");
    conf.close();
    QString asked;
    form.Ctx.Services.CheckInetFileAccess = [&](const QString& url) {
        asked = url;
        return false;
    };
    std::vector<DialogRecord> seen;
    SetDialogResponder([&](const DialogRecord& d) {
        seen.push_back(d);
        return static_cast<int>(mrCancel);
    });
    form.FormCreate();
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    QFile::remove(EndpointsFilePath());
    SetEndpoints(DefaultEndpoints());
    EXPECT_EQ(asked, QStringLiteral("https://127.0.0.1:1/KorviWin/ServerCheck.txt"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].buttons, static_cast<TMsgDlgButtons>(mbOK | mbCancel));
    EXPECT_TRUE(seen[0].text.startsWith(QStringLiteral("Critical issue!")));
    EXPECT_TRUE(form.Start.TerminateRequested);
    // The rest of the chain still runs.
    EXPECT_EQ(stages(form).back(), "Update");
}

// The window is made before the start knows its language: the boxes shown before the settings
// stage (here an endpoints file with a fault) speak the system's language, in their text and on
// Qt's own buttons, whatever language was in use before.
TEST_F(StartupChain, TheFirstBoxesSpeakTheSystemLanguage) {
    const int system = LanguageFromLocale(QLocale::system());
    const int other = system == 1 ? 2 : 1;
    SetCurrentLanguage(other);
    InstallQtTranslation(other);
    QDir().mkpath(QFileInfo(EndpointsFilePath()).path());
    QFile conf(EndpointsFilePath());
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("NoSuchEndpoint=https://127.0.0.1:1/\n");
    conf.close();
    QString text, cancel;
    SetDialogResponder([&](const DialogRecord& d) {
        if (text.isEmpty()) {
            text = d.text;
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Cancel);
            cancel = box.button(QMessageBox::Cancel)->text();
        }
        return static_cast<int>(mrOk);
    });
    form.FormCreate();
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    const QString inSystemLanguage = LoadEndpoints().join(QStringLiteral("\r\n"));
    conf.remove();
    SetEndpoints(DefaultEndpoints());
    ASSERT_FALSE(inSystemLanguage.isEmpty());
    EXPECT_EQ(text, inSystemLanguage);
    if (system == 1) {
        EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
    } else if (system == 2) {
        EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    }
}

TEST_F(StartupChain, CommandLineSwitches) {
    form.FormCreate({QStringLiteral("unvealcamsettings")});
    EXPECT_TRUE(form.Start.Switches.UnvealCAMSettings);
    EXPECT_FALSE(form.Start.Switches.UseTestCloudServer);
}

// "ResetWindowsPos" in any letter case says what it does and puts the window at the top left.
TEST_F(StartupChain, TheResetWindowsPosSwitchSaysSoAndMovesTheWindowToTheTopLeft) {
    form.move(200, 150);
    std::vector<DialogRecord> seen;
    SetDialogResponder([&](const DialogRecord& d) {
        seen.push_back(d);
        return static_cast<int>(mrOk);
    });
    form.FormCreate({QStringLiteral("RESETWINDOWSPOS")});
    SetDialogResponder([](const DialogRecord& d) {
        ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
        return static_cast<int>(mrCancel);
    });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, UiText(4050));
    EXPECT_EQ(seen[0].type, mtInformation);
    EXPECT_EQ(seen[0].caption, QStringLiteral("OrloCalculator"));
    EXPECT_EQ(form.pos(), QPoint(0, 0));
    ProcessStateGuard english(2);
    EXPECT_EQ(UiText(4050), QStringLiteral("Start-Parameter is set: Reset applications position to Top/Left Corner"));
}

TEST_F(StartupChain, InfoPageAndMailLink) {
    // The maker's addresses as an endpoints file sets them.
    QDir().mkpath(QFileInfo(EndpointsFilePath()).path());
    QFile conf(EndpointsFilePath());
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("ContactMailAddress=help@example.org\n");
    conf.close();
    form.FormCreate();
    conf.remove();
    EXPECT_EQ(form.pages.get<InfoPage>()->LMyEmailAdress->text(), QStringLiteral("help@example.org"));
    EXPECT_TRUE(form.pages.get<InfoPage>()->LMyEmailAdress->isEnabled());
    EXPECT_EQ(form.pages.get<InfoPage>()->LMyWebpage->text(), QString()) << "the site is still a placeholder";
    EndpointSettings site = Endpoints();
    site.MakerSiteRoot = QStringLiteral("https://www.example.org/");
    SetEndpoints(site);
    form.pages.get<InfoPage>()->ShowVersionAndContact();
    EXPECT_EQ(form.pages.get<InfoPage>()->LMyWebpage->text(), QStringLiteral("https://www.example.org/"));
    EXPECT_TRUE(form.pages.get<InfoPage>()->Image171->isVisibleTo(form.Pages[Page::Info]));
    EXPECT_TRUE(form.pages.get<InfoPage>()->LAppPath->text().startsWith(QStringLiteral("Application-Path: /")));
    EXPECT_TRUE(form.pages.get<InfoPage>()->LResolution->text().startsWith(QStringLiteral("Desktop:")));
    // The subject carries the running version; blanks and brackets are encoded.
    const QString mail = form.pages.get<InfoPage>()->ContactMailUrl().toString(QUrl::FullyEncoded);
    EXPECT_EQ(mail.toStdString(), (QStringLiteral("mailto:help@example.org?subject=Orlo%20Calculator%20(V") +
                                   form.State.OwnVersionText + QStringLiteral(")&Body=")).toStdString());
    // Without a mail program the info window tells how to write the mail by hand.
    form.pages.get<InfoPage>()->DefaultEmailClient = [] { return QString(); };
    QString header, body;
    int windowsShown = 0;
    SetFormResponder([&](QDialog&) {
        ++windowsShown;
        header = form.pages.get<TInfoForm>()->LInfoHeader->text();
        body = form.pages.get<TInfoForm>()->MInfo->toPlainText();
        return 0;
    });
    SetCurrentLanguage(2);
    form.pages.get<InfoPage>()->LMyEmailAdressClick();
    EXPECT_EQ(header, QStringLiteral("Standard e-mail software couldn't be opened!"));
    EXPECT_TRUE(body.contains(QStringLiteral("help@example.org"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Orlo Calculator (V") + form.State.OwnVersionText + QStringLiteral(")")));
    EXPECT_FALSE(form.pages.get<TInfoForm>()->MInfo->isReadOnly());

    // Addresses nobody has configured are no links: nothing to read, nothing opens.
    SetEndpoints(DefaultEndpoints());
    form.pages.get<InfoPage>()->ShowVersionAndContact();
    for (TLinkLabel* link : {form.pages.get<InfoPage>()->LMyEmailAdress, form.pages.get<InfoPage>()->LMyWebpage}) {
        EXPECT_EQ(link->text(), QString()) << link->objectName().toStdString();
        EXPECT_FALSE(link->isEnabled()) << link->objectName().toStdString();
    }
    QWidget* page = form.Pages[Page::Info];
    EXPECT_FALSE(form.pages.get<InfoPage>()->Image97->isVisibleTo(page));
    EXPECT_FALSE(form.pages.get<InfoPage>()->Image171->isVisibleTo(page));
    form.pages.get<InfoPage>()->LMyEmailAdressClick();
    EXPECT_EQ(windowsShown, 1) << "the mail link opened something without an address";
    SetFormResponder({});
}

// The splash shows each step's progress as it comes, painted without event processing: nothing
// the hidden window posts is delivered before it is shown (each pass would polish the pages made
// so far, which polish again when they take their texts).
TEST_F(StartupChain, TheSplashPaintsTheProgressAndTheWindowsEventsWait) {
    struct Counter : QObject {
        int delivered = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            ++delivered;
            return true;
        }
    } counter;
    QPixmap dark(640, 480);
    dark.fill(QColor(10, 40, 80));
    TProgressSplash splash(dark);
    splash.show();
    form.Start.Splash = &splash;
    QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
    form.FormCreate();
    form.Start.Splash = nullptr;
    EXPECT_EQ(counter.delivered, 0);
    EXPECT_TRUE(splash.progressText().endsWith(QLatin1Char('%'))) << splash.progressText().toStdString();

    // What it shows is painted: light text in the bottom left corner of the dark picture.
    splash.showProgress(QStringLiteral("1.2.3\n57%"));
    const QImage shown = splash.grab().toImage();
    int light = 0;
    for (int y = shown.height() - 40; y < shown.height(); ++y)
        for (int x = 0; x < 80; ++x) light += qGray(shown.pixel(x, y)) > 160;
    EXPECT_GT(light, 20);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(counter.delivered, 1);
}
