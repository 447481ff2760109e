// Settings tab 1 and the first-start wizard's account routes in the real window, against the
// loopback fake of the sync service over TLS: the connection display, login, registration,
// storage switch, log-out, the mail link and page 39.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "app/TForm1.h"
#include "app/MainMenu.h"
#include "app/TankMenu.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NimboAccount.h"
#include "online/ui/AccountService.h"
#include "online/ui/AccountTab.h"
#include "storage/TankSyncServices.h"
#include "support/ProcessState.h"
#include "support/WindowFixture.h"
#include "support/TestServer.h"

namespace {

// Drives the account controls of the settings tab, the wizard's account page and the add-tank
// button in a real TForm1, and compares what they show, ask and send with what is expected.
// Results come back on two ways: the responders installed in SetUp catch the dialogs and info
// windows, with the member answer as the pressed button of a dialog, and the fake's journal keeps
// the requests that arrived. Rows of a table test share one window, so state left by one row
// reaches the next unless the loop resets it. AccountWizardTest builds on AccountTabTest, while
// AccountTabMadeLate needs a window whose account tab is not yet built.
struct Shown {
    QString caption, header, text;
};

// Holds one window wired to the fake service and to a FakeNetwork. The tab is built in SetUp, so
// edits made through it run the same handlers as a user's typing, while calls on service go
// straight to the account logic behind it.
class AccountTabTest : public ProcessStateTest {
protected:
    // The fake has to run before the window is wired, because its root address goes into the
    // account's transport. The service and the tab are fetched last, once the network and the
    // state flags are in place.
    void SetUp() override {
        SetCurrentLanguage(2);
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        form = std::make_unique<TForm1>();
        auto net = std::make_unique<FakeNetwork>();
        // The raw pointer is taken before the move, since net is empty afterwards. It lets a test
        // change the network's answers later and must not be used once form is gone.
        network = net.get();
        form->Account->SetNetwork(std::move(net));
        form->Account->Transport.NimboServerRoot = fake.ServiceRoot();
        form->State.OwnVersionText = QStringLiteral("1.2.3.4");
        // MainGuiReady set and IsFirstStart cleared put the window in the state of a running
        // program. AccountWizardTest turns both round after this SetUp.
        form->State.MainGuiReady = true;
        form->State.IsFirstStart = false;
        // Counts the writes of the settings file instead of doing them, so that a test can tell a
        // login that saves from one that does not.
        form->Ctx.Services.SaveIniFile = [this] { ++saves; };
        service = form->pages.get<TAccountService>();
        ASSERT_NE(service, nullptr);
        tab = form->pages.get<AccountTab>();
        ASSERT_NE(tab, nullptr);
        // The responder reads answer when a dialog comes up, not when it is installed. A test can
        // therefore change answer between two clicks and get No first and Yes next.
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            captions << d.caption;
            return answer;
        });
        // Only TInfoForm windows are recorded; another dialog is closed with mrOk and leaves no
        // entry in forms. The texts are copied here because the dialog may not outlive the call.
        SetFormResponder([this](QDialog& d) {
            if (auto* info = qobject_cast<TInfoForm*>(&d)) forms.push_back({d.windowTitle(), info->LInfoHeader->text(), info->MInfo->toPlainText()});
            return static_cast<int>(mrOk);
        });
        // Requests made while the window was being set up must not count in a test that expects an
        // empty journal.
        fake.ClearJournal();
    }
    // The responders capture this, so they are taken out before the members go. The window is
    // destroyed while the fake still runs, and the fake is stopped last.
    void TearDown() override {
        SetDialogResponder({});
        SetFormResponder({});
        form.reset();
        StopAccountFake(fake);
    }
    TConnectionState& connection() { return form->State.Connection; }
    // Setting the text of the edits fires their change handlers, so the identifier and password
    // pass through the same cleaning as typed or pasted text.
    void typeAccount(const char* user, const char* password) {
        tab->ENimboUsername->setText(QString::fromUtf8(user));
        tab->ENimboPassword->setText(QString::fromUtf8(password));
    }
    // The check of a running program: connected, the service answers, the storage as chosen.
    void online(bool nimboStorage) {
        // Sets the flags by hand, without a probe or a request. LoggedIn is left as it is, so a
        // test that needs a logged-out start resets the whole connection state first.
        connection().InternetConnected = true;
        connection().ServiceAnswers = true;
        connection().UseNimboStorage = nimboStorage;
    }
    // Counts login requests only, by their full path; adding the bool raises n by one for a match.
    // Requests on other routes of the service do not disturb the number.
    size_t logins() const {
        size_t n = 0;
        for (const auto& r : fake.JournalOf("service")) n += r.target == "/api/users/login.json";
        return n;
    }
    // Asks for the widget's own hidden flag, not for visibility on screen. isVisible would be
    // false for every control while the window or the page around it is not shown.
    static bool shown(const QWidget* w) { return !w->isHidden(); }

    NimboFake fake;
    std::unique_ptr<TForm1> form;
    FakeNetwork* network = nullptr;
    TAccountService* service = nullptr;
    AccountTab* tab = nullptr;
    QStringList messages, captions;
    std::vector<Shown> forms;
    // The result given to each recorded dialog. It stays as set until the test changes it, so a
    // test with several questions has to set it before the click concerned.
    int answer = mrOk;
    int saves = 0;
};

