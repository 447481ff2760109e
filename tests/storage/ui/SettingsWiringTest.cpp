#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

#include "app/TForm1.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/widgets/Controls.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "app/SettingsWiring.h"
#include "core/ui/Dialogs.h"
#include "i18n/TextTable.h"

namespace {

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

TEST(SettingsWiring, FirstStartThenCloseThenTheNextStartReadsTheFile) {
    QDir(DataRoot()).removeRecursively();
    QString userId;
    {
        TForm1 form;
        WireSettingsFile(form);
        ASSERT_NE(SettingsFileOf(form), nullptr);
        form.FormCreate();
        EXPECT_FALSE(form.State.SettingsFileLoaded);
        EXPECT_TRUE(form.State.IsFirstStart);
        form.FormClose(); // during the first-start wizard nothing is written
        EXPECT_FALSE(QFileInfo::exists(DataRoot() + QStringLiteral("/Korvi.ini")));
        form.State.IsFirstStart = false; // the wizard finished
        form.pages.get<ConverterPage>()->SESalinity->setValue(35.2); // kept in line 1
        userId = form.State.LocalUserID;
        form.move(10, 20);
        form.FormClose();
    }
    const QFileInfo ini(DataRoot() + QStringLiteral("/Korvi.ini"));
    ASSERT_TRUE(ini.isFile());
    EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(ini.filePath(), lines));
    ASSERT_EQ(lines.size(), kSettingsLineCount);
    EXPECT_EQ(lines[1056], userId);

    TForm1 next;
    WireSettingsFile(next);
    next.FormCreate();
    EXPECT_TRUE(next.State.SettingsFileLoaded);
    EXPECT_FALSE(next.State.IsFirstStart);
    EXPECT_EQ(next.State.LocalUserID, userId);
    EXPECT_DOUBLE_EQ(SettingsFileOf(next)->model().SESalinity, 35.2);
    EXPECT_DOUBLE_EQ(next.pages.get<ConverterPage>()->SESalinity->Value(), 35.2) << "the converter, made on its first show, shows what the file kept";
    EXPECT_EQ(next.State.Folders.SettingsFolder, DataRoot());
    EXPECT_EQ(next.pos(), QPoint(10, 20)) << "the window opens where it was";
    QDir(DataRoot()).removeRecursively();
}

// A settings file that cannot be written at the close is told, with the file and the reason, and
// the user tries again or leaves: a try once it can be written keeps the changes, leaving ends the
// close. (A folder in the file's place fails the write as a full disk does; a read-only folder of
// the user's own the program makes writable again.)
TEST(SettingsWiring, TheCloseTellsASettingsFileItCouldNotWriteAndOffersToTryAgain) {
    QDir(DataRoot()).removeRecursively();
    const QString ini = DataRoot() + QStringLiteral("/Korvi.ini"), aside = ini + QStringLiteral(".aside");
    const auto kept = [&ini] {
        QStringList lines;
        return ReadTextFileLines(ini, lines) && !lines.isEmpty() ? lines[0] : QString();
    };
    // The file in its place again; false when it was not blocked.
    const auto unblock = [&] { return QDir(ini).removeRecursively() && QFile::rename(aside, ini); };
    const auto closeWith = [&](double salinity, bool blocked) {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.State.IsFirstStart = false; // the wizard finished, or a later start
        form.pages.get<ConverterPage>()->SESalinity->setValue(salinity);
        if (blocked) {
            ASSERT_TRUE(QFile::rename(ini, aside));
            ASSERT_TRUE(QDir().mkpath(ini + QStringLiteral("/in the way")));
        }
        form.FormClose();
    };
    closeWith(35.2, false);
    ASSERT_EQ(kept(), QStringLiteral("35.2"));
    const QString told = UiText(4107).section(QLatin1Char('"'), 0, 0);
    for (const bool tryAgain : {true, false}) {
        SCOPED_TRACE(tryAgain ? "tried again once the file can be written" : "left without the settings");
        std::vector<DialogRecord> boxes;
        SetDialogResponder([&](const DialogRecord& d) {
            boxes.push_back(d);
            if (!tryAgain) return static_cast<int>(mrIgnore);
            if (boxes.size() == 2) {
                EXPECT_TRUE(unblock()); // the user made room
            }
            return static_cast<int>(mrRetry);
        });
        closeWith(tryAgain ? 35.6 : 35.9, true);
        SetDialogResponder({});
        if (!tryAgain) {
            EXPECT_TRUE(unblock());
        }
        ASSERT_EQ(boxes.size(), tryAgain ? 2u : 1u);
        for (const DialogRecord& d : boxes) {
            EXPECT_EQ(d.type, mtError);
            EXPECT_EQ(d.buttons, static_cast<TMsgDlgButtons>(mbRetry | mbIgnore));
            EXPECT_TRUE(d.text.startsWith(told)) << d.text.toStdString();
            EXPECT_TRUE(d.text.contains(QDir::toNativeSeparators(ini))) << d.text.toStdString();
        }
        EXPECT_EQ(kept(), QStringLiteral("35.6"));
    }
    QDir(DataRoot()).removeRecursively();
}

// While the file is applied, a page's request for the language application (the dose speed's
// handler makes one) waits for the loader's own, which comes after every page took its values;
// a request that nothing served is served when the loader ends, and later ones run at once.
TEST(SettingsWiring, TheLanguageRequestsOfTheLoadedPagesWaitForTheLoadersOwnApplication) {
    QDir(DataRoot()).removeRecursively();
    {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.State.IsFirstStart = false; // the wizard finished
        form.FormClose();
    }
    ASSERT_TRUE(QFileInfo(DataRoot() + QStringLiteral("/Korvi.ini")).isFile());
    struct Case {
        const char* what;
        bool loaderApplies;
    };
    const Case cases[] = {{"the loader's own application serves it", true}, {"served when the loader ends", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1 form;
        WireSettingsFile(form);
        form.State.Folders.DefaultDataFolder = DataRoot();
        form.State.Folders.StartFolder = DataRoot() + QStringLiteral("/start");
        TSettingsLoader& loader = SettingsFileOf(form)->Loader;
        std::vector<QString> log;
        QObject::connect(form.pages.get<TLanguageApplication>(), &TLanguageApplication::applied, &form, [&log] { log.push_back(QStringLiteral("applied")); });
        // A page's step before the loader's own application, or one after it (what was applied
        // until then is not part of it).
        loader.AfterReading.add(c.loaderApplies ? ReadSteps::CaPerDay : ReadSteps::Language + 1, [&] {
            if (!c.loaderApplies) log.clear();
            log.push_back(QStringLiteral("requested"));
            form.languageDue();
        });
        ASSERT_TRUE(form.Ctx.Services.LoadIniFile());
        EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("requested"), QStringLiteral("applied")}));
        log.clear();
        form.languageDue();
        EXPECT_EQ(log, std::vector<QString>{QStringLiteral("applied")}) << "after the loader a request runs at once";
    }
    QDir(DataRoot()).removeRecursively();
}

} // namespace
