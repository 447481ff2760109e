// What the user's data files go through in the real window with its real files: the notices of
// loads and saves reach the user, a settings file written on Windows by an older version keeps
// every value, and a tank switch or a restart loses nothing of any tank's lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QPushButton>
#include <QFileInfo>
#include <QDate>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/FormatSettings.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "salt/ui/SaltingPage.h"
#include "storage/AnimalFiles.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/MeasurementFile.h"
#include "storage/RecordLine.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "support/AcrossARestart.h"
#include "support/ProcessState.h"
#include "support/ReadOnlyFolder.h"
#include "support/TankSheetDriver.h"
#include "support/TypedKeys.h"
#include "storage/ui/TBackupSaveForm.h"
#include "storage/ui/DirListBox.h"
#include "storage/ui/BackupTab.h"
#include "storage/BackupArchive.h"
#include "journal/ui/CalendarPage.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "core/ui/PageNumbers.h"

namespace {

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder with its bytes.
std::map<QString, QByteArray> FolderFiles(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) files[name] = FileBytes(QDir(folder).filePath(name));
    return files;
}

// The message boxes a window shows, recorded; each is answered with OK.
class DataSurvival : public ProcessStateTest {
protected:
    void SetUp() override {
        QDir(DataRoot()).removeRecursively();
        SetDialogResponder([this](const DialogRecord& d) {
            boxes.push_back(d);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        QDir(DataRoot()).removeRecursively();
    }
    // A start of the program: the window built and started, then shown as main shows it.
    static void Start(TForm1& form) { StartShown(form); }
    // The first start of an installation with the given tanks; returns their identifiers.
    QStringList FirstStartWithTanks(const QStringList& names) {
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        form.FormCreatePaintGUI();
        for (const QString& n : names) AddTankAsUser(form, n, 300);
        SelectTankAsUser(form, 0);
        QStringList ids;
        for (int i = 0; i < names.size(); ++i) ids << form.State.TankList[static_cast<size_t>(i)].TankID;
        form.FormClose();
        return ids;
    }
    QStringList Texts() const {
        QStringList t;
        for (const DialogRecord& d : boxes) t << d.text;
        return t;
    }
    int Count(const QString& part) const {
        int n = 0;
        for (const DialogRecord& d : boxes) n += d.text.contains(part);
        return n;
    }
    std::vector<DialogRecord> boxes;
};

TMeasurementRec Measurement(const QString& id, int day) {
    TMeasurementRec r;
    r.ID = id;
    r.journalID = CreateGuid(true);
    r.date = EncodeDateTime(2024, 3, day, 10, 0, 1);
    r.Values[1] = 0.01 * day;
    r.Measured[1] = true;
    return r;
}

QString Folder(const QString& tankID) { return QDir(DataRoot()).filePath(tankID); }

} // namespace

// The notices of the start-up wait for the window and show once each; later ones show after
// their event; a failed write in a read-only folder is told, and the folder keeps its files.
TEST_F(DataSurvival, NoticesOfLoadsAndSavesReachTheUserOncePerText) {
    const QStringList ids = FirstStartWithTanks({QStringLiteral("Reef A"), QStringLiteral("Nano B")});
    ASSERT_EQ(ids.size(), 2);
    // Tank A: two measurements with one identifier, and a calendar beyond its 10,000 tasks.
    QByteArray bin;
    for (const TMeasurementRec& r : {Measurement("SAME-ID", 1), Measurement("SAME-ID", 2), Measurement("OTHER", 3)})
        bin += EncodeMeasurementRecord(r);
    ASSERT_TRUE(WriteWholeFile(QDir(Folder(ids[0])).filePath(MeasurementFileName), bin));
    QStringList tasks;
    for (int i = 0; i <= 10000; ++i) tasks << QStringLiteral("<|07/03/2024|><|FALSE|><|task %1|><|0|><|FALSE|>").arg(i);
    const QString calendar = QDir(Folder(ids[0])).filePath(CalendarFileName);
    ASSERT_TRUE(WriteTextFileLines(calendar, tasks));
    const QByteArray calendarBytes = FileBytes(calendar);
    // Tank B: an older measurement text file with a good line and bad ones, one bad line twice.
    const QString good = QStringLiteral("<|07/03/2024 10:00:01|>") + QStringLiteral("<||>").repeated(46) + QStringLiteral("<|0|><|0|>");
    const QString badA = QStringLiteral("<|a|>").repeated(60), badB = QStringLiteral("<|b|>").repeated(60);
    ASSERT_TRUE(WriteTextFileLines(QDir(Folder(ids[1])).filePath(QStringLiteral("MeasurementData.Txt")), {good, badA, badB, badA}));

    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    EXPECT_TRUE(boxes.empty()) << "a notice before the window is up";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    EXPECT_EQ(Count(QStringLiteral("Programm Information: 1 Non-Unique GUIDs have been replaced")), 1) << Texts().join('\n').toStdString();
    EXPECT_EQ(Count(UiText(4001).arg(calendar, QString::number(MaxCalendarTasks)) + QStringLiteral("\r\n") +
                    UiText(4002).arg(calendar + QStringLiteral(".unread"))),
              1)
        << Texts().join('\n').toStdString();
    EXPECT_EQ(boxes.size(), 2u) << Texts().join('\n').toStdString();
    for (const DialogRecord& d : boxes) EXPECT_EQ(d.type, mtInformation);
    // The repaired identifiers are written at once; the capped calendar is kept whole beside the
    // file, which holds the tasks loaded.
    QFile repaired(QDir(Folder(ids[0])).filePath(MeasurementFileName));
    ASSERT_TRUE(repaired.open(QIODevice::ReadOnly));
    const QByteArray now = repaired.readAll();
    ASSERT_EQ(now.size(), 3 * MeasurementRecordSize);
    EXPECT_NE(DecodeMeasurementRecord(now.constData()).ID, DecodeMeasurementRecord(now.constData() + MeasurementRecordSize).ID);

    // The switch to tank B is one event: the bad lines show once each, after it.
    boxes.clear();
    SelectTankAsUser(form, 1);
    EXPECT_EQ(Count(QStringLiteral("Error importing this line") + badA), 1) << Texts().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("Error importing this line") + badB), 1);
    EXPECT_EQ(Count(QStringLiteral("MeasurementData.Txt.unread")), 1);
    EXPECT_EQ(boxes.size(), 3u);
    ASSERT_EQ(form.State.LocalMeasurements.count(), 1);

    // An edit of B's measurements that cannot be written: its folder is read-only.
    const auto before = FolderFiles(Folder(ids[1]));
    boxes.clear();
    {
        ReadOnlyFolder readOnly(Folder(ids[1]));
        ASSERT_TRUE(readOnly.active()) << "the folder could not be made read-only";
        form.State.LocalMeasurements[1].comment = QStringLiteral("an edit");
        form.State.LocalMeasurements[1].ChangedLocally = true;
        form.FormClose();
    }
    EXPECT_EQ(Count(UiText(2104).section(QLatin1Char(':'), 0, 0)), 1) << Texts().join('\n').toStdString();
    EXPECT_EQ(Count(QDir::toNativeSeparators(QDir(Folder(ids[1])).filePath(MeasurementFileName))), 1);
    EXPECT_EQ(FolderFiles(Folder(ids[1])), before);
    EXPECT_EQ(FileBytes(calendar + QStringLiteral(".unread")), calendarBytes);
    QStringList kept;
    ASSERT_TRUE(ReadTextFileLines(calendar, kept));
    EXPECT_EQ(kept.size(), MaxCalendarTasks);
}

