/*
 * Exercises the start-up decisions one by one: command-line switches, the choice of the working
 * folder, bringing a window back onto a screen, the timing log and the probe for a writable
 * folder. The functions get their arguments, folders, monitor rectangles and clock ticks as
 * parameters, so the tests need no particular desktop and touch only temporary folders. The data
 * folder test is one story in three steps, each starting from what the step before left on disk,
 * so its steps can't be reordered.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Startup.h"

TEST(Startup, CommandLineSwitchesAreWholeArgumentsInAnyCase) {
    const struct { QStringList args; bool test, cam, reset; } cases[] = {
        {{}, false, false, false},
        {{QStringLiteral("usetestcloudserver")}, true, false, false},
        {{QStringLiteral("UNVEALCAMSETTINGS"), QStringLiteral("ResetWindowsPos")}, false, true, true},
        {{QStringLiteral("xUseTestCloudServer"), QStringLiteral("UseTestCloudServer2")}, false, false, false},
    };
    for (const auto& c : cases) {
        const CommandLineSwitches s = ReadCommandLineSwitches(c.args);
        EXPECT_EQ(s.UseTestCloudServer, c.test) << c.args.join(' ').toStdString();
        EXPECT_EQ(s.UnvealCAMSettings, c.cam);
        EXPECT_EQ(s.ResetWindowsPos, c.reset);
    }
}

TEST(Startup, DataFolderDecision) {
    QTemporaryDir root;
    const QString start = root.filePath(QStringLiteral("start"));
    const QString data = root.filePath(QStringLiteral("appdata/OrloCalculator"));
    QDir().mkpath(start);
    // A fresh machine: the default folder is created and used.
    DataFolderDecision d = DecideDataFolder(start, data);
    EXPECT_TRUE(d.CreatedDefaultDataFolder);
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(d.WorkingFolder, data);
    EXPECT_FALSE(d.ShowSetHomeDirButton);
    // It exists now: used as it is, whatever the start folder holds.
    QFile ini(QDir(start).filePath(QStringLiteral("Korvi.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    d = DecideDataFolder(start, data);
    EXPECT_EQ(d.WorkingFolder, data);
    EXPECT_FALSE(d.ShowSetHomeDirButton);
    // An old installation: settings beside the program and no default folder yet.
    QDir(data).removeRecursively();
    // Korvi.ini still lies in the start folder while the default folder is gone again. The default
    // folder is created here too, yet the start folder stays the working one and the button is
    // offered.
    d = DecideDataFolder(start, data);
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(d.WorkingFolder, start);
    EXPECT_TRUE(d.ShowSetHomeDirButton);
}

TEST(Startup, WindowPositionIsBroughtBackOntoTheScreen) {
    const std::vector<QRect> monitors = {QRect(0, 0, 1920, 1080)};
    const QSize desktop(1920, 1080);
    const QSize w(738, 554);
    // Centred means (1920 - 738) / 2 = 591 across and (1080 - 554) / 2 = 263 down. Each axis is
    // judged by itself: at x 1500 the right edge would be 2238, past 1920, so only x changes. The
    // last row still overlaps the monitor, so it is centred on both axes without the message.
    const struct { QPoint at; QPoint expected; bool message; } cases[] = {
        {{100, 100}, {100, 100}, false},
        {{3000, 200}, {591, 263}, true},       // on no monitor: centred on monitor 0
        {{1500, 100}, {591, 100}, false},      // beyond the right edge: centred across
        {{100, 900}, {100, 263}, false},       // beyond the bottom: centred down
        {{-10, -10}, {591, 263}, false},
    };
    for (const auto& c : cases) {
        const WindowPlacement p = ResetMainFormPosition(QRect(c.at, w), monitors, desktop);
        EXPECT_EQ(p.topLeft, c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(p.resetToMonitor, c.message);
    }
}

TEST(Startup, TimingLogLines) {
    TStartupLog log;
    log.MeasureTickCount(QStringLiteral("Creating Form1..."), 0, 5000);
    log.MeasureTickCount(QStringLiteral("FormCreateIniFile - Started"), 29, 5123);
    // Times count from the tick of the first call: 5123 - 5000 = 123.
    EXPECT_EQ(log.text(), QStringLiteral("001:        0 [ms],  0% -> Creating Form1...\r\n"
                                         "002:      123 [ms],  29% -> FormCreateIniFile - Started\r\n"));
    EXPECT_EQ(PadStr(QStringLiteral("abc"), 5, false), QStringLiteral("abc  "));
    EXPECT_EQ(PadStr(QStringLiteral("abcdef"), 5, true), QStringLiteral("abcdef"));
}

TEST(Startup, FolderWriteTest) {
    QTemporaryDir dir;
    EXPECT_TRUE(IsFolderWritable(dir.path()));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("test.txt"))));
    EXPECT_FALSE(IsFolderWritable(dir.filePath(QStringLiteral("missing"))));
    // A file of the user's of the probe's name is neither opened nor removed.
    const QString mine = QDir(dir.path()).filePath(QStringLiteral("test.txt"));
    {
        // The inner scope closes the file, so its eight bytes are written before the probe runs.
        QFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("my notes") == 8);
    }
    EXPECT_TRUE(IsFolderWritable(dir.path()));
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("my notes"));
    // Hidden files are listed too, so a probe file left behind under a hidden name would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("test.txt")});
}