// Paints one window through seven connection states. Because the rows follow each other in the
// same window, a control shown by one row must also be hidden again by the next that does not want
// it.
TEST_F(AccountTabTest, TheConnectionDisplayFollowsTheState) {
    TTankMenu& m = *form->MainMenu->TankMenu;
    struct Case {
        const char* what;
        // C is the internet connection, L the login, S the storage in the service, A whether the
        // service answers, P the passed server check and N the number of tanks in the account.
        bool C, L, S, A, P;
        int N;
        // Expected: no internet, no Nimbo, ask to activate, logged-in controls, login controls,
        // not registered, no LAN, no tanks, storage Nimbo, no download.
        bool noInternet, noNimbo, ask, loggedIn, loginControls, notRegistered, noLan, noTanks, storage, noDownload;
        // In these rows the info text follows the storage choice alone: 740 for local storage, 741
        // for storage in the service, whether or not the window is online or logged in.
        int infoRow;
    } cases[] = {
        {"offline, local", false, false, false, false, false, 0, true, false, false, false, true, false, true, false, false, false, 740},
        {"offline, Nimbo storage", false, false, true, false, false, 0, true, false, false, false, true, true, true, false, true, false, 741},
        {"online, local, the service answers", true, false, false, true, true, 0, false, false, true, false, true, false, false, false, false,
         false, 740},
        {"online, Nimbo storage, not logged in, no update server", true, false, true, false, false, 0, false, true, false, false, true, true,
         false, false, true, true, 741},
        {"online, Nimbo storage, refused", true, false, true, true, true, 0, false, true, true, false, true, true, false, false, true, false,
         741},
        {"logged in, no tank in the account", true, true, true, true, true, 0, false, false, false, true, false, false, false, true, true,
         false, 741},
        {"logged in, two tanks", true, true, true, true, true, 2, false, false, false, true, false, false, false, false, true, false, 741},
    };
    // Offline takes precedence: row two has service storage and no answer, yet only the
    // no-internet sign shows, not the no-Nimbo one. The request to activate needs a connection, an
    // answering service and no login, so it shows in rows three and five but not in row four,
    // where the service is silent. The no-download sign appears only in row four, online with the
    // server check failed; the offline rows fail that check too and show none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TConnectionState& s = connection();
        s.InternetConnected = c.C;
        s.LoggedIn = c.L;
        s.UseNimboStorage = c.S;
        s.ServiceAnswers = c.A;
        s.ServerCheckPassed = c.P;
        s.NimboTankCount = c.N;
        form->Account->PaintConnectionStatus();
        EXPECT_EQ(shown(m.ImgNoInternetConnection), c.noInternet);
        EXPECT_EQ(shown(m.ImgNoNimboConnection), c.noNimbo);
        EXPECT_EQ(shown(m.LAsk2ActivateNimbo), c.ask);
        EXPECT_EQ(shown(m.ImgNimbo), c.ask);
        EXPECT_EQ(shown(m.ImgNoDownloadConnection), c.noDownload);
        for (QWidget* w : std::initializer_list<QWidget*>{m.ImgNimboIconMainscreen, m.LNimboStatusText, tab->ImgDisconnectNimbo,
                                                          tab->BtnRefreshNimbo, tab->LUnvealMyPassword})
            EXPECT_EQ(shown(w), c.loggedIn) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{tab->BtnNimboLogin, tab->BtnNimboRegister, tab->LForgotNimboPW})
            EXPECT_EQ(shown(w), c.loginControls) << w->objectName().toStdString();
        EXPECT_EQ(shown(tab->LNimboNotYetRegistered), c.notRegistered);
        EXPECT_EQ(shown(tab->LNimboNoLANConnection), c.noLan);
        EXPECT_EQ(shown(tab->ImgNimboNoLANConnection), c.noLan);
        EXPECT_EQ(shown(tab->LNimboNoTanksStoredYet), c.noTanks);
        EXPECT_EQ(shown(form->pages.get<AccountTab>()->BtnAddTankNimbo), c.noTanks);
        for (QWidget* w : std::initializer_list<QWidget*>{tab->ImgSaveInNimbo, tab->LNimboPlusSign, tab->PanNimbo})
            EXPECT_EQ(shown(w), c.storage) << w->objectName().toStdString();
        EXPECT_EQ(tab->LNimboInfo->text(), UiText(c.infoRow));
    }
    // The icon's hint names the user of the login.
    connection().Login.UserName = QStringLiteral("reef@example.org");
    // The last row left the connection logged in with service storage, so setting the name is
    // enough. The paint has to follow the change, because the expected hint carries the new name.
    form->Account->PaintConnectionStatus();
    EXPECT_EQ(Hint(m.ImgNimboIconMainscreen),
              QStringLiteral("Nimbo | You are logged in as: reef@example.org\r\n- ") + UiText(1754) + UiText(1399) +
                  QStringLiteral("\r\n- ") + UiText(1755) + UiText(881));
}

// What a user reads of settings tab 1, one line per control, and the tab as it is painted.
QStringList TabPicture(QWidget* tab) {
    QStringList lines;
    // The search goes down through all levels in the order of the object tree. Two pictures can be
    // compared line by line only because both tabs create their controls in the same order.
    for (QWidget* w : tab->findChildren<QWidget*>()) {
        // isVisibleTo tells whether the control would be seen if the tab were, so a control inside
        // a hidden panel counts as hidden although its own flag is not set.
        QString line = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
                       (w->isVisibleTo(tab) ? QStringLiteral(" shown") : QStringLiteral(" hidden")) + QStringLiteral(" hint=") + Hint(w);
        if (auto* l = qobject_cast<QLabel*>(w)) line += QStringLiteral(" text=") + l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) line += QStringLiteral(" text=") + b->text() + (b->isChecked() ? QStringLiteral(" checked") : QString());
        if (auto* e = qobject_cast<QLineEdit*>(w)) line += QStringLiteral(" text=") + e->text() + QStringLiteral(" prompt=") + e->placeholderText();
        if (auto* r = qobject_cast<TRadioGroup*>(w)) line += QStringLiteral(" items=") + r->items().join(QLatin1Char('|')) + QStringLiteral(" index=%1").arg(r->ItemIndex());
        lines << line;
    }
    // grab renders the tab even if it is not on screen. The raw pixels become one last line, so a
    // difference in painting that no text or flag reveals still makes the comparison fail.
    const QImage painted = tab->grab().toImage();
    lines << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(painted.constBits()), painted.sizeInBytes()).toBase64());
    return lines;
}