// A list damaged by a crash (8 KiB of zeros in the calendar) is told once the window is up: every
// task is there, the file as it was is kept beside it, and after the close the file still holds
// every task.
TEST_F(DataSurvival, ADamagedListIsToldAtTheStartAndLosesNoIntactRecord) {
    const QStringList ids = FirstStartWithTanks({QStringLiteral("Reef A")});
    ASSERT_EQ(ids.size(), 1);
    const QString calendar = QDir(Folder(ids[0])).filePath(CalendarFileName);
    QByteArray damaged;
    for (int i = 1; i <= 3; ++i) damaged += QStringLiteral("<|0%1/03/2024|><|FALSE|><|task %1|><|0|><|FALSE|>\r\n").arg(i).toLatin1();
    damaged.insert(damaged.indexOf("\r\n") + 2, QByteArray(8192, '\0') + "\r\n");
    ASSERT_TRUE(WriteWholeFile(calendar, damaged));
    TForm1 form;
    Start(form);
    EXPECT_EQ(form.State.LocalCalendar.count(), 3);
    EXPECT_EQ(Count(QDir::toNativeSeparators(calendar + QStringLiteral(".unread"))), 1) << Texts().join('\n').toStdString();
    EXPECT_EQ(boxes.size(), 1u) << Texts().join('\n').toStdString();
    form.FormClose();
    EXPECT_EQ(FileBytes(calendar + QStringLiteral(".unread")), damaged);
    QStringList tasks;
    ASSERT_TRUE(ReadTextFileLines(calendar, tasks));
    tasks.removeAll(QString());
    EXPECT_EQ(tasks.size(), 3);
}

