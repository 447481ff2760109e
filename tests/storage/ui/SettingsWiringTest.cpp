#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <vector>

#include "app/TForm1.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/widgets/Controls.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "app/SettingsWiring.h"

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
        TSettingsHooks& hooks = SettingsFileOf(form)->Hooks;
        if (!c.loaderApplies) hooks.UpdateLanguage = {};
        std::vector<QString> log;
        QObject::connect(&form.Ctx.Events, &TPageEvents::languageChanged, &form, [&log] { log.push_back(QStringLiteral("applied")); });
        hooks.SECaPerDayChange = [&] {
            log.push_back(QStringLiteral("requested"));
            form.languageDue();
        };
        ASSERT_TRUE(form.Ctx.Services.LoadIniFile());
        EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("requested"), QStringLiteral("applied")}));
        log.clear();
        form.languageDue();
        EXPECT_EQ(log, std::vector<QString>{QStringLiteral("applied")}) << "after the loader a request runs at once";
    }
    QDir(DataRoot()).removeRecursively();
}

} // namespace