// The tab made after a login against the fake (the account typed into the service, the storage
// in the service) shows what the tab made with the window shows after the same login; and the
// account it shows is the one logged in.
TEST_F(AccountTabTest, TheTabMadeAfterALoginShowsWhatTheTabMadeBeforeShows) {
    // The second window gets the same wiring as the one from SetUp, except that its account tab is
    // never asked for. It has its own FakeNetwork, but both windows log in to the same fake.
    auto late = std::make_unique<TForm1>();
    late->Account->SetNetwork(std::make_unique<FakeNetwork>());
    late->Account->Transport.NimboServerRoot = fake.ServiceRoot();
    late->State.OwnVersionText = QStringLiteral("1.2.3.4");
    late->State.MainGuiReady = true;
    late->State.IsFirstStart = false;
    late->Ctx.Services.SaveIniFile = [] {};
    for (TForm1* f : {form.get(), late.get()}) {
        TAccountService& account = *f->pages.get<TAccountService>();
        f->State.Connection.InternetConnected = f->State.Connection.ServiceAnswers = true;
        // With GuiUpdating set, the choice is recorded without the login that a user's switch to
        // the service would start, see TheStorageSwitch. UseNimboStorage is then set by hand, and
        // the only login is the one of the button below.
        f->State.GuiUpdating = true;
        account.chooseStorage(1);
        f->State.GuiUpdating = false;
        f->State.Connection.UseNimboStorage = true;
        // The blank before the name and the one after the password are there on purpose: the login
        // must strip both, and the values checked further down are the stripped ones.
        account.userEditedUser(QStringLiteral(" reef@example.org"));
        account.userEditedPassword(QStringLiteral("s3cret "));
        account.BtnNimboLoginClick();
        ASSERT_TRUE(f->State.Connection.LoggedIn);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // This has to hold before the comparison means anything: had the login built the tab, it would
    // have followed the changes live like the first window's, and nothing would be tested about a
    // late one.
    ASSERT_FALSE(late->pages.built<AccountTab>());
    // The login trimmed the account's values in place.
    EXPECT_EQ(late->pages.get<TAccountService>()->shown().user, QStringLiteral("reef@example.org"));
    EXPECT_EQ(late->Settings.ENimboUsername, QStringLiteral("reef@example.org"));
    // Showing the page is what builds the tab. From here on it can only know the account from what
    // the service and the settings kept.
    late->showPage(Page::Settings, SettingsTab::Nimbo);
    ASSERT_TRUE(late->pages.built<AccountTab>());
    EXPECT_EQ(late->pages.get<AccountTab>()->ENimboUsername->text(), QStringLiteral("reef@example.org"));
    EXPECT_EQ(late->pages.get<AccountTab>()->ENimboPassword->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(late->pages.get<AccountTab>()->RGSaveDataIn->ItemIndex(), 1);
    EXPECT_TRUE(shown(late->pages.get<AccountTab>()->ImgDisconnectNimbo));
    EXPECT_FALSE(shown(late->pages.get<AccountTab>()->BtnNimboLogin));
    // The first window is brought to the same page before the pictures are taken, so that both
    // tabs are laid out and painted under the same conditions.
    form->showPage(Page::Settings, SettingsTab::Nimbo);
    const QStringList made = TabPicture(form->SettingsTabs[SettingsTab::Nimbo]), shownLate = TabPicture(late->SettingsTabs[SettingsTab::Nimbo]);
    // Stops the test when the numbers of lines differ, because the loop below indexes both lists
    // with the same i.
    ASSERT_EQ(made.size(), shownLate.size());
    for (qsizetype i = 0; i < made.size(); ++i) EXPECT_EQ(shownLate[i].toStdString(), made[i].toStdString());
}

TEST_F(AccountTabTest, TheIdentifierAndPasswordEditsCleanWhatIsPasted) {
    struct Case {
        const char *typed, *kept;
    } cases[] = {
        {"MAILTO:Foo@Example.ORG", "foo@example.org"},
        {"mailto:reef@example.org\r\n", "reef@example.org"},
        {"MailTo:mailto:A@B.DE", "a@b.de"},
        {"Plain@Example.Org", "plain@example.org"},
    };
    for (const Case& c : cases) {
        tab->ENimboUsername->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(tab->ENimboUsername->text(), QString::fromLatin1(c.kept)) << c.typed;
        // The cleaned text must reach the settings with the edit itself, without a login or a save
        // in between.
        EXPECT_EQ(form->Settings.ENimboUsername, QString::fromLatin1(c.kept)) << c.typed;
    }
    // Capitals count in a password, so the S stays while both line breaks go, the inner and the
    // last one.
    tab->ENimboPassword->setText(QStringLiteral("Se\r\ncret\n"));
    EXPECT_EQ(tab->ENimboPassword->text(), QStringLiteral("Secret"));
    // Masked, shown as plain text only while the pointer is on the eye.
    EXPECT_EQ(tab->ENimboPassword->echoMode(), QLineEdit::Password);
    // The signals are emitted directly, as no pointer moves in the test. Leaving the eye must mask
    // the password again.
    Q_EMIT tab->ImgNimboPW_ShowHide->mouseEntered();
    EXPECT_EQ(tab->ENimboPassword->echoMode(), QLineEdit::Normal);
    Q_EMIT tab->ImgNimboPW_ShowHide->mouseLeft();
    EXPECT_EQ(tab->ENimboPassword->echoMode(), QLineEdit::Password);
}

// Walks through the checks in front of the request. A silent service, a missing identifier and a
// missing password each give one message and send nothing; only the last two rows reach the fake,
// once each.
TEST_F(AccountTabTest, TheLoginButtonsChecksAndOutcomes) {
    struct Case {
        const char* what;
        bool answers;
        const char *user, *password;
        QString message;
        size_t requests;
        bool loggedIn;
    } cases[] = {
        {"the service does not answer", false, "reef@example.org", "s3cret", UiText(880), 0, false},
        {"no identifier", true, "", "s3cret", UiText(559), 0, false},
        {"no password", true, "reef@example.org", "", UiText(560), 0, false},
        {"refused", true, "reef@example.org", "wrong", UiText(717) + QStringLiteral("\r\nWrong user name or password"), 1, false},
        {"logged in", true, "reef@example.org", "s3cret", QString(), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset drops the login state of the row before. ServiceAnswers comes after online(),
        // which would otherwise set it to true again and spoil the first row.
        connection() = TConnectionState{};
        online(true);
        connection().ServiceAnswers = c.answers;
        typeAccount(c.user, c.password);
        messages.clear();
        fake.ClearJournal();
        service->BtnNimboLoginClick();
        // Comparing the whole list also catches a second message. An empty string in the row
        // stands for no message at all, not for a dialog with an empty text.
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(logins(), c.requests);
        EXPECT_EQ(connection().LoggedIn, c.loggedIn);
        EXPECT_EQ(connection().NimboLoginDone, c.loggedIn);
    }
    // The counter runs over all five rows, so 1 means that the refused login and the three stopped
    // ones did not write the file.
    EXPECT_EQ(saves, 1) << "the settings file is written after the login";
    EXPECT_EQ(connection().Login.ID, QStringLiteral("U-1"));
    EXPECT_FALSE(shown(tab->BtnNimboLogin));
    // Logged in explicitly: Enter in the password does nothing more.
    fake.ClearJournal();
    // The login of the last row is still in force. Enter would normally start a login, so the
    // journal is emptied first and must stay without one.
    Q_EMIT tab->ENimboPassword->returnPressed();
    EXPECT_EQ(logins(), 0u);
}

// Follows a password that is not yet read from the secret store. It has to stay there until a
// login needs it, then be fetched once and used, without ever being typed into the tab.
TEST_F(AccountTabTest, ThePasswordComesFromTheSecretStoreOnlyForALogin) {
    int reveals = 0;
    // Plays the secret store: it counts the calls and fills in both the value and the known flag
    // of the entry it is given, so that the login can go on with the entry itself.
    form->Settings.RevealPassword = [&reveals](TProtectedValue& v) {
        ++reveals;
        v.value = QStringLiteral("s3cret");
        v.known = true;
        return v.value;
    };
    form->Settings.ENimboUsername = QStringLiteral("reef@example.org");
    form->Settings.ENimboPassword = {QStringLiteral("nimbo"), QString(), false, false};
    // Takes the settings into the window as a load of the settings file would. The edit stays
    // empty, as the password is not known yet and showing it would mean asking the store.
    form->Ctx.Loader.ApplySettings.run(form->Settings);
    EXPECT_TRUE(tab->ENimboPassword->text().isEmpty());
    // Local storage: the probe needs no password.
    online(false);
    form->Account->CheckConnectionStatus(false, true, false);
    EXPECT_EQ(reveals, 0);
    // The login asks the store once.
    connection().UseNimboStorage = true;
    // The edit was empty, so the login can succeed only if the revealed value went into the
    // request.
    service->BtnNimboLoginClick();
    EXPECT_EQ(reveals, 1);
    EXPECT_TRUE(connection().LoggedIn);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

// Registration of a known name turns into a login if the password fits. reef with s3cret is told
// so and logged in, while taken with pw12 is refused because that account was added with another
// password. Only a really new account gets the confirmation window.
TEST_F(AccountTabTest, RegistrationOnTheSettingsTab) {
    fake.AddAccount("taken@example.org", "other", "U-T");
    struct Case {
        const char *what, *user, *password;
        QStringList messages;
        size_t confirmations;
        bool loggedIn;
    } cases[] = {
        {"a new account: the confirmation, then the login", "new@example.org", "pw12", {}, 1, true},
        {"the account exists: logged in", "reef@example.org", "s3cret", {UiText(1893)}, 0, true},
        {"the name is taken", "taken@example.org", "pw12", {UiText(1892)}, 0, false},
        {"no e-mail address", "reef", "pw12", {UiText(715)}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection() = TConnectionState{};
        online(true);
        typeAccount(c.user, c.password);
        messages.clear();
        forms.clear();
        service->BtnNimboRegisterClick();
        EXPECT_EQ(messages, c.messages);
        // The next lines read forms[0], so a missing window has to end the test here.
        ASSERT_EQ(forms.size(), c.confirmations);
        if (c.confirmations) {
            EXPECT_EQ(forms[0].caption, QStringLiteral("Nimbo (OrloCalculator-Cloud)"));
            EXPECT_EQ(forms[0].header, UiText(731));
            // The window shows the lines as lines.
            const QString body = UiText(732) + QStringLiteral("\r\n\r\nNimbo-ID: new@example.org\r\n\r\n") + UiText(1757);
            // The text read back from the widget has its line breaks as \n, the expected one as
            // \r\n. Removing \r on both sides leaves the lines themselves to be compared.
            EXPECT_EQ(QString(forms[0].text).remove(QLatin1Char('\r')), QString(body).remove(QLatin1Char('\r')));
            // The confirmation names the account but must not repeat the password just typed.
            EXPECT_FALSE(forms[0].text.contains(QStringLiteral("pw12")));
        }
        EXPECT_EQ(connection().LoggedIn, c.loggedIn);
        EXPECT_EQ(connection().NimboLoginDone, c.loggedIn);
    }
}

// Outside GuiUpdating a change of the radio group acts like the user's: to local it logs out, to
// the service it tries to log in. The steps build on one another, so their order matters.
TEST_F(AccountTabTest, TheStorageSwitch) {
    online(true);
    // Moves the radio group to the service without starting that login, because no account is
    // typed yet. The connection's own flag was already set by online(true).
    form->State.GuiUpdating = true;
    tab->RGSaveDataIn->setItemIndex(1);
    form->State.GuiUpdating = false;
    typeAccount("reef@example.org", "s3cret");
    service->BtnNimboLoginClick();
    ASSERT_TRUE(connection().LoggedIn);
    // Gives one stamp a value far from the start value, so that the check after the switch proves
    // a reset and not just an untouched field.
    form->Settings.NimboStamps[0][3] = EncodeDateTime(2024, 5, 1);
    // To local: logged out, the stamps back to 1970.
    messages.clear();
    tab->RGSaveDataIn->setItemIndex(0);
    EXPECT_EQ(messages, QStringList{UiText(873)});
    EXPECT_FALSE(connection().LoggedIn);
    EXPECT_FALSE(connection().UseNimboStorage);
    EXPECT_EQ(form->Settings.RGSaveDataIn, 0);
    // 25569 is 1970-01-01 in days of TDateTime, and 0.001 / 86400 adds one millisecond, about
    // 1.16e-8 days. The tolerance of 1e-10 days is under 9 microseconds, so a stamp of exactly
    // 1970 without the millisecond would fail.
    EXPECT_NEAR(form->Settings.NimboStamps[0][3], 25569.0 + 0.001 / 86400.0, 1e-10);
    EXPECT_FALSE(shown(tab->PanNimbo));
    // To the service with a 6-character identifier: no login, no message.
    tab->ENimboUsername->setText(QStringLiteral("a@b.de"));
    messages.clear();
    fake.ClearJournal();
    // The storage still changes and its panel shows; only the login is left out, and without a
    // word to the user.
    tab->RGSaveDataIn->setItemIndex(1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(logins(), 0u);
    EXPECT_FALSE(connection().LoggedIn);
    EXPECT_TRUE(shown(tab->PanNimbo));
    // Back to local and to the service with the account: logged in again with a request.
    tab->RGSaveDataIn->setItemIndex(0);
    tab->ENimboUsername->setText(QStringLiteral("reef@example.org"));
    messages.clear();
    // No password is typed again, so the login relies on the one entered at the start. The journal
    // was last emptied before the switch with the short identifier, hence the single request
    // belongs to this switch.
    tab->RGSaveDataIn->setItemIndex(1);
    EXPECT_EQ(messages, QStringList{UiText(723)});
    EXPECT_EQ(logins(), 1u);
    EXPECT_TRUE(connection().LoggedIn);
    EXPECT_TRUE(connection().NimboLoginDone);
}

// After a log-out nothing may bring the account back: neither the edits nor the storage choice
// keep a trace of it, and the checks of a tank switch must not send it.
TEST_F(AccountTabTest, LogOutThenATankSwitchDoesNotLogInAgain) {
    online(true);
    typeAccount("reef@example.org", "s3cret");
    service->BtnNimboLoginClick();
    ASSERT_TRUE(connection().NimboLoginDone);
    answer = mrNo;
    messages.clear();
    // The question is answered with No first, to show that the login ends by the answer and not by
    // the click.
    service->ImgDisconnectNimboClick();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Username: [reef@example.org]\r\n") + UiText(730)});
    EXPECT_EQ(captions.last(), QStringLiteral("Nimbo"));
    EXPECT_TRUE(connection().LoggedIn) << "No keeps the login";
    answer = mrYes;
    service->ImgDisconnectNimboClick();
    EXPECT_FALSE(connection().LoggedIn);
    EXPECT_TRUE(tab->ENimboUsername->text().isEmpty());
    EXPECT_TRUE(tab->ENimboPassword->text().isEmpty());
    EXPECT_EQ(tab->RGSaveDataIn->ItemIndex(), 0);
    // What a tank switch asks of the services: twice the connection check.
    fake.ClearJournal();
    form->Sync->CheckConnectionStatus();
    form->Sync->CheckConnectionStatus();
    EXPECT_FALSE(form->Sync->NimboLoggedIn());
    // The checks may send requests of their own; what must not appear in any body is the
    // identifier of the account just left.
    for (const auto& r : fake.JournalOf("service")) EXPECT_EQ(r.body.find("reef@example.org"), std::string::npos);
    EXPECT_TRUE(shown(tab->BtnNimboLogin));
}

// OpenUrl and MailProgramRegistered are replaced, so no mail program starts and the test decides
// whether one exists. The second is read at each click, which lets the variable be flipped halfway
// through.
TEST_F(AccountTabTest, TheAccountDeletionMail) {
    QList<QUrl> opened;
    service->OpenUrl = [&opened](const QUrl& u) { opened << u; };
    bool mailProgram = true;
    service->MailProgramRegistered = [&mailProgram] { return mailProgram; };
    // The & and = in this identifier have a meaning in the query of a mailto address. Put in
    // without encoding, the part after the & would become a cc field of its own and be lost from
    // the text.
    const QString id = QStringLiteral("reef@example.org&cc=x@y.invalid");
    // Not an e-mail address: nothing.
    tab->ENimboUsername->setText(QStringLiteral("reef"));
    service->LDelete_NimboAcountClick();
    EXPECT_TRUE(opened.isEmpty());
    tab->ENimboUsername->setText(id);
    service->LDelete_NimboAcountClick();
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery q(opened[0]);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_FALSE(q.hasQueryItem(QStringLiteral("cc")));
    // Decoding gives the identifier back whole, so it was encoded rather than cut off at the &.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded), UiText(743) + id);
    // Without a mail program the text is shown instead.
    mailProgram = false;
    service->LDelete_NimboAcountClick();
    // Still one address from before: the text window replaces the mail and does not come in
    // addition to it.
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].caption, QStringLiteral("Info"));
    EXPECT_EQ(forms[0].header, UiText(618));
    EXPECT_EQ(forms[0].text, UiText(745) + id);
}

TEST_F(AccountTabTest, TheLegalPageOfTheLanguage) {
    QList<QUrl> opened;
    service->OpenUrl = [&opened](const QUrl& u) { opened << u; };
    const EndpointSettings& e = Endpoints();
    // Indexed by language - 1. Languages 6 and 7 have no page of their own and get the English
    // one, like language 2.
    const QString expected[] = {e.LegalPageDe, e.LegalPageEn, e.LegalPageSe, e.LegalPageFr, e.LegalPageNl, e.LegalPageEn, e.LegalPageEn};
    for (int language = 1; language <= 7; ++language) {
        SetCurrentLanguage(language);
        service->BtnNimboDisclaimerClick();
        // One click opens exactly one page, so the count equals the language number. It also makes
        // sure that last() has an entry to return.
        ASSERT_EQ(opened.size(), language);
        EXPECT_EQ(opened.last().toString(), expected[language - 1]) << language;
    }
}

TEST_F(AccountTabTest, TheNetworkCheckButtonsShowAndAnswer) {
    // Only the first kind of connection is present, which accounts for the OK in the first line of
    // the report and the NOT OK in the second.
    network->kinds = {true, false, false, false, false};
    // On settings tab 0, as the user shows it.
    form->showPage(Page::Settings, SettingsTab::General);
    QPushButton* check1 = form->SettingsTabs[SettingsTab::General]->findChild<QPushButton*>(QStringLiteral("BtnNWCheck1"));
    ASSERT_NE(check1, nullptr);
    EXPECT_TRUE(shown(check1));
    check1->click();
    ASSERT_EQ(messages.size(), 1);
    // Only the start of the report is compared; the lines after the second may change without
    // breaking this test.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("INTERNET_CONNECTION_CONFIGURED :OK\r\nInternet_Connection_LAN :NOT OK")));
}

// ---- Page 39 of the first start --------------------------------------------------------------

// The label beside a logged-in account (the update tab's password label) asks the service for the
// reset mail of the identifier in the tab, and tells its answer: sent, the service's refusal with
// its message, or no e-mail address (nothing sent).
TEST_F(AccountTabTest, TheUnveilLabelAsksTheServiceForTheResetMail) {
    online(true);
    const struct { const char* id; QString message; size_t requests; } cases[] = {
        {"reef@example.org", UiText(713), 1},
        {"nobody@example.org", UiText(714) + QStringLiteral("Unknown user"), 1},
        {"reef", UiText(715), 0},
    };
    // The whole journal of the service is counted here, not just logins. For reef it must stay
    // empty, since the address is checked before anything is sent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        fake.ClearJournal();
        messages.clear();
        tab->ENimboUsername->setText(QString::fromLatin1(c.id));
        Q_EMIT tab->LUnvealMyPassword->clicked();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(fake.JournalOf("service").size(), c.requests);
    }
}

// Runs the same window as a first start, on the wizard page where an account can be entered. The
// settings tab from the base fixture stays available, so a test can see what the wizard hands over
// to it.
class AccountWizardTest : public AccountTabTest {
protected:
    void SetUp() override {
        // The base must run first: it creates the window and sets IsFirstStart and MainGuiReady
        // the other way round.
        AccountTabTest::SetUp();
        form->State.IsFirstStart = true;
        form->State.MainGuiReady = false;
        wizard = form->pages.get<TFirstStartWizard>();
        ASSERT_NE(wizard, nullptr);
        form->showPage(Page::WizardTakeOver);
        connection().InternetConnected = true;
    }
    int page() const { return form->PageControlMainView->TabIndex(); }
    TFirstStartWizard* wizard = nullptr;
};

// The page must stay in all three rows, even after a successful login, because an account without
// tanks has nothing to take over. Only a refusal writes its reason beside the fields; the other
// outcomes are told in the dialog alone.
TEST_F(AccountWizardTest, TheLoginRoute) {
    struct Case {
        const char* what;
        std::function<void()> before;
        const char *user, *password;
        QStringList messages;
        QString label;
    } cases[] = {
        {"the service cannot be reached", [this] { network->reach = TSystemReach::NotConnected; SetEndpoints([] { auto e = Endpoints(); e.ProbeHost = QStringLiteral("probe.invalid"); return e; }()); },
         "reef@example.org", "s3cret", {UiText(1925)}, QString()},
        {"refused: the reason stays on the page", [] {}, "reef@example.org", "wrong", {QStringLiteral("Wrong user name or password")}, UiText(1894)},
        {"logged in, but the account holds no tank", [] {}, "reef@example.org", "s3cret", {UiText(1929)}, QString()},
    };
    // A copy of the endpoints as they were. The first row points the probe at a host under
    // .invalid, a name reserved never to resolve, and the loop puts the copy back before each row
    // so that the later ones can connect.
    const EndpointSettings endpoints = Endpoints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEndpoints(endpoints);
        network->reach = TSystemReach::Connected;
        // Neither the internet nor the service flag is set by hand here, so the click has to find
        // out for itself whether the service can be reached.
        connection() = TConnectionState{};
        c.before();
        wizard->EStart02_LoginEMail->setText(QStringLiteral(" ") + QString::fromLatin1(c.user));
        wizard->EStart02_LoginPW->setText(QString::fromLatin1(c.password));
        messages.clear();
        // A click on a disabled button does nothing in Qt. Enabling it here keeps this test on the
        // route itself; when the button is enabled is checked in TheButtonsFollowTheInputChecks.
        wizard->BtnLoginNimbo_Startup02->setEnabled(true);
        wizard->BtnLoginNimbo_Startup02->click();
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(page(), Page::WizardTakeOver);
        EXPECT_EQ(wizard->LStartup02_LoginError->text(), c.label);
        EXPECT_EQ(shown(wizard->LStartup02_LoginError), !c.label.isEmpty());
        EXPECT_EQ(shown(wizard->ImgStartup02_LoginError), !c.label.isEmpty());
    }
    // The last login took the account over into the settings tab, the storage in the service.
    EXPECT_EQ(tab->ENimboUsername->text(), QStringLiteral("reef@example.org"));
    // The blank typed before the name is gone as well, and the storage choice in the tab agrees
    // with the connection's flag below.
    EXPECT_EQ(tab->RGSaveDataIn->ItemIndex(), 1);
    EXPECT_TRUE(connection().UseNimboStorage);
    EXPECT_TRUE(connection().NimboLoginDone);
    EXPECT_EQ(saves, 0) << "the first start writes no settings file";
}

// Goes through four outcomes in one window: a new account, a known one with No, the same with Yes,
// and a refusal. Between them the connection is reset, as a login from one step would falsify the
// next.
TEST_F(AccountWizardTest, TheRegistrationRoute) {
    // A new account: the confirmation, logged in, page 41.
    wizard->EStartUp02_RegisterEMail->setText(QStringLiteral("new@example.org"));
    wizard->EStartUp02_RegisterPW->setText(QStringLiteral("pw12"));
    wizard->EStartUp02_RegisterPW2->setText(QStringLiteral("pw12"));
    // The button is not forced here: the three entries have to enable it, or the click below would
    // be ignored.
    ASSERT_TRUE(wizard->BtnRegisterNimbo_Startup02->isEnabled());
    wizard->BtnRegisterNimbo_Startup02->click();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].header, UiText(731));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(page(), Page::WizardUnits);
    EXPECT_TRUE(connection().LoggedIn);
    EXPECT_EQ(tab->ENimboUsername->text(), QStringLiteral("new@example.org"));
    EXPECT_EQ(saves, 0);

    // An existing account asks whether to log in; No stays.
    form->showPage(Page::WizardTakeOver);
    connection() = TConnectionState{};
    connection().InternetConnected = true;
    wizard->EStartUp02_RegisterEMail->setText(QStringLiteral("reef@example.org"));
    wizard->EStartUp02_RegisterPW->setText(QStringLiteral("s3cret"));
    wizard->EStartUp02_RegisterPW2->setText(QStringLiteral("s3cret"));
    answer = mrNo;
    messages.clear();
    wizard->BtnRegisterNimbo_Startup02->click();
    EXPECT_EQ(messages, QStringList{UiText(1896)});
    EXPECT_EQ(page(), Page::WizardTakeOver);
    // Yes: the login route with the same entries.
    answer = mrYes;
    // The entries are still in the fields from the No before. Two messages are expected: the
    // question, then the notice of the login route that the account holds no tank.
    messages.clear();
    connection() = TConnectionState{};
    connection().InternetConnected = true;
    wizard->BtnRegisterNimbo_Startup02->click();
    EXPECT_EQ(messages, (QStringList{UiText(1896), UiText(1929)}));
    EXPECT_EQ(wizard->EStart02_LoginEMail->text(), QStringLiteral("reef@example.org"));

    // A refusal stays on the page with its reason.
    connection() = TConnectionState{};
    connection().InternetConnected = true;
    // The password fields still hold s3cret, which does not belong to this account. That makes it
    // a refusal and not an offer to log in, so no question comes although answer is still Yes.
    fake.AddAccount("taken@example.org", "other", "U-T");
    wizard->EStartUp02_RegisterEMail->setText(QStringLiteral("taken@example.org"));
    messages.clear();
    wizard->BtnRegisterNimbo_Startup02->click();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(wizard->LStartup2_ErrorMsg->text(), UiText(1892));
    EXPECT_TRUE(shown(wizard->ImgStartup2_ErrorMsg));
}