namespace {

// A settings file as an older version wrote it on Windows, typed by hand: cp1252 (the "ü" of the
// second tank's name is byte 0xFC), CR LF, decimal commas, lines 1 to 270 only (no tank blocks and
// no tank record lines), two tanks with the second selected, targets far from the start values.
const std::map<int, QByteArray> kWindowsLines = {
    {1, "35,1"}, {2, "25,5"}, {3, "1,0235"}, {8, "26"}, {12, "0"}, {14, "12"},
    {23, "1"},                                                          // German
    {24, "35,2"}, {25, "1,0245"}, {26, "53,4"}, {27, "1350"}, {28, "430"}, {29, "25,5"},
    {30, "450 45 Riff Wohnzimmer"}, {31, "120,5 12 Becken K\xfc" "che"},
    {80, "1"},
    {88, "34,5"}, {89, "35,5"}, {90, "1,024"}, {91, "1,026"}, {92, "52"}, {93, "54"},
    {94, "1250"}, {95, "1450"}, {96, "400"}, {97, "460"},
    {107, "7,5"}, {108, "6,5"}, {109, "9"},
    {122, "1"}, {124, "0"}, {146, "20"},
    {151, "1,0262"}, {152, "1,025"}, {153, "1,027"},
    {226, "57"},
};

QByteArray WindowsSettingsFile() {
    QByteArray file;
    for (int n = 1; n <= 270; ++n) {
        const auto it = kWindowsLines.find(n);
        file += (it != kWindowsLines.end() ? it->second : (n >= 32 && n <= 79 ? QByteArray("0 0 ") : QByteArray("0"))) + "\r\n";
    }
    return file;
}

// A number text of the fixture (decimal commas) as this user writes it.
QString InUsersSeparator(QString text) { return text.replace(QLatin1Char(','), LocaleDecimalSeparator()); }

// The values of the targets tab as the user sees them: the texts of its editors.
std::map<QString, QString> ShownTargets(TForm1& form) {
    std::map<QString, QString> shown;
    TargetsTab& t = *form.pages.get<TargetsTab>();
    for (TFloatSpinEdit* e : {t.MyStdSal, t.MyStdDens, t.MyStdCond, t.MyStdMg, t.MyStdCa, t.MinSal, t.MaxSal, t.MinDens, t.MaxDens,
                              t.MinCond, t.MaxCond, t.MinMg, t.MaxMg, t.MinCa, t.MaxCa, t.MyStdKh, t.MinKh, t.MaxKh, t.MyStdDensRel,
                              t.MinDensRel, t.MaxDensRel})
        shown[e->objectName()] = e->text();
    return shown;
}

} // namespace

