#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
        EXPECT_TRUE(form.IsFirstStart);
        form.FormClose(); // during the first-start wizard nothing is written
        EXPECT_FALSE(QFileInfo::exists(DataRoot() + QStringLiteral("/Korvi.ini")));
        form.IsFirstStart = false; // the wizard finished
        form.Converter->SESalinity->setValue(35.2); // kept in line 1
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
    EXPECT_FALSE(next.IsFirstStart);
    EXPECT_EQ(next.State.LocalUserID, userId);
    EXPECT_DOUBLE_EQ(SettingsFileOf(next)->model().SESalinity, 35.2);
    EXPECT_DOUBLE_EQ(next.Converter->SESalinity->Value(), 35.2) << "the converter, made on its first show, shows what the file kept";
    EXPECT_EQ(next.State.Folders.SettingsFolder, DataRoot());
    EXPECT_EQ(next.pos(), QPoint(10, 20)) << "the window opens where it was";
    QDir(DataRoot()).removeRecursively();
}

} // namespace