// No must leave the user on the account page; only Yes leads on to the units, where the choice
// starts with a prompt text.
TEST_F(AccountWizardTest, SkippingTheAccountAsksFirst) {
    answer = mrNo;
    wizard->BtnSkipNimboRegister->click();
    EXPECT_EQ(messages, QStringList{UiText(1890)});
    EXPECT_EQ(page(), Page::WizardTakeOver);
    answer = mrYes;
    wizard->BtnSkipNimboRegister->click();
    EXPECT_EQ(page(), Page::WizardUnits);
    EXPECT_EQ(wizard->ComboStartUp4UnitSystem->placeholderText(), UiText(1915));
}

TEST_F(AccountWizardTest, TheButtonsFollowTheInputChecks) {
    struct Login {
        const char *mail, *password;
        bool login, forgot, mustBeMail;
    } logins[] = {
        {"", "", false, false, false},
        {"reef", "s3cret", false, false, true},
        {"reef@example.org", "", false, true, false},
        {"reef@example.org", " x ", false, true, false}, // one character once trimmed
        {" reef@example.org ", "xy", true, true, false},
    };
    // The reset button depends on the address alone, the login button on the address and at least
    // two characters of password after trimming: \" x \" is too short, xy is enough. An empty
    // address brings no complaint, as nothing wrong has been typed yet.
    for (const Login& c : logins) {
        SCOPED_TRACE(std::string(c.mail) + " / " + c.password);
        wizard->EStart02_LoginEMail->setText(QString::fromLatin1(c.mail));
        wizard->EStart02_LoginPW->setText(QString::fromLatin1(c.password));
        EXPECT_EQ(wizard->BtnLoginNimbo_Startup02->isEnabled(), c.login);
        EXPECT_EQ(wizard->BtnStartup02ForgotPW->isEnabled(), c.forgot);
        EXPECT_EQ(shown(wizard->LStartup02_MustBeEmail), c.mustBeMail);
    }
    struct Register {
        const char *mail, *pw1, *pw2;
        bool enabled, different;
    } registrations[] = {
        {"new@example.org", "pw12", "pw12", true, false},
        {"new@example.org", "pw12", "pw13", false, true},
        {"new@example.org", "pw12 ", " pw12", true, false}, // equal once trimmed
        {"new@example.org", "p", "p", false, false},
        {"new", "pw12", "pw12", false, false},
        {"new@example.org", "pw12", "", false, false},
    };
    // The notice about different passwords waits until the second one is begun: pw12 against an
    // empty field disables the button without it. Equal passwords are not enough either, as p and
    // p show; one character is too short.
    for (const Register& c : registrations) {
        SCOPED_TRACE(std::string(c.mail) + " / " + c.pw1 + " / " + c.pw2);
        wizard->EStartUp02_RegisterEMail->setText(QString::fromLatin1(c.mail));
        wizard->EStartUp02_RegisterPW->setText(QString::fromLatin1(c.pw1));
        wizard->EStartUp02_RegisterPW2->setText(QString::fromLatin1(c.pw2));
        EXPECT_EQ(wizard->BtnRegisterNimbo_Startup02->isEnabled(), c.enabled);
        EXPECT_EQ(shown(wizard->LStartup02_PWDifferent), c.different);
    }
}