TEST_F(DataSurvival, AWindowsSettingsFileOfAnOlderVersionKeepsEveryValue) {
    QDir().mkpath(DataRoot());
    ASSERT_TRUE(WriteWholeFile(QDir(DataRoot()).filePath(QStringLiteral("Korvi.ini")), WindowsSettingsFile()));
    const std::map<QString, QString> expected = {
        {"MyStdSal", "35,2"}, {"MyStdDens", "1,0245"}, {"MyStdCond", "53,4"}, {"MyStdMg", "1350"}, {"MyStdCa", "430"},
        {"MinSal", "34,5"}, {"MaxSal", "35,5"}, {"MinDens", "1,0240"}, {"MaxDens", "1,0260"}, {"MinCond", "52,0"}, {"MaxCond", "54,0"},
        {"MinMg", "1250"}, {"MaxMg", "1450"}, {"MinCa", "400"}, {"MaxCa", "460"}, {"MyStdKh", "7,5"}, {"MinKh", "6,5"}, {"MaxKh", "9,0"},
        {"MyStdDensRel", "1,0262"}, {"MinDensRel", "1,0250"}, {"MaxDensRel", "1,0270"},
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the Windows file" : "the file written back");
        TForm1 form;
        Start(form);
        EXPECT_EQ(Language, 1);
        EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("Riff Wohnzimmer"), QString::fromUtf8("Becken Küche")}));
        EXPECT_EQ(form.pages.get<TanksTab>()->CBoxMyTanks->currentText(), QString::fromUtf8("Becken Küche"));
        EXPECT_EQ(form.State.CurrentTankIndex, 1);
        form.showPage(Page::Settings, SettingsTab::Targets);
        for (const auto& [name, text] : expected) {
            const auto shown = ShownTargets(form);
            ASSERT_TRUE(shown.count(name)) << name.toStdString();
            EXPECT_EQ(shown.at(name), InUsersSeparator(text)) << name.toStdString();
        }
        // Each tank has the recipe of line 226, as the pages had it.
        for (int tank : {0, 1}) {
            SelectTankAsUser(form, tank);
            EXPECT_EQ(form.State.TankList[static_cast<size_t>(tank)].ballingInt, 57) << tank;
            EXPECT_EQ(form.State.CurrentCamRecipeNr, 57) << tank;
        }
        SelectTankAsUser(form, 1);
        form.FormClose();
        QStringList lines;
        ASSERT_TRUE(ReadTextFileLines(QDir(DataRoot()).filePath(QStringLiteral("Korvi.ini")), lines));
        ASSERT_EQ(lines.size(), kSettingsLineCount);
        for (const auto& [n, text] : kWindowsLines) EXPECT_EQ(lines[n - 1], InUsersSeparator(DecodeCp1252(text))) << "line " << n;
        // The tank record lines give both tanks the recipe.
        for (int tank : {0, 1}) EXPECT_EQ(SplitRecordLine(lines[1006 - 1 + tank])->at(44), QStringLiteral("57")) << tank;
        EXPECT_TRUE(boxes.empty()) << Texts().join('\n').toStdString();
    }
}

