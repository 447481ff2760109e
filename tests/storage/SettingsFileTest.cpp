/*
 * Checks how a settings file, in which the position of a line alone says what it holds, is read,
 * bounded, reported on and written back. Many tests take the lines BuildLines gives for a fresh
 * installation, replace some by their 1-based number, load the result and look at the model, the
 * tank slots and the collected notices. Others save a populated installation and compare lines or
 * bytes. The fixture owns the temporary folder and one in-memory secret store shared by its
 * installations, so a password saved by one is found by the next. The language is global and a
 * load can change it, so tests whose cases depend on it set it again first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ServiceClock.h"
#include "StorageTestSupport.h"
#include "core/InLocale.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "support/ProcessState.h"
#include "support/StepsByName.h"

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Comparing two results
// therefore proves something only where the file is known to exist, which is why the tests assert
// the save or load before they compare.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One settings file with its model, tank slots and secret store, in a temporary folder.
struct Installation {
    // The file object is built on model and state and goes on using them: a test changes them
    // after construction and the next save sees it. They are declared before it so that it is
    // destroyed first.
    TSettingsModel model;
    AppState state;
    std::unique_ptr<TSettingsFile> file;
    // The notices of the loader in the order they came. A load with several bad lines adds one
    // entry that holds the whole report, so the tests compare the size with 1.
    QStringList messages;

    // The notice handler captures this, so an Installation must stay at its address after
    // construction. That is why make and loadWith hand it out in a unique_ptr instead of by value.
    Installation(const QString& root, SecretStore& secrets) {
        file = std::make_unique<TSettingsFile>(model, state, secrets);
        file->Folders.DefaultDataFolder = root + QStringLiteral("/user");
        file->Folders.StartFolder = root + QStringLiteral("/start");
        // The settings folder begins as the user folder. The start folder is only a second place
        // to look for a file, and the folder tests check that the settings folder is the user
        // folder after a move.
        file->Folders.SettingsFolder = file->Folders.DefaultDataFolder;
        QObject::connect(&file->Loader, &TSettingsLoader::notice, [this](const QString& t) { messages.append(t); });
        model.LocalUserID = QStringLiteral("5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D");
        model.DataFolder = root;
    }
    QString userIni() const { return file->Folders.DefaultDataFolder + QStringLiteral("/Korvi.ini"); }
    QString startIni() const { return file->Folders.StartFolder + QStringLiteral("/Korvi.ini"); }
};

// Googletest builds a new fixture object for each test, so no file or secret passes from one test
// to another. Within one test, every call of make without a folder name gives the same root, and
// so the same Korvi.ini.
class SettingsFileTest : public ProcessStateTest {
protected:
    void SetUp() override {
        FillUiTextTable();
        InitFormatSettings();
        SetCurrentLanguage(2);
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a folder
        // that could not be made.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        QDir(dir.path()).mkpath(QStringLiteral("start"));
    }
    // Prepares folders but writes no settings file, so a load right after make is a first start
    // unless an earlier installation left a file in the same root. With a folder name the
    // installation gets a root of its own, apart from the shared secret store.
    std::unique_ptr<Installation> make(const QString& sub = QString()) {
        const QString root = sub.isEmpty() ? dir.path() : dir.path() + QLatin1Char('/') + sub;
        QDir().mkpath(root + QStringLiteral("/user"));
        QDir().mkpath(root + QStringLiteral("/start"));
        return std::make_unique<Installation>(root, secrets);
    }
    // The lines a fresh installation writes, with the service stamps already reset once.
    QStringList defaultLines() {
        auto a = make(QStringLiteral("defaults"));
        a->model.ResetStampsPending = false;
        return a->file->BuildLines();
    }
    // Writes a settings file of the default lines with some lines replaced, and loads it.
    std::unique_ptr<Installation> loadWith(const std::vector<std::pair<int, QString>>& replaced) {
        // The lines are built with the language and decimal separator in force now, so a test must
        // set both before it calls this.
        QStringList lines = defaultLines();
        for (const auto& [n, text] : replaced) lines[n - 1] = text;
        auto inst = make();
        // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in a
        // function that returns void.
        EXPECT_TRUE(WriteTextFileLines(inst->userIni(), lines));
        EXPECT_TRUE(inst->file->LoadIniFile());
        return inst;
    }

    QTemporaryDir dir;
    // Shared by reference with every installation of the test. Its entries and its count of reads
    // add up over loops, so a test that counts them clears the entries or takes the count
    // beforehand.
    MemorySecretStore secrets;
};

// A populated installation: what a user's settings look like after some use.
void Populate(Installation& a) {
    TSettingsModel& m = a.model;
    SetCurrentLanguage(3);
    a.state.Units.System = 2;
    m.SESalinity = 35.1;
    m.SETemp = 26.5;
    // Row 104 is the second own salt, as the own rows begin at kFirstOwnSaltRow, here 103. The
    // choice survives a load only because MySaltCount below is 2: with two own salts a row such as
    // 106 falls back to 48.
    a.state.CurrentSaltNr = 104;
    m.MyStdKh = 8.2;
    m.MinKh = 7;
    m.MaxKh = 11.5;
    m.SECaPerDay = 12.25;
    m.SEAlkPerDay = 1.2;
    m.SECanSizeCa = 5000;
    a.state.CurrentCamRecipeNr = 0;
    m.OwnRecipe.TraceText[1] = QStringLiteral("Iodine\r\nKI");
    m.OwnRecipe.Prod_Txt_SepTrace = QStringLiteral("Fluor");
    m.TimerNames[2] = QStringLiteral("Calcium");
    m.EProxyServer = QStringLiteral("proxy.example.invalid");
    m.EProxyUsername = QStringLiteral("proxyuser");
    m.ENimboUsername = QStringLiteral("reefer@example.invalid");
    // Passwords go in through the file object and end up in the secret store. The tests look for
    // these two texts in the saved bytes and must not find them.
    a.file->SetProxyPassword(QStringLiteral("pr0xy pass"));
    a.file->SetNimboPassword(QStringLiteral("n1mbo-secret"));
    m.MySaltCount = 2;
    m.MySalts[0].name = QStringLiteral("Meine Salzmischung");
    m.MySalts[0].SalFact = 0.0293;
    m.MySalts[1].name = QStringLiteral("Second");
    m.ParamDefaults[44] = 0.05;
    m.ParamDefaultFlags[41] = true;
    m.NimboStamps[0][1] = EncodeDateTime(2024, 3, 5, 6, 7, 8);
    m.StoredVersionText = QStringLiteral("1.0.0.0");
    m.OwnVersionText = QStringLiteral("1.0.0.0");
    m.OwnVersionInt64 = 1000000;
    m.LastTankID = QStringLiteral("LAST-TANK");
    // All slots get dates, also those without a name. The three dates differ from each other, so a
    // field written to or read from the neighbour's lines would show.
    for (int t = 0; t < MaxTanks; ++t) {
        TTAnkRec& k = a.state.TankList[t];
        k.established = EncodeDateTime(2020, 1, 2, 3, 4, 5);
        k.lastChanged = EncodeDateTime(2023, 6, 7, 8, 9, 10);
        k.created = EncodeDateTime(2021, 2, 3, 4, 5, 6);
    }
    TTAnkRec& t0 = a.state.TankList[0];
    t0.name = QStringLiteral("Riff");
    t0.Vol = 450;
    t0.WWvol = 45.5;
    t0.salTarget = 35.1;
    t0.SalMin = 34.5;
    t0.SalMax = 35.5;
    t0.CaTarget = 440;
    t0.CaMin = 400;
    t0.CaMax = 480;
    t0.note = QStringLiteral("two\r\nlines");
    TTAnkRec& t1 = a.state.TankList[1];
    t1.name = QStringLiteral("Becken K\u00fcche");
    t1.Vol = 120.5;
    t1.WWvol = 25;
    // A load builds the chooser from the slots that have a name. It is set to the same two names
    // here, so the model before saving can be compared with the one after loading.
    m.TankChooser = {t0.name, t1.name};
}

// ---- Round trips and exact texts ----

TEST_F(SettingsFileTest, WriteReadWriteIsByteIdenticalUnderBothSeparators) {
    // The members carry the 1-based number of the line they hold, while the checks below index
    // from 0: line107 is compared with lines[106]. Between the two cases only the fractions
    // change, the whole numbers and the date being independent of the separator.
    struct Case { QChar sep; const char* line23; const char* line107; const char* line108; const char* line109;
                  const char* line30; const char* line31; const char* line271; const char* line471; const char* line1223; };
    const Case cases[] = {
        {QLatin1Char('.'), "3", "8.2", "7", "11.5", "450 45.5 Riff", "120.5 25 Becken K\u00fcche", "35.1 34.5 35.5", "440 400 480",
         "05/03/2024 06:07:08"},
        {QLatin1Char(','), "3", "8,2", "7", "11,5", "450 45,5 Riff", "120,5 25 Becken K\u00fcche", "35,1 34,5 35,5", "440 400 480",
         "05/03/2024 06:07:08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.sep).toStdString());
        // The separator must hold from the first line built to the last load of the case, since
        // both writing and reading use it. The scope ends with the loop body, before the next case
        // sets its own.
        DecimalSeparatorScope scope(c.sep);
        const QString sub = c.sep == QLatin1Char('.') ? QStringLiteral("dot") : QStringLiteral("comma");
        auto a = make(sub + QStringLiteral("a"));
        // An empty file is still a file: the load returns true and goes through the normal path.
        // With no file at all it would return false and count as a first start.
        WriteTextFileLines(a->userIni(), {});
        ASSERT_TRUE(a->file->LoadIniFile()); // an empty file: prepared slots, stamps reset
        Populate(*a);
        ASSERT_TRUE(a->file->SaveIniFile());
        const QByteArray first = ReadBytes(a->userIni());
        QStringList lines;
        ASSERT_TRUE(ReadTextFileLines(a->userIni(), lines));
        // Fatal, because the lines below are indexed directly and a short list would be read past
        // its end.
        ASSERT_EQ(lines.size(), kSettingsLineCount);
        EXPECT_EQ(lines[22], QString::fromUtf8(c.line23));
        EXPECT_EQ(lines[106], QString::fromUtf8(c.line107));
        EXPECT_EQ(lines[107], QString::fromUtf8(c.line108));
        EXPECT_EQ(lines[108], QString::fromUtf8(c.line109));
        EXPECT_EQ(lines[29], QString::fromUtf8(c.line30));
        EXPECT_EQ(lines[30], QString::fromUtf8(c.line31));
        EXPECT_EQ(lines[32], QStringLiteral("0 0 ")); // an empty slot
        EXPECT_EQ(lines[270], QString::fromUtf8(c.line271));
        EXPECT_EQ(lines[470], QString::fromUtf8(c.line471));
        // Populate leaves this stamp alone, so it still holds the value the load of the empty file
        // reset it to.
        EXPECT_EQ(lines[1221], QStringLiteral("01/01/2000 12:00:00"));
        EXPECT_EQ(lines[1222], QString::fromUtf8(c.line1223));
        EXPECT_EQ(lines[235], QStringLiteral("Iodine<@CR@>KI"));
        EXPECT_EQ(lines[1472], QStringLiteral("FALSE"));
        EXPECT_FALSE(first.contains("n1mbo-secret"));
        EXPECT_FALSE(first.contains("pr0xy pass"));

        auto b = make(sub + QStringLiteral("b"));
        QFile::copy(a->userIni(), b->userIni());
        // Language 1, and unit system 1 checked on the next line, differ from the 3 and 2 in the
        // file. Without that difference the checks after the load would pass even if neither line
        // were read.
        SetCurrentLanguage(1);
        ASSERT_EQ(b->state.Units.System, 1);
        b->model.OwnVersionText = a->model.OwnVersionText; // the running program's version
        ASSERT_TRUE(b->file->LoadIniFile());
        EXPECT_TRUE(b->messages.isEmpty()) << b->messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Language, 3);
        EXPECT_EQ(b->state.Units.System, 2);
        EXPECT_EQ(b->state.TankList[1].name, QStringLiteral("Becken K\u00fcche"));
        // The identifier was made when the first installation loaded its empty file. An empty
        // identifier line gets a new one at each load, so equality shows that it was written and
        // read.
        EXPECT_EQ(b->state.TankList[0].TankID, a->state.TankList[0].TankID);
        EXPECT_EQ(b->state.TankList[0].note, QStringLiteral("two\r\nlines"));
        EXPECT_EQ(b->model.TankChooser, a->model.TankChooser);
        EXPECT_EQ(b->model.CurrentSaltNr, 104); // an own salt stays chosen
        EXPECT_EQ(SaltRow(104, b->model.OwnSalts()).name, QStringLiteral("Second"));
        EXPECT_EQ(SaltRowName(kFirstOwnSaltRow, b->model.OwnSalts()), QStringLiteral("Meine Salzmischung"));
        EXPECT_EQ(b->model.OwnRecipe.TraceText[1], QStringLiteral("Iodine\r\nKI"));
        EXPECT_EQ(b->model.OwnRecipe.Prod_Txt_SepTrace, QStringLiteral("Fluor"));
        // The file holds neither password, so both come from the secret store the two
        // installations share.
        EXPECT_EQ(b->file->NimboPassword(), QStringLiteral("n1mbo-secret"));
        EXPECT_EQ(b->file->ProxyPassword(), QStringLiteral("pr0xy pass"));
        ASSERT_TRUE(b->file->SaveIniFile());
        QStringList again;
        ASSERT_TRUE(ReadTextFileLines(b->userIni(), again));
        // Compares line by line first, so that a failure names the line. The comparison of the
        // bytes after it also covers the line ends and anything behind the last line.
        for (int n = 0; n < kSettingsLineCount; ++n) EXPECT_EQ(again[n], lines[n]) << "line " << n + 1;
        EXPECT_EQ(ReadBytes(b->userIni()), first);
    }
}

// A user's file of two tanks (a name with an umlaut, a note over two lines) reads and writes
// back byte for byte.
TEST_F(SettingsFileTest, TwoTankFileWritesBackByteIdentical) {
    // The expected file is fixed on disk with decimal points, so the separator must not depend on
    // the machine that runs the test.
    DecimalSeparatorScope point(QLatin1Char('.'));
    // Line 1478 names the boot its difference to the service's clock was learned in: this one.
    SetBootClockSource([] { return qint64{5000}; }, [] { return QByteArrayLiteral("00000001-5b1c-4a57-9c2e-7f3d0a1b2c3d"); });
    ResetServiceClock();
    // A failed ASSERT leaves the test at once, and only a destructor still runs then. Without it
    // the fixed boot time and identifier would remain set for the tests that follow. It is
    // declared before the installation, so it runs after that one is gone.
    struct Restore {
        ~Restore() {
            SetBootClockSource({}, {});
            ResetServiceClock();
        }
    } restore;
    auto a = make();
    a->model.OwnVersionText = QStringLiteral("1.0.0.0"); // the running program's version, line 1188
    // Splitting at the line feed leaves the carriage return at the end of each piece. The file
    // ends with a line feed, so there is one more, empty piece after the last line, hence the + 1
    // below.
    QList<QByteArray> lines = ReadBytes(QStringLiteral(ORLO_SOURCE_DIR "/tests/storage/data/two_tanks.ini")).split('\n');
    ASSERT_EQ(lines.size(), kSettingsLineCount + 1);
    lines[160] = a->model.DataFolder.toUtf8() + '\r'; // a data folder is only taken when it exists
    const QByteArray original = lines.join('\n');
    QFile out(a->userIni());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(original);
    out.close();
    ASSERT_TRUE(a->file->LoadIniFile());
    EXPECT_TRUE(a->messages.isEmpty()) << a->messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(a->model.TankChooser, QStringList({QStringLiteral("Reef"), QStringLiteral("Becken K\u00fcche")}));
    EXPECT_EQ(a->state.TankList[1].note, QStringLiteral("two\r\nlines"));
    EXPECT_EQ(a->state.TankList[1].rezTraceTyp1, QStringLiteral("Jod \u00fc"));
    EXPECT_DOUBLE_EQ(a->state.TankList[0].salTarget, 35.2);
    EXPECT_DOUBLE_EQ(a->state.TankList[1].lastChanged, EncodeDateTime(2026, 12, 15, 21, 18, 10));
    ASSERT_TRUE(a->file->SaveIniFile());
    const QByteArray written = ReadBytes(a->userIni());
    const QList<QByteArray> want = original.split('\n'), got = written.split('\n');
    // Runs over the shorter of the two so that a missing line cannot lead past the end. A
    // difference in length is caught by the comparison of the whole that follows.
    for (qsizetype n = 0; n < std::min(want.size(), got.size()); ++n) EXPECT_EQ(got[n], want[n]) << "line " << n + 1;
    EXPECT_EQ(written, original);
}

// Covers three old traits at once: one byte per umlaut, decimal commas and an early end. In the
// byte literal the string is closed after the umlaut's escape, because a hexadecimal escape takes
// in every hex digit that follows and would swallow the c of the next letters.
TEST_F(SettingsFileTest, OldGermanFileLoadsWithoutReport) {
    // As a German Windows machine wrote an early version: cp1252, CR LF, decimal commas, 31 lines.
    QByteArray bytes =
        "35,1\r\n24,5\r\n1,0235\r\n1,0240\r\n1,0220\r\n35\r\n34,6\r\n25,5\r\n0\r\n0\r\n0\r\n1\r\n0\r\n12\r\n0\r\n"
        "1350\r\n0\r\n425\r\n0\r\n3\r\n53,2\r\n52,9\r\n1\r\n35\r\n1,0264\r\n5,32\r\n1300\r\n430\r\n25,5\r\n"
        "300 30 Becken K\xfc" "che\r\n0 0 \r\n";
    auto a = make();
    QFile f(a->userIni());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written as raw bytes and not through WriteTextFileLines, so that the encoding, commas and
    // line ends reach the reader exactly as given.
    f.write(bytes);
    f.close();
    ASSERT_TRUE(a->file->LoadIniFile());
    EXPECT_TRUE(a->messages.isEmpty());
    const TSettingsModel& m = a->model;
    EXPECT_DOUBLE_EQ(m.SESalinity, 35.1);
    EXPECT_DOUBLE_EQ(m.SETemp, 24.5);
    EXPECT_DOUBLE_EQ(m.SETempF, Celsius2Fahrenheit(24.5));
    EXPECT_DOUBLE_EQ(m.SaltTargetDensity, 1.024);
    EXPECT_EQ(m.RGInputFormatSalinity, 1);
    EXPECT_EQ(m.CurrentSaltNr, 12);
    EXPECT_DOUBLE_EQ(m.SEActualMG, 1350);
    EXPECT_EQ(Language, 1);
    EXPECT_DOUBLE_EQ(m.MyStdCond, 53.2); // 5,32 below 10: ten times
    EXPECT_DOUBLE_EQ(m.MyStdTempF, Celsius2Fahrenheit(25.5));
    EXPECT_EQ(a->state.TankList[0].name, QStringLiteral("Becken K\u00fcche"));
    EXPECT_DOUBLE_EQ(a->state.TankList[0].Vol, 300);
    EXPECT_EQ(m.TankChooser, QStringList{QStringLiteral("Becken K\u00fcche")});
    // Missing lines keep their start values; no line 1473: the stamps start again.
    EXPECT_EQ(m.CurrentCamRecipeNr, 3);
    EXPECT_EQ(m.TimerSeconds[0], 3);
    EXPECT_EQ(m.CalRepeatDays, 50);
    // An element far from the first one, to show that the reset reaches the whole table and not
    // just its beginning.
    EXPECT_EQ(m.NimboStamps[4][49], EncodeDateTime(2000, 1, 1, 12, 0, 0));
    EXPECT_FALSE(m.ResetStampsPending);
}

// ---- The reading rules, one line at a time ----

TEST_F(SettingsFileTest, LineReadingRules) {
    using Check = std::function<void(const Installation&)>;
    // Each case replaces the given lines of a default file, numbered from 1, and then looks at the
    // loaded installation. The checks take generic parameters, so one lambda form serves all of
    // them.
    struct Case { const char* what; std::vector<std::pair<int, QString>> lines; Check check; };
    const Case cases[] = {
        {"salinity below 1", {{1, "0.5"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SESalinity, 34.8); }},
        {"temperature below 2", {{2, "1.9"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SETemp, 25.0); EXPECT_DOUBLE_EQ(a.model.SETempF, 77.0); }},
        {"density below 1.001", {{3, "1.0009"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SEDensity, 1.02319); }},
        {"relative density", {{147, "1"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SERelDensity, 1.02617); }},
        {"conductivity below 2", {{1105, "1.5"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SECond, 52.8); }},
        {"lenient real", {{16, "1.234,5"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SEActualMG, 1234.5); }},
        {"default of line 4", {{4, ""}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SaltTargetDensity, 1.02319); }},
        {"standard conductivity x10", {{26, "5.28"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.MyStdCond, 52.8); }},
        {"standard conductivity 10", {{26, "10"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.MyStdCond, 10); }},
        {"salt below 0", {{14, "-1"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentSaltNr, 48); }},
        {"salt beyond the table", {{14, "300"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentSaltNr, 48); }},
        {"own salt chosen", {{14, "104"}, {701, "2"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentSaltNr, 104); }},
        {"own salt not kept", {{14, "106"}, {701, "2"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentSaltNr, 48); }},
        {"recipe 141", {{226, "141"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentCamRecipeNr, 116); }},
        {"recipe -1", {{226, "-1"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentCamRecipeNr, 116); }},
        {"recipe unreadable", {{226, "x"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentCamRecipeNr, 116); EXPECT_TRUE(a.messages.isEmpty()); }},
        {"recipe 0", {{226, "0"}}, [](auto& a) { EXPECT_EQ(a.model.CurrentCamRecipeNr, 0); }},
        {"own salt count", {{701, "-3"}}, [](auto& a) { EXPECT_EQ(a.model.MySaltCount, 0); }},
        {"purity 0", {{1176, "0"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.OwnRecipe.Ca_Purity_LiqSol, 100); }},
        {"purity 99.5", {{1177, "99.5"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.OwnRecipe.Alk_Purity_LiqSol, 99.5); }},
        {"alkalinity minimum", {{108, "7"}}, [](auto& a) {
             // One value on the line fills three units: 7 dKH is 7 / 2.809 = 2.492 meq/l and 7 *
             // 17.85 = 124.95 ppm. The middle one is compared loosely because the expectation is
             // rounded to 2.49.
             EXPECT_DOUBLE_EQ(a.model.MinKh, 7);
             EXPECT_NEAR(a.model.MinAlk, 2.49, 0.005);
             EXPECT_DOUBLE_EQ(a.model.MinAlkPPM, 124.95);
         }},
        // 1.2 dKH is 1.2 / 2.809 = 0.4272 meq/l and 1.2 * 17.85 = 21.42 ppm; the dKH editor, which
        // the line is written from, takes the value back as the meq/l editor's handler gives it.
        {"alkalinity per day in meq/l", {{124, "1"}, {195, "1.2"}}, [](auto& a) {
             EXPECT_NEAR(a.model.SEAlkPerDayMeq, 0.4272, 0.0001);
             EXPECT_DOUBLE_EQ(a.model.SEAlkPerDay, 1.2);
             EXPECT_DOUBLE_EQ(a.model.SEAlkPerDayPPM, 0);
         }},
        {"alkalinity per day in ppm", {{124, "2"}, {195, "1.2"}}, [](auto& a) {
             EXPECT_NEAR(a.model.SEAlkPerDayPPM, 21.42, 0.01);
             EXPECT_DOUBLE_EQ(a.model.SEAlkPerDay, 1.2);
             EXPECT_DOUBLE_EQ(a.model.SEAlkPerDayMeq, 0);
         }},
        {"salting lines with decimal commas", {{4, "1,0245"}, {5, "1,0238"}, {6, "35,6"}, {7, "34,6"}, {8, "25,5"}}, [](auto& a) {
             // Exact comparison is right for values taken straight from the text, as 1,0245 has to
             // give the same double as the literal 1.0245. The Fahrenheit value below is
             // calculated, so it gets a tolerance.
             EXPECT_EQ(a.model.SaltTargetDensity, 1.0245);
             EXPECT_EQ(a.model.SaltActualDensity, 1.0238);
             EXPECT_EQ(a.model.SaltTargetPsu, 35.6);
             EXPECT_EQ(a.model.SaltActualPsu, 34.6);
             EXPECT_EQ(a.model.SESWTemp, 25.5);
             EXPECT_DOUBLE_EQ(a.model.SESWTempF, 77.9); // 25.5 * 9 / 5 + 32
         }},
        {"an empty real line holds no value", {{16, ""}, {18, "  "}}, [](auto& a) {
             EXPECT_EQ(a.model.SEActualMG, 1280);
             EXPECT_EQ(a.model.SEActualCa, 415);
         }},
        {"trace text with breaks", {{236, "Iod<@CR@>KI"}}, [](auto& a) { EXPECT_EQ(a.model.OwnRecipe.TraceText[1], QStringLiteral("Iod\r\nKI")); }},
        {"fourth trace text", {{1184, "a<@CR@>b"}}, [](auto& a) { EXPECT_EQ(a.model.OwnRecipe.TraceText[4], QStringLiteral("a\r\nb")); }},
        {"boolean with blanks", {{129, " TRUE "}}, [](auto& a) { EXPECT_TRUE(a.model.CBCa); }},
        {"boolean in lower case", {{1213, "true"}}, [](auto& a) { EXPECT_FALSE(a.model.CaX_MeasureByCa); }},
        {"chart window True", {{748, "True"}}, [](auto& a) { EXPECT_FALSE(a.model.ChartMaximised); }},
        {"language out of range", {{23, "9"}}, [](auto&) { EXPECT_EQ(Language, 2); }},
        {"language 5", {{23, "5"}}, [](auto&) { EXPECT_EQ(Language, 5); }},
        {"unit system 3", {{122, "3"}}, [](auto& a) { EXPECT_TRUE(a.model.RB_SI_Units); EXPECT_EQ(a.state.Units.System, 1); }},
        {"tank index beyond the slots", {{80, "77"}}, [](auto& a) { EXPECT_EQ(a.model.SelectedTankAtStart, -1); }},
        {"tank index", {{80, "1"}}, [](auto& a) { EXPECT_EQ(a.model.SelectedTankAtStart, 1); }},
        {"reduction recipe beyond the list", {{1190, "17"}}, [](auto& a) { EXPECT_EQ(a.model.CBNoPOX, 0); }},
        {"nitrate salt without selection", {{258, "-1"}}, [](auto& a) { EXPECT_EQ(a.model.ComboRaiseNO3, 0); }},
        {"empty last tank", {{752, ""}}, [](auto& a) { EXPECT_EQ(a.model.LastTankID, QStringLiteral("BEFORE")); }},
        {"kalkwasser gallons", {{1214, "10"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.SEKalkMixVolGal, 3); }},
        {"rounded salting Ca", {{177, "420.5"}}, [](auto& a) { EXPECT_DOUBLE_EQ(a.model.ESaltActualCa, 420); }},
        {"container size into every slot", {{206, "4000"}, {1006, ""}, {1055, ""}}, [](auto& a) {
             EXPECT_EQ(a.model.SECanSizeCa, 4000);
             EXPECT_EQ(a.state.TankList[0].ContainerSizeC, 4000);
             EXPECT_EQ(a.state.TankList[49].ContainerSizeC, 4000);
         }},
        {"name line", {{31, "120 25 My Reef"}, {30, "0 0 "}, {32, "0 0 "}}, [](auto& a) {
             // The first two pieces are the volumes and all that remains is the name, so blanks
             // within the name are kept. The neighbouring slots are set nameless so that the
             // chooser can be expected to hold this one name.
             EXPECT_DOUBLE_EQ(a.state.TankList[1].Vol, 120);
             EXPECT_DOUBLE_EQ(a.state.TankList[1].WWvol, 25);
             EXPECT_EQ(a.state.TankList[1].name, QStringLiteral("My Reef"));
             EXPECT_EQ(a.model.TankChooser, QStringList{QStringLiteral("My Reef")});
         }},
        {"name line without blank", {{30, "Nano"}}, [](auto& a) {
             // Pieces are cut off at blanks and the last field takes the rest. With no blank there
             // is nothing to cut, so the whole text is the name and both volumes are 0.
             EXPECT_EQ(a.state.TankList[0].name, QStringLiteral("Nano"));
             EXPECT_DOUBLE_EQ(a.state.TankList[0].Vol, 0);
         }},
        {"three integers", {{471, "440 400 480"}}, [](auto& a) {
             EXPECT_EQ(a.state.TankList[0].CaTarget, 440);
             EXPECT_EQ(a.state.TankList[0].CaMin, 400);
             EXPECT_EQ(a.state.TankList[0].CaMax, 480);
         }},
        {"two integers: the rest is the third", {{471, "440 400"}}, [](auto& a) {
             // 440 is cut off at the only blank. No blank is left for the second piece, so the
             // minimum stays 0 and the remaining 400 becomes the maximum.
             EXPECT_EQ(a.state.TankList[0].CaTarget, 440);
             EXPECT_EQ(a.state.TankList[0].CaMin, 0);
             EXPECT_EQ(a.state.TankList[0].CaMax, 400);
         }},
        {"one real: the third", {{271, "34,5"}}, [](auto& a) {
             // The same rule with reals: no blank, so 34,5 is the rest and goes to the third
             // field, and the target stays 0.
             EXPECT_DOUBLE_EQ(a.state.TankList[0].SalMax, 34.5);
             EXPECT_DOUBLE_EQ(a.state.TankList[0].salTarget, 0);
         }},
        {"identifier in braces", {{756, "{ABC-1}"}}, [](auto& a) { EXPECT_EQ(a.state.TankList[0].TankID, QStringLiteral("ABC-1")); }},
        {"empty tank identifier", {{756, ""}}, [](auto& a) { EXPECT_GE(a.state.TankList[0].TankID.size(), 57); }},
        {"empty service identifier", {{806, ""}}, [](auto& a) { EXPECT_TRUE(a.state.TankList[0].salzid.isEmpty()); }},
        {"empty user identifier", {{856, ""}}, [](auto& a) { EXPECT_EQ(a.state.TankList[0].UserID, a.model.LocalUserID); }},
        {"stamp of a date alone", {{1222, "01/01/2000"}}, [](auto& a) { EXPECT_EQ(a.model.NimboStamps[0][0], EncodeDateTime(2000, 1, 1)); }},
        {"stamps reset when pending", {{1222, "05/03/2024 06:07:08"}, {1473, "TRUE"}}, [](auto& a) {
             EXPECT_EQ(a.model.NimboStamps[0][0], EncodeDateTime(2000, 1, 1, 12, 0, 0));
             EXPECT_FALSE(a.model.ResetStampsPending);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The default lines carry the current language, and the case with language 5 leaves 5
        // behind. The case with the refused 9 also needs 2 in force to show that it is kept.
        SetCurrentLanguage(2);
        // All cases share one root. Removing the file makes sure that a case cannot load what the
        // one before it wrote.
        QFile::remove(dir.path() + QStringLiteral("/user/Korvi.ini"));
        std::vector<std::pair<int, QString>> lines = c.lines;
        if (std::none_of(lines.begin(), lines.end(), [](auto& p) { return p.first == 1473; })) lines.push_back({1473, "FALSE"});
        // loadWith cannot be used here because it loads at once, and the model needs its marks
        // before that.
        QStringList text = defaultLines();
        for (const auto& [n, t] : lines) text[n - 1] = t;
        auto inst = make();
        inst->model.LastTankID = QStringLiteral("BEFORE");
        inst->model.SEActualMG = 1280; // the pages' values before reading
        inst->model.SEActualCa = 415;
        ASSERT_TRUE(WriteTextFileLines(inst->userIni(), text));
        ASSERT_TRUE(inst->file->LoadIniFile());
        c.check(*inst);
    }
}

// ---- Lengths, errors and the report ----

TEST_F(SettingsFileTest, FileLengths) {
    struct Case { const char* what; int count; };
    const Case cases[] = {{"empty", 0}, {"short", 1000}, {"longer", 1480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines = defaultLines();
        lines[15] = QStringLiteral("777");
        while (lines.size() < c.count) lines.append(QStringLiteral("garbage"));
        lines = lines.mid(0, c.count);
        auto a = make();
        a->model.ResetStampsPending = true;
        // 1 is neither of the two results expected below, so both the 0 and the reset date show
        // that the load has set the stamp.
        a->model.NimboTankStamp = 1;
        ASSERT_TRUE(WriteTextFileLines(a->userIni(), lines));
        EXPECT_TRUE(a->file->LoadIniFile());
        EXPECT_TRUE(a->messages.isEmpty());
        EXPECT_FALSE(a->model.SettingsReadErrors);
        EXPECT_FALSE(a->state.IsFirstStart);
        EXPECT_DOUBLE_EQ(a->model.SEActualMG, c.count > 16 ? 777 : 0);
        // Without line 1473 the stamps start again; a full file holds FALSE.
        EXPECT_EQ(a->model.NimboTankStamp, c.count >= 1473 ? 0 : EncodeDateTime(2000, 1, 1, 12, 0, 0));
    }
}

// Every tank slot takes the pages' values once per reading: right after line 270, or at the end
// of a file that ends before it, with the values of the lines read and the start values of those
// it lacks; the blocks after line 270 then give each slot its own.
TEST_F(SettingsFileTest, EveryTankTakesThePagesValuesOnceWhereverTheFileEnds) {
    for (int count : {0, 29, 124, 269, 270, 271, 1000}) {
        SCOPED_TRACE(count);
        QStringList lines = defaultLines();
        lines[268] = QStringLiteral("380");          // line 269, MinK
        lines[270] = QStringLiteral("35,1 34,5 35,5"); // line 271, slot 0's salinity targets
        lines = lines.mid(0, count);
        auto a = make();
        a->model.MinK = 7;
        // A slot that is not signalled keeps -1, while one that is signalled twice raises the
        // count above MaxTanks. Together the two checks prove once for each slot.
        std::vector<double> copied(MaxTanks, -1);
        int copies = 0;
        QObject::connect(&a->file->Loader, &TSettingsLoader::tankSlotDue, [&](int slot) {
            ++copies;
            copied[slot] = a->model.MinK;
            a->state.TankList[slot].salTarget = 33; // as the targets page gives it
        });
        ASSERT_TRUE(WriteTextFileLines(a->userIni(), lines));
        ASSERT_TRUE(a->file->LoadIniFile());
        EXPECT_EQ(copies, MaxTanks);
        EXPECT_EQ(copied, std::vector<double>(MaxTanks, count >= 269 ? 380 : 7));
        EXPECT_EQ(a->state.TankList[0].salTarget, count >= 271 ? 35.1 : 33);
        EXPECT_EQ(a->state.TankList[1].salTarget, count >= 272 ? 0 : 33);
        // Filling the slots and reading their lines does not count as a change by the user.
        EXPECT_FALSE(a->state.TankList[0].HasChanged);
    }
}

// A real that is not a number is written as no number at all (an empty text), and a line or a
// piece of a line without a number keeps the value its store had before reading: the start value
// (lines 4 to 7 take their default, as for any empty text). Finite values, however large, are
// written in full and read back; the largest real is written as the largest 15-digit value
// within the range (1.79769313486231e308), not as one that rounds beyond it and reads as 0.
TEST_F(SettingsFileTest, RealsThatAreNoNumbersAreWrittenAsNoValue) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    auto a = make(QStringLiteral("a"));
    // Each value below is placed on a line of its own, so that the empty text, the kept value and
    // the default can be told apart after the second load.
    TSettingsModel& m = a->model;
    m.SaltTargetPsu = nan;      // line 6: default 34.8
    m.SaltActualDensity = inf;  // line 5: default 1.02319
    m.EntryPsu = inf;           // line 86: start value 34.8
    m.EntryDensity = -inf;      // line 85: start value 1.023
    m.MyStdMg = nan;            // line 27: start value 0
    m.SEActualMG = 1e308;       // line 16
    // The largest double, 1.7976931348623157e308, would round up to 1.79769313486232e308 at 15
    // digits, which is beyond the range. So the digits are cut down to end in 231.
    m.SEActualCa = std::numeric_limits<double>::max(); // line 18
    m.MinSal = -1e-300;         // line 88: 300 zeros after the point, then the digit
    TTAnkRec& k = a->state.TankList[0];
    // Only the first volume is without a number. The pieces after it must still land in their own
    // fields.
    k.Vol = nan, k.WWvol = 20, k.name = QStringLiteral("Riff");
    k.salTarget = nan, k.SalMin = 34, k.SalMax = inf;
    const QStringList lines = a->file->BuildLines();
    for (int n : {5, 6, 27, 85, 86}) EXPECT_EQ(lines[n - 1], QString()) << "line " << n;
    // 1e308 is a 1 with 308 zeros: no exponent is written. In the same way the 15 digits of the
    // next value are followed by 294 zeros, 309 digits in all.
    EXPECT_EQ(lines[15], QStringLiteral("1") + QString(308, QLatin1Char('0')));
    EXPECT_EQ(lines[17], QStringLiteral("179769313486231") + QString(294, QLatin1Char('0')));
    // The piece without a number is empty but its blank stays. Without the leading blank the 20
    // would be read as the first volume.
    EXPECT_EQ(lines[29], QStringLiteral(" 20 Riff"));
    EXPECT_EQ(lines[270], QStringLiteral(" 34 "));
    // Searches the entire file regardless of case, so a default text that contained one of these
    // letter groups, as the word info does, would also fail here.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String("nan"), Qt::CaseInsensitive)) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("inf"), Qt::CaseInsensitive)) << line.toStdString();
    }

    auto b = make(QStringLiteral("b"));
    b->state.TankList[0].Vol = 300; // as prepared before reading
    b->state.TankList[0].salTarget = 35.5;
    b->state.TankList[0].SalMax = 36;
    // Up to the tank record lines, whose fields would overwrite the slot's.
    ASSERT_TRUE(WriteTextFileLines(b->userIni(), lines.mid(0, 1005)));
    ASSERT_TRUE(b->file->LoadIniFile());
    EXPECT_FALSE(b->model.SettingsReadErrors);
    const TSettingsModel& r = b->model;
    EXPECT_EQ(r.SaltTargetPsu, 34.8);
    EXPECT_EQ(r.SaltActualDensity, 1.02319);
    EXPECT_EQ(r.EntryPsu, 34.8);
    EXPECT_EQ(r.EntryDensity, 1.023);
    EXPECT_EQ(r.MyStdMg, 0);
    EXPECT_EQ(r.SEActualMG, 1e308);
    // What comes back is the 15-digit value, a little below the real that was stored, and not the
    // largest double itself.
    EXPECT_EQ(r.SEActualCa, 1.79769313486231e308);
    EXPECT_EQ(r.MinSal, -1e-300);
    const TTAnkRec& t = b->state.TankList[0];
    EXPECT_EQ(t.Vol, 300);
    EXPECT_EQ(t.WWvol, 20);
    EXPECT_EQ(t.name, QStringLiteral("Riff"));
    EXPECT_EQ(t.salTarget, 35.5);
    EXPECT_EQ(t.SalMin, 34);
    EXPECT_EQ(t.SalMax, 36);
}

TEST_F(SettingsFileTest, ErrorReportListsTheLinesAndKeepsTheFile) {
    auto a = loadWith({{14, "abc"}, {16, "1300"}, {471, "440 x 480"}, {1222, "32/01/2000"}, {1473, "FALSE"}});
    // All bad lines are gathered into a single notice that is given once, not one notice for each.
    ASSERT_EQ(a->messages.size(), 1);
    const QString report = a->messages[0];
    EXPECT_TRUE(report.startsWith(QStringLiteral(
        "There have been errors interpreting the Ini-File!\r\n\r\n"
        "Error in Line:14   value= [abc]\r\n"
        "Error in Line:471   value= [440 x 480]\r\n"
        "Error in Line:1222   value= [32/01/2000]\r\n")))
        << report.toStdString();
    EXPECT_TRUE(a->model.SettingsReadErrors);
    EXPECT_DOUBLE_EQ(a->model.SEActualMG, 1300); // later lines are still read
    EXPECT_EQ(a->model.CurrentSaltNr, 48);       // the line kept its value, then the bound
    EXPECT_EQ(a->state.TankList[0].CaTarget, 440); // set before the failure
    // The x in the middle ends the reading of this line, so the 480 behind it is not taken and the
    // field stays 0.
    EXPECT_EQ(a->state.TankList[0].CaMax, 0);
    // The damaged file is kept beside itself before anything is written over it.
    ASSERT_FALSE(a->model.PreservedFileName.isEmpty());
    // The report names the kept copy, so the user can find it.
    EXPECT_TRUE(report.contains(QFileInfo(a->model.PreservedFileName).fileName()));
    const QByteArray damaged = ReadBytes(a->userIni());
    // Loading has copied the file and left the damaged one in place. Only the save below replaces
    // that one, and the copy must stay the same through it.
    EXPECT_EQ(ReadBytes(a->model.PreservedFileName), damaged);
    EXPECT_TRUE(a->file->SaveIniFile());
    EXPECT_NE(ReadBytes(a->userIni()), damaged);
    EXPECT_EQ(ReadBytes(a->model.PreservedFileName), damaged);
}

// A damaged settings file (8 KiB of zeros, a NUL, random bytes: what a crash can leave) is a file
// with a read error: the user is told which lines, the file is kept as it was, and every intact
// line keeps its value in the file written next.
TEST_F(SettingsFileTest, ADamagedFileIsToldAndKeptAndItsIntactLinesKeepTheirValues) {
    auto original = make(QStringLiteral("original"));
    Populate(*original);
    ASSERT_TRUE(original->file->SaveIniFile());
    const QByteArray intact = ReadBytes(original->userIni());
    // The pieces keep their carriage returns, so joining them again gives the original bytes.
    // After the last line feed there is an empty piece, which is why the size is greater than the
    // number of lines.
    QList<QByteArray> intactLines = intact.split('\n');
    ASSERT_GT(intactLines.size(), kSettingsLineCount);
    const QByteArray zeros(8192, '\0');
    // Works on a copy of the list, so every case starts from the intact lines and differs from
    // them in one line, numbered from 1.
    const auto withLine = [&](int n, const QByteArray& line) {
        QList<QByteArray> lines = intactLines;
        lines[n - 1] = line;
        return lines.join('\n');
    };
    QByteArray random;
    // Looks random but is the same in each run. The remainder plus 1 lies between 1 and 251, the
    // first byte being 13 + 1 = 14, so the only NUL is the one put at index 40.
    for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 7919 + 13) % 251 + 1);
    random[40] = '\0';
    const struct {
        const char* what;
        QByteArray bytes;
        int damagedLine; // 0: no line holds what it held
    } cases[] = {
        {"8 KiB of zeros inside line 100", withLine(100, zeros + intactLines[99]), 100},
        {"a NUL inside the first tank's line", withLine(30, intactLines[29].left(4) + '\0' + intactLines[29].mid(4)), 30},
        {"8 KiB of zeros after the last line", intact + zeros, kSettingsLineCount + 1},
        {"nothing but 8 KiB of zeros", zeros, 0},
        {"random bytes with an early NUL", random, 0},
    };
    // Populate switched to language 3; the folders and the report below are used with language 2
    // in force.
    SetCurrentLanguage(2);
    // The intact file read and written again, twice: lines made anew at each load (the
    // identifiers of empty tank slots) differ between the two and are not compared.
    const auto readBack = [&](const QString& name) {
        auto a = make(name);
        EXPECT_TRUE(WriteWholeFile(a->userIni(), intact));
        a->file->LoadIniFile();
        return a->file->BuildLines();
    };
    // A line that differs between two loads of the same bytes was made anew by the load. Comparing
    // the two lists finds such lines without a list of their numbers.
    const QStringList expected = readBack(QStringLiteral("expected")), again = readBack(QStringLiteral("again"));
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentLanguage(2);
        // A folder for each case keeps the preserved copies apart, so the name in the report can
        // only mean this case's file.
        auto a = make(QStringLiteral("run%1").arg(++run));
        ASSERT_TRUE(WriteWholeFile(a->userIni(), c.bytes));
        // True even for nothing but zeros: a damaged file counts as found, not as a first start,
        // or it would be replaced without a word.
        EXPECT_TRUE(a->file->LoadIniFile());
        ASSERT_EQ(a->messages.size(), 1);
        const QString report = a->messages[0];
        if (c.damagedLine > 0) {
            EXPECT_TRUE(report.contains(QStringLiteral("Error in Line:%1 ").arg(c.damagedLine))) << report.toStdString();
        }
        ASSERT_FALSE(a->model.PreservedFileName.isEmpty());
        EXPECT_TRUE(report.contains(QFileInfo(a->model.PreservedFileName).fileName()));
        EXPECT_EQ(ReadBytes(a->model.PreservedFileName), c.bytes);
        ASSERT_TRUE(a->file->SaveIniFile());
        // Saving rewrites the settings file but must leave the preserved copy as it was.
        EXPECT_EQ(ReadBytes(a->model.PreservedFileName), c.bytes);
        EXPECT_FALSE(ReadBytes(a->userIni()).contains('\0'));
        // Nothing of the original lines was in these bytes, so there is nothing to compare line by
        // line.
        if (c.damagedLine == 0) continue;
        // Every line but the damaged one as the intact file gives it.
        QStringList written;
        ASSERT_TRUE(ReadTextFileLines(a->userIni(), written));
        ASSERT_EQ(written.size(), expected.size());
        // Only real differences raise the counter, as it is the last condition tested. The first
        // five are printed; one is enough to fail the test, and the rest would only flood the
        // output.
        int differing = 0;
        for (qsizetype i = 0; i < written.size(); ++i)
            if (written[i] != expected[i] && expected[i] == again[i] && i + 1 != c.damagedLine && ++differing <= 5)
                ADD_FAILURE() << "line " << i + 1 << ": [" << written[i].toStdString() << "], intact [" << expected[i].toStdString() << "]";
    }
}

TEST_F(SettingsFileTest, TooManyOwnSaltsIsALineErrorAndStaysInTheList) {
    auto a = loadWith({{701, "7"}, {676, "Own A"}, {680, "Own E"}, {702, "3"}});
    ASSERT_EQ(a->messages.size(), 1);
    EXPECT_TRUE(a->messages[0].contains(QStringLiteral("Error in Line:702   value= [3]")));
    EXPECT_EQ(a->model.MySaltCount, 5);
    EXPECT_EQ(SaltListRowCount(a->model.OwnSalts()), kSaltTableSize);
    EXPECT_EQ(SaltRow(kFirstOwnSaltRow + 4, a->model.OwnSalts()).name, QStringLiteral("Own E"));
    EXPECT_TRUE(SaltRow(kFirstOwnSaltRow, a->model.OwnSalts()).MySalt);
    EXPECT_EQ(SaltRow(kFirstOwnSaltRow, a->model.OwnSalts()).DataSrc(), UiText(542));
}

TEST_F(SettingsFileTest, NoSaveAfterReset) {
    auto a = loadWith({});
    const QByteArray before = ReadBytes(a->userIni());
    // A changed value, so that a save that did take place would alter the bytes compared below.
    a->model.SESalinity = 33;
    a->model.NoSaveAfterReset = true;
    EXPECT_FALSE(a->file->SaveIniFile());
    EXPECT_EQ(ReadBytes(a->userIni()), before);
}

// ---- The order of the calls ----

struct CallLog {
    // One list for steps and signals alike, since their order relative to each other is what the
    // tests check.
    std::vector<std::string> calls;
    // Every step and signal of the loader records the name of its handler; the copy into a slot
    // records its two parts, local and online.
    void attach(TSettingsLoader& l, bool recordNimbo = true) {
        // The name is copied into the closure because step lives only as long as the loop. The
        // closures also hold the log's address, so it must not move or end while the loader is in
        // use.
        for (const TNamedStep& step : LoaderStepsByName(l))
            step.add([this, name = step.name.toStdString()] { calls.push_back(name); });
        // The buttons a first start hides: the measurement grid's, the calendar's, the tank panel's.
        QObject::connect(&l, &TSettingsLoader::firstStartButtonsHidden, [this] {
            // One signal stands for three entries, which keeps the expected list in terms of what
            // is hidden rather than how it is announced.
            for (const char* b : {"PaintWPButtons(false)", "PaintCalButtons(false)", "PaintAddTankButtons(false)"}) calls.push_back(b);
        });
        QObject::connect(&l, &TSettingsLoader::tankSlotDue, [this, recordNimbo](int t) {
            calls.push_back("Local" + std::to_string(t));
            // A test that wants to look at the state during the copy passes false and records this
            // second entry itself.
            if (recordNimbo) calls.push_back("Nimbo" + std::to_string(t));
        });
    }
};

TEST_F(SettingsFileTest, FirstStartWithoutAFile) {
    auto a = make();
    CallLog log;
    log.attach(a->file->Loader);
    EXPECT_FALSE(a->file->LoadIniFile());
    EXPECT_TRUE(a->state.IsFirstStart);
    EXPECT_EQ(a->model.CurrentCamRecipeNr, 116);
    EXPECT_EQ(a->model.CurrentSaltNr, 48);
    // No Local or Nimbo entry is expected: on a first start the slots are not filled from the
    // pages.
    const std::vector<std::string> expected = {
        "RGInputFormatSalinityClick", "CInputAlkalinityChange", "CBoxMyTanksChange", "CBMysaltsChange", "RGFreshwaterClick",
        "TargetSalDensChange", "SETanksActualSalDensChange", "CBCorrectionWP_ModeChange", "UpdateLanguage", "UpdateUnits",
        "PaintWPButtons(false)", "PaintCalButtons(false)", "PaintAddTankButtons(false)", "Switch2PageControls",
        "ShowFirstStartPage", "CBDisclamerOKClick"};
    EXPECT_EQ(log.calls, expected);
    // Loading alone creates no file; that is left to the first save.
    EXPECT_FALSE(QFileInfo::exists(a->userIni()));
}

TEST_F(SettingsFileTest, CallsAfterReadingComeInOrder) {
    QStringList lines = defaultLines();
    auto a = make();
    ASSERT_TRUE(WriteTextFileLines(a->userIni(), lines));
    CallLog log;
    log.attach(a->file->Loader, false);
    std::vector<bool> changedAtCopy;
    // Qt calls the receivers of a signal in the order they were connected. The log was attached
    // first, so its Local entry comes before this Nimbo entry.
    QObject::connect(&a->file->Loader, &TSettingsLoader::tankSlotDue, [&](int t) {
        log.calls.push_back("Nimbo" + std::to_string(t));
        // Despite the name of the list, what is recorded is TankGuiReady: it must be true while
        // each slot is filled and false again once the load is over.
        changedAtCopy.push_back(a->state.TankGuiReady);
    });
    ASSERT_TRUE(a->file->LoadIniFile());
    // These steps come while lines are still being read, before the slots are filled.
    // CInputAlkalinityChange and ComboR_CAMRecipeTypeChange are due a second time in the last
    // group, so removing a repeated entry would be wrong.
    std::vector<std::string> expected = {"CInputAlkalinityChange", "MyDirListBoxChange", "CAMRecipeShowHide", "ComboR_CAMRecipeTypeChange"};
    for (int t = 0; t < MaxTanks; ++t) {
        expected.push_back("Local" + std::to_string(t));
        // Both parts of a slot are finished before the next slot begins.
        expected.push_back("Nimbo" + std::to_string(t));
    }
    // These three come once the slots are filled, followed by the long group of page updates that
    // ends the load.
    for (const char* n : {"CBCorrectionWP_ModeChange", "RBCaX_Measure_CaClick", "SEKalkCaRaiseChange"}) expected.push_back(n);
    for (const char* n : {"RGInputFormatSalinityClick", "CInputAlkalinityChange", "SEActualAlkdKHChange", "CBoxMyTanksChange",
                          "RGFreshwaterClick", "RG_Ca_Alk_AdaptationClick", "RGCAMAlkDoseSpeedClick", "SE_Alk_Ratio1Change",
                          "SE_MG_Ratio1Change", "CB_NaCl_freeSalt_YNClick", "SECaPerDayChange", "SEAlkPerDayChange",
                          "SEMgPerDayChange", "SECaDefStartChange", "SEAlkDefStartChange", "SEMgDefStartChange",
                          "TargetSalDensChange", "SETanksActualSalDensChange", "ComboRaiseNO3Change", "ComboRaisePO4Change",
                          "SERaiseNO3Change", "SERaisePo4Change", "CBMysaltsChange", "CBoxDocuGridDisplayChange",
                          "RGImageMaxResolutionClick", "CBoxSaltChange", "PaintMySaltDisplay", "SEMySaltSalfactChange",
                          "UpdateLanguage", "UpdateUnits", "CBUseProxyClick", "ComboR_CAMRecipeTypeChange", "ChangeDPI"})
        expected.push_back(n);
    EXPECT_EQ(log.calls, expected);
    EXPECT_EQ(changedAtCopy, std::vector<bool>(MaxTanks, true));
    EXPECT_FALSE(a->state.TankGuiReady);
    // The steps that run at the end of a load may touch the slots, yet none may be left marked as
    // changed.
    for (const TTAnkRec& k : a->state.TankList) EXPECT_FALSE(k.HasChanged);
}

// ---- Folders ----

TEST_F(SettingsFileTest, StartFolderFileMovesToTheUserFolder) {
    // The flags describe the starting situation and the last two the outcome. If both folders have
    // a file, the user folder's is read and the other is removed; if the user folder cannot be
    // written, the start file is read but stays.
    struct Case { const char* what; bool userFileToo; bool groupWritable; bool damaged; bool userFolderBlocked;
                  bool expectRead; bool expectStartRemoved; };
    const Case cases[] = {
        {"only the start folder", false, false, false, false, true, true},
        {"both folders", true, false, false, false, true, true},
        {"writable by the group", false, true, false, false, false, false},
        {"read errors: kept, then moved", false, false, true, false, true, true},
        {"user folder cannot be written", false, false, false, true, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A root for each case, since the cases move files and one replaces a folder.
        auto a = make(QStringLiteral("mig%1").arg(n++));
        QStringList lines = defaultLines();
        lines[15] = QStringLiteral("1111");
        if (c.damaged) lines[13] = QStringLiteral("abc");
        ASSERT_TRUE(WriteTextFileLines(a->startIni(), lines));
        // Set in full for every case, so the access mask of the machine has no say and the group's
        // write permission is the only difference.
        QFile::setPermissions(a->startIni(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 (c.groupWritable ? QFileDevice::WriteGroup : QFileDevice::Permissions()));
        if (c.userFileToo) {
            QStringList user = defaultLines();
            user[15] = QStringLiteral("2222");
            ASSERT_TRUE(WriteTextFileLines(a->userIni(), user));
        }
        if (c.userFolderBlocked) {
            QDir(a->file->Folders.DefaultDataFolder).removeRecursively();
            // A plain file now stands where the folder should be, so the folder cannot be made.
            // This works for every user, whereas removed write permissions would not stop an
            // administrator.
            QFile blocker(a->file->Folders.DefaultDataFolder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        const bool found = a->file->LoadIniFile();
        EXPECT_EQ(found, c.expectRead);
        if (c.expectRead) { EXPECT_DOUBLE_EQ(a->model.SEActualMG, c.userFileToo ? 2222 : 1111); }
        EXPECT_EQ(!QFileInfo::exists(a->startIni()), c.expectStartRemoved);
        if (c.expectStartRemoved) {
            EXPECT_TRUE(QFileInfo(a->userIni()).isFile());
            // Neither group nor others may read or write the file in the user folder, whether it
            // was moved there or had been there before.
            EXPECT_EQ(QFileInfo(a->userIni()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
                      QFileDevice::Permissions());
            EXPECT_EQ(a->file->Folders.SettingsFolder, a->file->Folders.DefaultDataFolder);
        }
    }
}

TEST_F(SettingsFileTest, TankInfoForNamedTanksOnly) {
    auto a = loadWith({});
    a->state.TankList[0].name = QStringLiteral("Riff");
    a->state.TankList[0].TankID = QStringLiteral("TANK-A");
    a->state.TankList[1].name.clear();
    a->state.TankList[1].TankID = QStringLiteral("TANK-B");
    a->state.TankList[2].name = QStringLiteral("Escape");
    // As a folder name this means the parent: a TankInfo.txt for it would land beside the data
    // folder instead of inside. The tank has a name, so the name alone does not rule it out.
    a->state.TankList[2].TankID = QStringLiteral("..");
    a->model.TankChooser = {QStringLiteral("Riff"), QString(), QStringLiteral("Escape")};
    // Does not exist yet; saving creates it together with the folder of the one tank that
    // qualifies.
    a->model.DataFolder = dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(a->file->SaveIniFile());
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(dir.path() + QStringLiteral("/data/TANK-A/TankInfo.txt"), lines));
    EXPECT_EQ(lines, QStringList{QStringLiteral("Tank name: [Riff]")});
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/data/TANK-B")));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/TankInfo.txt")));
}

// ---- Protected passwords ----

TEST_F(SettingsFileTest, PasswordForms) {
    // 120 Base64 characters of bytes that are no text, behind a marker.
    QByteArray blob(90, '\0');
    // 90 bytes are thirty groups of three, which gives 120 characters without padding. The values
    // begin 1, 38, 75, 112, 149; the fifth, after plain ASCII, is no valid UTF-8.
    for (int i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>(i * 37 + 1);
    const QString foreign = QStringLiteral("PROT:") + QString::fromLatin1(blob.toBase64());
    struct Case { const char* what; QString line675; QString line750; QString proxy; QString nimbo; bool rewritten; };
    const Case cases[] = {
        {"older forms", QStringLiteral("  plain proxy  "), QString::fromLatin1(QByteArray("n\xc3\xa4mbo pw ").toBase64()),
         QStringLiteral("plain proxy"), QStringLiteral("n\u00e4mbo pw"), true},
        {"a 40-character password", QString(), QString::fromLatin1(QByteArray(40, 'k').toBase64()), QString(), QString(40, QLatin1Char('k')), true},
        {"another system's protection", foreign, foreign, QString(), QString(), false},
        {"not Base64 on line 750", QString(), QStringLiteral("%%%"), QString(), QString(), false},
        {"empty", QString(), QString(), QString(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is shared by all cases, and the number of its entries is checked below.
        secrets.entries.clear();
        auto a = loadWith({{675, c.line675}, {750, c.line750}, {1473, "FALSE"}});
        // A password line that cannot be read is no line error: the password is simply empty and
        // the user gets no report.
        EXPECT_TRUE(a->messages.isEmpty());
        EXPECT_EQ(a->file->ProxyPassword(), c.proxy);
        EXPECT_EQ(a->file->NimboPassword(), c.nimbo);
        ASSERT_TRUE(a->file->SaveIniFile());
        QStringList lines;
        ASSERT_TRUE(ReadTextFileLines(a->userIni(), lines));
        for (int n : {675, 750}) {
            // Both lines carry the marker after a save, even when there is no password, so a later
            // load does not take them for one of the older forms.
            EXPECT_TRUE(lines[n - 1].startsWith(kProtectedLineMarker)) << lines[n - 1].toStdString();
            EXPECT_FALSE(lines[n - 1].contains(QLatin1Char('\r')) || lines[n - 1].contains(QLatin1Char('\n')));
        }
        // One entry for each password that was recovered: 1 + 1 = 2 for the older forms, 1 + 0 = 1
        // for the 40 characters and 0 for the rest.
        EXPECT_EQ(secrets.entries.size(), (c.rewritten ? 1 : 0) + (c.proxy.isEmpty() ? 0 : 1));
        // The next start finds the passwords in the store, and asks for them only when needed.
        auto b = make(QStringLiteral("next"));
        // The folder is the same in each case, and QFile::copy refuses to overwrite an existing
        // file.
        QFile::remove(b->userIni());
        QFile::copy(a->userIni(), b->userIni());
        const int readsBefore = secrets.reads;
        ASSERT_TRUE(b->file->LoadIniFile());
        // Loading must not touch the store. The passwords are fetched by the two calls below, when
        // somebody asks for them.
        EXPECT_EQ(secrets.reads, readsBefore);
        EXPECT_EQ(b->file->NimboPassword(), c.nimbo);
        EXPECT_EQ(b->file->ProxyPassword(), c.proxy);
    }
}

TEST_F(SettingsFileTest, WithoutASecretStoreThePasswordStaysInMemory) {
    auto a = loadWith({});
    // Switched off only after the load, so the file itself was read under normal conditions.
    secrets.available = false;
    a->file->SetNimboPassword(QStringLiteral("only-this-run"));
    ASSERT_TRUE(a->file->SaveIniFile());
    // The second save meets the same missing store and must not repeat the notice.
    ASSERT_TRUE(a->file->SaveIniFile());
    EXPECT_EQ(a->messages.size(), 1); // told once
    EXPECT_EQ(a->file->NimboPassword(), QStringLiteral("only-this-run"));
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(a->userIni(), lines));
    EXPECT_EQ(lines[749], kProtectedLineMarker);
    EXPECT_FALSE(ReadBytes(a->userIni()).contains("only-this-run"));
    secrets.available = true;
}

TEST_F(SettingsFileTest, StrictValueForms) {
    // Dates are day first with slashes; single digits and a missing time or missing seconds are
    // accepted. The order of an ISO date, a day the month lacks and hour 25 are refused.
    struct DateCase { const char* text; bool ok; TDateTime value; };
    const DateCase dates[] = {
        {"01/01/2000", true, EncodeDateTime(2000, 1, 1)},
        {"05/03/2024 06:07:08", true, EncodeDateTime(2024, 3, 5, 6, 7, 8)},
        {"5/3/2024 6:07", true, EncodeDateTime(2024, 3, 5, 6, 7, 0)},
        {"2024-03-05", false, 0},
        {"31/02/2024", false, 0},
        {"05/03/2024 25:00:00", false, 0},
        {"", false, 0},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.text);
        TDateTime v = 0;
        EXPECT_EQ(ReadIniDateTime(QString::fromLatin1(c.text), v), c.ok);
        if (c.ok) { EXPECT_DOUBLE_EQ(v, c.value); }
    }
    int i = 0;
    EXPECT_TRUE(ReadIniInt(QStringLiteral("-12"), i));
    EXPECT_EQ(i, -12);
    for (const char* bad : {"12a", "1.5", "", "abc"}) EXPECT_FALSE(ReadIniInt(QString::fromLatin1(bad), i)) << bad;
    qint64 big = 0;
    // Larger than the 2147483647 a 32-bit integer can hold, so a reading through the narrower type
    // would fail or change it.
    EXPECT_TRUE(ReadIniInt64(QStringLiteral("123456789012"), big));
    EXPECT_EQ(big, 123456789012);
    EXPECT_FALSE(ReadIniInt64(QStringLiteral("12x"), big));
}

// The two forms the file is written in are read directly, every other through the pattern of
// the date lines. A text with blanks around it takes the pattern, which allows them: both
// readings agree on every text, in every locale.
using IniDatesInEveryLocale = InLocale;
// The alias gives these tests a suite name of their own, and the macro and TEST_P must use the
// same one for the locales to reach them.
ORLO_IN_EVERY_LOCALE(IniDatesInEveryLocale);

TEST_P(IniDatesInEveryLocale, WrittenFormsReadAsThePatternReadsThem) {
    struct Case { const char* text; bool ok; TDateTime value; };
    const Case cases[] = {
        {"05/03/2024 06:07:08", true, EncodeDateTime(2024, 3, 5, 6, 7, 8)},
        {"05/03/2024", true, EncodeDateTime(2024, 3, 5)},
        {"29/02/2024 23:59:59", true, EncodeDateTime(2024, 2, 29, 23, 59, 59)},
        {"29/02/2023 12:00:00", false, 0},
        {"31/12/1980 12:00:00", true, EncodeDateTime(1980, 12, 31, 12, 0, 0)},
        {"30/12/1899", true, 0},
        {"01/01/0001 00:00:00", true, EncodeDateTime(1, 1, 1)},
        {"31/12/9999 23:59:59", true, EncodeDateTime(9999, 12, 31, 23, 59, 59)},
        {"00/01/2024", false, 0},
        {"01/13/2024 00:00:00", false, 0},
        {"01/01/2024 24:00:00", false, 0},
        {"01/01/2024 23:60:00", false, 0},
        {"01/01/2024 23:59:60", false, 0},
        {"01-01-2024 10:00:00", false, 0},
        {"01/01/2024T10:00:00", false, 0},
        {"01/01/2024 10.00.00", false, 0},
        {"0a/01/2024", false, 0},
        {"01/01/202x 10:00:00", false, 0},
        {"01/01/2024 1x:00:00", false, 0},
        {"01/01/20241", false, 0},
        {"1/1/2024 1:02:03", true, EncodeDateTime(2024, 1, 1, 1, 2, 3)},
        {"01/01/2024 10:00", true, EncodeDateTime(2024, 1, 1, 10, 0, 0)},
        {"\u0661\u0662/01/2024", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Decoded as UTF-8 because the last case has two Arabic-Indic digits. Unicode counts them
        // as digits, but the date lines accept only 0 to 9.
        const QString text = QString::fromUtf8(c.text);
        // A mark outside the expected values. 0 would not do, as it is a valid result: 30/12/1899
        // is day 0 of TDateTime.
        TDateTime direct = -7, general = -7;
        EXPECT_EQ(ReadIniDateTime(text, direct), c.ok);
        // The added blanks rule out the direct reading, so the same text goes through the pattern
        // and the two results can be compared.
        EXPECT_EQ(ReadIniDateTime(QStringLiteral(" ") + text + QStringLiteral(" "), general), c.ok);
        EXPECT_EQ(direct, c.ok ? c.value : -7); // a text that is refused leaves the value
        EXPECT_EQ(general, direct);
    }
}

} // namespace

// Counts and list items are bounded as they are read, whatever other lines say, and what is
// written back is the bounded value.
TEST_F(SettingsFileTest, IndexesAndCountsAreBoundedWhenRead) {
    using Check = std::function<void(const Installation&)>;
    // After the load, line is the number whose text is looked up in the newly built lines, and
    // written is that text. Most often it is the replaced line itself.
    struct Case { const char* what; std::vector<std::pair<int, QString>> lines; int line; QString written; Check check; };
    const Case cases[] = {
        {"own salts beyond five, line 702 unreadable", {{701, "104"}, {702, "x"}}, 701, "5",
         [](auto& a) { EXPECT_EQ(a.model.MySaltCount, 5); }},
        {"own salts beyond five, line 702 missing", {{701, "104"}}, 701, "5", [](auto& a) { EXPECT_EQ(a.model.MySaltCount, 5); }},
        {"a negative reduction recipe", {{1190, "-1"}}, 1190, "0", [](auto& a) { EXPECT_EQ(a.model.CBNoPOX, 0); }},
        {"a reduction recipe beyond the list", {{1190, "17"}}, 1190, "0", [](auto& a) { EXPECT_EQ(a.model.CBNoPOX, 0); }},
        {"a nitrate salt beyond the list", {{258, "5"}}, 258, "0", [](auto& a) { EXPECT_EQ(a.model.ComboRaiseNO3, 0); }},
        {"a salinity form beyond the four", {{12, "4"}}, 12, "0", [](auto& a) { EXPECT_EQ(a.model.RGInputFormatSalinity, 0); }},
        {"an alkalinity unit below the list", {{124, "-7"}}, 124, "0", [](auto& a) { EXPECT_EQ(a.state.Units.Alkalinity, 1); }},
        {"a settings tab beyond the ten", {{172, "10"}}, 172, "0", [](auto& a) { EXPECT_EQ(a.model.PageControl2, 0); }},
        {"a storage mode beyond the two", {{751, "2"}}, 751, "0", [](auto& a) { EXPECT_EQ(a.model.RGSaveDataIn, 0); }},
        {"a grid view within the list", {{742, "3"}}, 742, "3", [](auto& a) { EXPECT_EQ(a.model.CBoxDocuGridDisplay, 3); }},
        {"a salt item beyond the table", {{702, "108"}}, 702, "0", [](auto& a) { EXPECT_EQ(a.model.CBoxSalt, 0); }},
        {"a tank beyond the fifty", {{80, "50"}}, 80, "-1", [](auto& a) { EXPECT_EQ(a.model.SelectedTankAtStart, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = loadWith(c.lines);
        c.check(*a);
        EXPECT_EQ(a->file->BuildLines()[c.line - 1], c.written);
    }
    // The error of too many own salts is still line 702's when it reads.
    auto a = loadWith({{701, "104"}, {702, "2"}});
    ASSERT_EQ(a->messages.size(), 1);
    EXPECT_TRUE(a->messages[0].contains(QStringLiteral("Error in Line:702"))) << a->messages[0].toStdString();
    EXPECT_FALSE(a->messages[0].contains(QStringLiteral("Error in Line:701")));
}

// The recipe and the salt in use come from lines 226 and 14 when read and go back from the choice
// the program has made since.
TEST_F(SettingsFileTest, RecipeAndSaltInUseAreTheLiveChoice) {
    auto a = loadWith({{226, "57"}, {14, "12"}});
    EXPECT_EQ(a->state.CurrentCamRecipeNr, 57);
    EXPECT_EQ(a->state.CurrentSaltNr, 12);
    // Only the state is changed, not the copies in the model that the load also set. The lines
    // below must follow the state, or a choice made while the program runs would be lost at the
    // next save.
    a->state.CurrentCamRecipeNr = 33;
    a->state.CurrentSaltNr = 20;
    const QStringList lines = a->file->BuildLines();
    EXPECT_EQ(lines[226 - 1], QStringLiteral("33"));
    EXPECT_EQ(lines[14 - 1], QStringLiteral("20"));
    // The fallback to 116 reaches the state as well as the model. The installation lives only to
    // the end of this statement, and its file replaces the one written for the first.
    EXPECT_EQ(loadWith({{226, "141"}})->state.CurrentCamRecipeNr, 116);
}

// Text lines never break the file's line numbering, and names outside the code page survive.
TEST_F(SettingsFileTest, TextsWithLineBreaksAndForeignLettersKeepTheirLines) {
    auto a = make();
    Populate(*a);
    // A lone line feed here, a lone carriage return next and the pair after that. Each has to come
    // back as it was, so the file must tell the three apart.
    a->model.TimerNames[0] = QStringLiteral("two\nlines");
    a->model.TimerNames[1] = QStringLiteral("cr\ralone");
    a->model.OwnRecipe.WaterchangeRecTxt = QStringLiteral("10 %\r\nweekly");
    // The first and the fourth letter are not in cp1252, so this name cannot be written in that
    // code page without loss.
    a->state.TankList[0].name = QStringLiteral("\u0141\u00f3d\u017a Riff \u20ac");
    // Populate filled the chooser with the old name; it has to follow the renamed tank.
    a->model.TankChooser = {a->state.TankList[0].name, a->state.TankList[1].name};
    ASSERT_TRUE(a->file->SaveIniFile());
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(a->userIni(), lines));
    // One break written as it stands would add a line and shift the meaning of every line after
    // it.
    EXPECT_EQ(lines.size(), kSettingsLineCount);
    // A question mark is what a conversion puts in place of a letter it cannot represent. The
    // check relies on no other text of this file containing one.
    EXPECT_FALSE(ReadBytes(a->userIni()).contains('?'));
    // The same root as the first installation, so it loads the file just saved without copying it.
    auto b = make();
    ASSERT_TRUE(b->file->LoadIniFile());
    EXPECT_TRUE(b->messages.isEmpty());
    EXPECT_EQ(b->model.TimerNames[0], QStringLiteral("two\nlines"));
    EXPECT_EQ(b->model.TimerNames[1], QStringLiteral("cr\ralone"));
    EXPECT_EQ(b->model.OwnRecipe.WaterchangeRecTxt, QStringLiteral("10 %\r\nweekly"));
    EXPECT_EQ(b->state.TankList[0].name, QStringLiteral("\u0141\u00f3d\u017a Riff \u20ac"));
    EXPECT_EQ(b->model.TankChooser.value(0), QStringLiteral("\u0141\u00f3d\u017a Riff \u20ac"));
}

// The window's settings model keeps who follows its notices when a fresh model is assigned to it;
// a copy of it (a snapshot of the values) tells none of them.
TEST(SettingsNotifier, ACopyTellsNobodyAndTheModelAssignedAnewStillTells) {
    TSettingsModel window;
    int told = 0;
    QObject::connect(&window.Notifier, &TSettingsNotifier::settingsLoaded, [&told] { ++told; });
    // Connections belong to the notifier object and not to the values, so the copy starts with a
    // notifier nobody is connected to.
    TSettingsModel copy = window;
    Q_EMIT copy.Notifier.settingsLoaded();
    EXPECT_EQ(told, 0) << "the copy's notifier is its own";
    // Assignment replaces the values but must leave the window's notifier and its receivers in
    // place, or the window would hear nothing after a reset to a fresh model.
    window = TSettingsModel();
    Q_EMIT window.Notifier.settingsLoaded();
    // Exactly one: the emission just above arrived once, and the assignment itself told nobody.
    EXPECT_EQ(told, 1);
}