// The question comes before the request, so Cancel must leave the journal empty. After OK a second
// message tells the result, which for an unknown address ends with the service's own words.
TEST_F(AccountWizardTest, ThePasswordResetOfTheLoginName) {
    wizard->EStart02_LoginEMail->setText(QStringLiteral("reef@example.org"));
    answer = mrCancel;
    wizard->BtnStartup02ForgotPW->click();
    EXPECT_EQ(messages, QStringList{UiText(712)});
    EXPECT_TRUE(fake.JournalOf("service").empty());
    answer = mrOk;
    messages.clear();
    wizard->BtnStartup02ForgotPW->click();
    EXPECT_EQ(messages, (QStringList{UiText(712), UiText(713)}));
    wizard->EStart02_LoginEMail->setText(QStringLiteral("nobody@example.org"));
    messages.clear();
    wizard->BtnStartup02ForgotPW->click();
    EXPECT_EQ(messages, (QStringList{UiText(712), UiText(714) + QStringLiteral("Unknown user")}));
}

// The button that adds an account's first tank, with the tab made only when it is asked for: the
// service's call makes no tab, the tab made afterwards shows the button for a logged-in account
// without tanks, the service's calls reach it once made, and its click opens the new-tank form.
class LoggedInSync : public TankSyncServices {
public:
    // Claims a login without any request, so the tests of the button need neither the fake service
    // nor an account.
    bool NimboLoggedIn() override { return true; }
};