namespace {

// The lines of the older file, typed by hand as a German Windows machine wrote them: cp1252 (the
// "ü" of the second tank's name is byte 0xFC, the "Ö" of a timer's name 0xD6), decimal commas, two
// tanks with the second selected, and values far from the start values. A line not listed holds
// "0" (a spare line or a zero), the empty tank slots "0 0 ". The salinity input format (line 12)
// and the salting page's psu values (lines 6 and 7) are those of each case (below).
const std::map<int, const char*> kOlderLines = {
    {1, "35,1"}, {2, "24,5"}, {3, "1,0235"}, {4, "1,0245"}, {5, "1,0238"}, {8, "25,5"}, {14, "12"}, {16, "1280"}, {18, "415"}, {21, "53,1"}, {22, "52,6"}, {23, "1"},
    {24, "35,6"}, {25, "1,0245"}, {26, "53,4"}, {27, "1320"}, {28, "430"}, {29, "25,5"},
    {30, "450 45 Riff Wohnzimmer"}, {31, "120,5 12 Becken K\xfc" "che"},
    {80, "1"}, {82, "2"}, {83, "1"}, {84, "1"}, {85, "1,0241"}, {86, "34,9"}, {87, "52,9"},
    {88, "34,5"}, {89, "35,5"}, {90, "1,024"}, {91, "1,026"}, {92, "52"}, {93, "54"}, {94, "1250"}, {95, "1450"},
    {96, "400"}, {97, "460"}, {98, "0,05"}, {100, "0,2"}, {101, "5"}, {102, "1"}, {103, "15"}, {104, "0,05"},
    {105, "0,02"}, {106, "0,1"}, {107, "8,5"}, {108, "7"}, {109, "9,5"}, {110, "0,05"}, {112, "0,1"}, {113, "8,2"},
    {114, "7,9"}, {115, "8,4"}, {116, "0,06"}, {118, "0,2"}, {119, "8"}, {120, "6"}, {121, "10"}, {122, "1"}, {124, "1"},
    {125, "7,8"}, {129, "TRUE"}, {130, "TRUE"}, {134, "TRUE"}, {136, "TRUE"}, {140, "12,5"}, {141, "30"}, {142, "1,5"},
    {143, "40"}, {144, "30"}, {145, "TRUE"}, {146, "20"}, {147, "1,0262"}, {148, "1,0262"}, {149, "1,0255"},
    {150, "1,0258"}, {151, "1,0262"}, {152, "1,025"}, {153, "1,027"}, {157, "TRUE"}, {162, "1"}, {172, "3"},
    {177, "420"}, {178, "7,5"}, {179, "1300"}, {181, "14"}, {182, "TRUE"}, {183, "7"}, {184, "1"}, {186, "5"},
    {187, "10"}, {188, "20"}, {189, "1"}, {190, "2"}, {191, "3"}, {193, "7"}, {194, "3,5"}, {195, "0,8"}, {196, "1,5"},
    {199, "75"},
    {203, "50"}, {206, "5000"}, {207, "5000"}, {208, "5000"}, {209, "2000"}, {210, "Kalium-Test"}, {211, "\xd6lwechsel"},
    {215, "7"}, {216, "8"}, {217, "4"}, {218, "5"}, {219, "TRUE"}, {220, "TRUE"}, {226, "57"}, {245, "5"},
    {246, "6"}, {262, "1"}, {263, "60"}, {264, "10"}, {265, "8,5"}, {266, "TRUE"}, {267, "1"}, {268, "400"}, {269, "380"},
    {270, "420"},
};

// Start values of lines that a shorter file lacks, as the program has them before any file is
// read (the stores that are not controls): the salting page's readings, the last readings of the
// measurement entry form, the timers, the calendar form, the chart window and the flags.
const std::map<int, const char*> kStartValues = {
    {80, "-1"}, {82, "0"}, {83, "0"}, {84, "0"}, {85, "1.023"}, {86, "34.8"}, {87, "52.8"}, {136, "FALSE"},
    {148, "1.026"}, {149, "1.025"}, {150, "1.026"}, {181, "50"}, {182, "FALSE"},
    {183, "0"}, {186, "3"}, {187, "3"}, {188, "3"}, {189, "0"}, {190, "0"}, {191, "0"}, {215, "3"}, {216, "3"},
    {217, "0"}, {218, "0"}, {219, "FALSE"}, {220, "FALSE"}, {224, "FALSE"}, {231, "0"}, {704, "TRUE"}, {705, "TRUE"},
    {744, "0"}, {747, "0"}, {748, "FALSE"}, {1158, "TRUE"}, {1191, "FALSE"}, {1213, "TRUE"}, {1473, "FALSE"},
    {1475, "TRUE"}, {1476, "TRUE"},
};

// The salting page in each input format. In psu its readings are the psu values themselves: the
// target the standard target salinity (line 24), the actual reading 34.6 psu. In density they are
// the densities (the target the standard target density of line 25, the actual reading line 5)
// and the psu values are theirs by the seawater equation (1.0245 at 25 °C about 36.583 psu,
// 1.0238 at 25.5 °C, line 8, about 35.860 psu), which the page works out again from the readings
// as it takes them: they are compared to 0.001 psu.
struct Format {
    const char* line12;
    const char* line6;
    const char* line7;
    double tolerance; // of lines 6 and 7
};
const Format kPsu{"0", "35,6", "34,6", 0}, kDensity{"1", "36,583", "35,860", 0.001};

std::map<int, const char*> OlderLines(const Format& f) {
    std::map<int, const char*> lines = kOlderLines;
    lines[12] = f.line12;
    lines[6] = f.line6;
    lines[7] = f.line7;
    return lines;
}

QByteArray OlderFile(const std::map<int, const char*>& lines, int lastLine, char separator) {
    QByteArray file;
    for (int n = 1; n <= lastLine; ++n) {
        const auto it = lines.find(n);
        QByteArray line = it != lines.end() ? QByteArray(it->second) : (n >= 32 && n <= 79 ? QByteArray("0 0 ") : QByteArray("0"));
        line.replace(',', separator); // no text of the file holds a comma
        file += line + "\r\n";
    }
    return file;
}

// Two texts that hold the same values: blank-separated pieces, those that are numbers compared as
// numbers ("8,5" and "8.5", "1,024" and "1,0240" are the same), the others as texts.
::testing::AssertionResult SameValues(const QString& expected, const QString& written, double tolerance = 0) {
    const QStringList a = expected.split(QLatin1Char(' ')), b = written.split(QLatin1Char(' '));
    bool same = a.size() == b.size();
    for (qsizetype i = 0; same && i < a.size(); ++i) {
        const EditedRealText x = ReadEditedReal(a[i]), y = ReadEditedReal(b[i]);
        if (x.state == EditedReal::Number && y.state == EditedReal::Number)
            same = std::fabs(x.value - y.value) <= tolerance;
        else
            same = a[i] == b[i];
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected [" << expected.toStdString() << "], written [" << written.toStdString() << "]";
}

} // namespace

// A settings file of an older version, shorter than the one written now (ending after line 29,
// 124, 200 or 270): every value it holds survives a start and a normal close, in the pages and in
// the file written back, and every line it lacks is written with the start value it had.
TEST_F(DataSurvival, AnOlderSettingsFileOfFewerLinesKeepsEveryValueItHolds) {
    struct Case {
        int lastLine;
        char separator;
        const Format& format;
    };
    const Case cases[] = {{29, ',', kDensity}, {124, ',', kDensity}, {124, '.', kPsu}, {200, '.', kDensity},
                          {200, ',', kPsu},     {270, ',', kDensity}, {270, '.', kPsu}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("a file that ends after line %1, decimal '%2', salinity input format %3")
                         .arg(c.lastLine).arg(QLatin1Char(c.separator)).arg(QLatin1String(c.format.line12)).toStdString());
        const std::map<int, const char*> older = OlderLines(c.format);
        QDir(DataRoot()).removeRecursively();
        QDir().mkpath(DataRoot());
        const QString ini = QDir(DataRoot()).filePath(kSettingsFileName);
        ASSERT_TRUE(WriteWholeFile(ini, OlderFile(older, c.lastLine, c.separator)));
        {
            TForm1 form;
            Start(form);
            if (c.lastLine >= 80) {
                EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), (QStringList{QStringLiteral("Riff Wohnzimmer"), QString::fromUtf8("Becken Küche")}));
                EXPECT_EQ(form.State.CurrentTankIndex, 1);
            }
            // The salting page shows the file's readings of the tank on show.
            const bool density = &c.format == &kDensity;
            EXPECT_EQ(form.pages.get<SaltingPage>()->SETanksActualSalDens->Value(), density ? 1.0238 : 34.6);
            EXPECT_EQ(form.pages.get<SaltingPage>()->SESWTemp->Value(), 25.5);
            EXPECT_EQ(form.pages.get<TargetsTab>()->MyStdSal->Value(), 35.6);
            EXPECT_EQ(form.pages.get<TargetsTab>()->MyStdDens->Value(), 1.0245);
            form.FormClose();
        }
        QStringList lines;
        ASSERT_TRUE(ReadTextFileLines(ini, lines));
        ASSERT_EQ(lines.size(), kSettingsLineCount);
        for (const auto& [n, text] : older) {
            if (n > c.lastLine) continue;
            EXPECT_TRUE(SameValues(DecodeCp1252(text), lines[n - 1], n == 6 || n == 7 ? c.format.tolerance : 0)) << "line " << n;
        }
        for (const auto& [n, text] : kStartValues) {
            if (n <= c.lastLine) continue;
            EXPECT_TRUE(SameValues(QString::fromLatin1(text), lines[n - 1])) << "line " << n << ", missing";
        }
        EXPECT_TRUE(boxes.empty()) << Texts().join('\n').toStdString();
        boxes.clear();
    }
}

// A name that the code page cannot hold comes back after a restart as it was typed.
TEST_F(DataSurvival, ATankNameOutsideTheCodePageSurvivesARestart) {
    const QString name = QString::fromUtf8("Łódź Riff €");
    FirstStartWithTanks({name});
    EXPECT_FALSE(FileBytes(QDir(DataRoot()).filePath(QStringLiteral("Korvi.ini"))).contains("?"));
    TForm1 form;
    Start(form);
    EXPECT_EQ(form.pages.get<TTanksModel>()->TankNames(), QStringList{name});
    form.FormClose();
}

// Changes of tank A's measurements, pictures and animals that are still only in memory survive
// the switch to tank B and back and a restart, and B never shows them.
TEST_F(DataSurvival, ASwitchAndARestartLoseNothingOfAnyTank) {
    const QStringList ids = FirstStartWithTanks({QStringLiteral("Reef A"), QStringLiteral("Nano B")});
    const auto editTank = [](TForm1& form, const QString& tankID, const QString& tag) {
        AppState& s = form.State;
        TMeasurementRec m = Measurement(tag + QStringLiteral("-measurement"), 5);
        m.ChangedLocally = true;
        s.LocalMeasurements.append(m);
        TDocuPicRec p;
        p.ID = tag + QStringLiteral("-picture-0000000000000000000000");
        p.note = tag + QStringLiteral(" picture");
        p.date = p.lastChanged = p.created = EncodeDateTime(2024, 3, 5, 8, 0, 1);
        ASSERT_TRUE(WriteWholeFile(QDir(Folder(tankID)).filePath(p.ID + QStringLiteral(".jpg")), "jpeg"));
        s.LocalDocuPics.append(p);
        TAnimalRec a;
        a.name = tag + QStringLiteral(" clownfish");
        a.ID = CreateGuid(true);
        a.LocDataHasChanged = true;
        s.LocalAnimals.append(a);
    };
    const auto holds = [](TForm1& form, const QString& tag) {
        const AppState& s = form.State;
        const bool m = s.LocalMeasurements.count() == 1 && s.LocalMeasurements[1].ID == tag + QStringLiteral("-measurement");
        const bool p = s.LocalDocuPics.count() == 1 && s.LocalDocuPics[1].note == tag + QStringLiteral(" picture");
        const bool a = s.LocalAnimals.count() == 1 && s.LocalAnimals[1].name == tag + QStringLiteral(" clownfish");
        return QStringLiteral("%1%2%3").arg(m ? "M" : "-", p ? "P" : "-", a ? "A" : "-");
    };
    {
        TForm1 form;
        Start(form);
        ASSERT_EQ(form.State.CurrentTankIndex, 0);
        editTank(form, ids[0], QStringLiteral("A"));
        SelectTankAsUser(form, 1);
        EXPECT_EQ(holds(form, QStringLiteral("A")), QStringLiteral("---")) << "B shows A's data";
        EXPECT_EQ(form.State.LocalMeasurements.count() + form.State.LocalDocuPics.count() + form.State.LocalAnimals.count(), 0);
        editTank(form, ids[1], QStringLiteral("B"));
        SelectTankAsUser(form, 0);
        EXPECT_EQ(holds(form, QStringLiteral("A")), QStringLiteral("MPA"));
        form.FormClose();
    }
    TForm1 form;
    Start(form);
    ASSERT_EQ(form.State.CurrentTankIndex, 0);
    EXPECT_EQ(holds(form, QStringLiteral("A")), QStringLiteral("MPA"));
    SelectTankAsUser(form, 1);
    EXPECT_EQ(holds(form, QStringLiteral("B")), QStringLiteral("MPA"));
    form.FormClose();
    EXPECT_TRUE(boxes.empty()) << Texts().join('\n').toStdString();
}