// Uses the ready window instead of AccountTabTest, whose SetUp already builds the account tab and
// would make the late case impossible.
class AccountTabMadeLate : public ReadyWindowTest {
protected:
    // A test's responder may refer to its local variables, which are gone by now, so it is removed
    // before the window is taken down.
    void TearDown() override {
        SetFormResponder({});
        ReadyWindowTest::TearDown();
    }
    // The first call builds the tab, so a check that it does not exist yet has to come before it.
    // Visibility is asked up to the settings page, which takes in the panels between.
    bool buttonShown() { return form->pages.get<AccountTab>()->BtnAddTankNimbo->isVisibleTo(form->SettingsTabs[SettingsTab::Nimbo]); }
};

// The service is asked to paint before there is a tab, then after a count of 1 and again of 0. The
// first call must not build the tab or get lost, and the later ones must reach the tab that exists
// by then.
TEST_F(AccountTabMadeLate, TheAddTankButtonFollowsTheAccount) {
    form->Sync = std::make_unique<LoggedInSync>();
    form->State.Connection.NimboTankCount = 0;
    form->pages.get<TAccountService>()->PaintBtnAddTankNimbo();
    ASSERT_FALSE(form->pages.built<AccountTab>());
    EXPECT_TRUE(buttonShown()) << "made after the call, the tab shows the button";
    form->State.Connection.NimboTankCount = 1;
    form->pages.get<TAccountService>()->PaintBtnAddTankNimbo();
    EXPECT_FALSE(buttonShown());
    form->State.Connection.NimboTankCount = 0;
    form->pages.get<TAccountService>()->PaintConnectionStatus();
    EXPECT_TRUE(buttonShown()) << "the connection display paints the button too";
    int shown = 0;
    // Returning 0 closes the form at once, so the click ends after the form has been counted.
    SetFormResponder([&](QDialog&) { ++shown; return 0; });
    form->pages.get<AccountTab>()->BtnAddTankNimbo->click();
    EXPECT_EQ(shown, 1) << "the new-tank form opens";
}

// The count is 0 as in the test before, but the window keeps its own Sync, which reports no login.
// An empty account alone must not bring up the button.
TEST_F(AccountTabMadeLate, NoAddTankButtonWithoutALogin) {
    form->State.Connection.NimboTankCount = 0;
    form->pages.get<TAccountService>()->PaintBtnAddTankNimbo();
    EXPECT_FALSE(buttonShown());
}

} // namespace