// A backup holds what the window shows when it is made, not the files as they were last saved: a
// calendar filter and a daily consumption chosen since, and an animal of the current tank that is
// still only in memory. Changed again and closed, the restored data give them back.
TEST_F(DataSurvival, ABackupHoldsWhatIsOnTheScreenAndTheRestoreGivesItBack) {
    const QStringList ids = FirstStartWithTanks({QStringLiteral("Reef")});
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    const auto choose = [](TForm1& form, int filter, const char* calcium) {
        form.showPage(Page::MyTasks);
        TComboBox* display = form.pages.get<CalendarPage>()->CBoxCalDisplay;
        display->setFocus();
        while (display->ItemIndex() != filter) QTest::keyClick(display, display->ItemIndex() < filter ? Qt::Key_Down : Qt::Key_Up);
        form.showPage(Page::CamContinuous);
        TypeAndEnter(form.pages.get<LiquidDosingPage>()->SECaPerDay, calcium);
    };
    QString archive;
    {
        TForm1 form;
        Start(form);
        choose(form, 2, "4,5");
        TAnimalRec a;
        a.ID = CreateGuid(true);
        a.name = QStringLiteral("clownfish");
        a.LocDataHasChanged = true;
        form.State.LocalAnimals.append(a);

        form.menuCommand(Page::Settings, SettingsTab::Backup, false);
        TBackupTab& tab = *form.pages.get<TBackupTab>();
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<TBackupSaveForm&>(d);
            f.DirectoryListBox->setDirectory(desktop.path());
            f.BtnSaveBackup->click();
            return f.result();
        });
        tab.BtnSaveBackup->click();
        SetFormResponder({});
        archive = BackupFilePath(desktop.path(), QDate::currentDate());
        ASSERT_TRUE(QFileInfo::exists(archive)) << Texts().join('\n').toStdString();
        EXPECT_EQ(Texts(), QStringList{UiText(1077)});

        // Changed again after the backup, and saved by the close.
        choose(form, 1, "9");
        form.State.LocalAnimals.clear();
        form.FormClose();
    }
    {
        TForm1 form;
        Start(form);
        ASSERT_EQ(form.pages.get<CalendarPage>()->CBoxCalDisplay->ItemIndex(), 1) << "the later choice was saved";
        boxes.clear();
        form.menuCommand(Page::Settings, SettingsTab::Backup, false);
        TBackupTab& tab = *form.pages.get<TBackupTab>();
        tab.ChooseBackupFile = [&](const QString&, const QString&, const QString&) { return archive; };
        tab.EndProgram = [] {};
        tab.BtnRestoreFromBackup->click();
        EXPECT_EQ(Texts(), QStringList{UiText(1084)});
        form.FormClose();
    }
    TForm1 form;
    Start(form);
    ASSERT_EQ(form.State.CurrentTankIndex, 0);
    EXPECT_EQ(form.pages.get<CalendarPage>()->CBoxCalDisplay->ItemIndex(), 2);
    EXPECT_EQ(form.pages.get<LiquidDosingPage>()->SECaPerDay->value(), 4.5);
    EXPECT_EQ(form.State.TankList[0].caAlkMgConsumptionCa, 4.5);
    ASSERT_EQ(form.State.LocalAnimals.count(), 1);
    EXPECT_EQ(form.State.LocalAnimals[1].name, QStringLiteral("clownfish"));
    form.FormClose();
}
