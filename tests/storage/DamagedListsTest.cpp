// The lists of the data folder, damaged as a crash or a failing disk leaves them (8 KiB of zeros,
// a NUL inside a record): every intact record is read, the file as it was is kept beside it and
// the user told, and the next save writes the records read, the kept copy untouched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "StorageTestSupport.h"
#include <QTemporaryDir>
#include <memory>

#include "core/FormatSettings.h"
#include "journal/Livestock.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/AnimalFiles.h"
#include "storage/CalendarFile.h"
#include "storage/DocuPicFile.h"
#include "storage/LegacyMeasurements.h"
#include "storage/TankUploadList.h"
#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"

namespace {

constexpr int kRecords = 20;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A data folder with one tank's folder, and the state of a start: what a load begins with.
struct Scene {
    Scene() {
        InitFormatSettings();
        folder = dir.filePath(QStringLiteral("TANK-0002"));
        QDir().mkpath(folder);
        restart();
    }
    void restart() {
        std::unique_ptr<AppState> fresh = std::make_unique<AppState>();
        fresh->DataFolder = dir.path();
        fresh->TankCount = 2;
        fresh->CurrentTankIndex = 1;
        fresh->MainGuiReady = true;
        fresh->LocalUserID = QStringLiteral("USER-1");
        fresh->TankList[1].TankID = QStringLiteral("TANK-0002");
        fresh->TankList[1].name = QStringLiteral("Riff");
        state = std::move(fresh);
    }
    // A start with the tanks of the settings: nothing waits for its upload but what the list says.
    void restartWithTheSameTanks() {
        const int tanks = state->TankCount;
        const auto tankList = state->TankList;
        restart();
        state->TankCount = std::max(tanks, state->TankCount);
        for (int i = 0; i < tanks; ++i) {
            state->TankList[static_cast<size_t>(i)] = tankList[static_cast<size_t>(i)];
            state->TankList[static_cast<size_t>(i)].HasChanged = false;
        }
    }
    const TTAnkRec& tank() const { return state->TankList[1]; }
    QTemporaryDir dir;
    std::unique_ptr<AppState> state;
    QString folder;
};

// One list: its file, how kRecords records are saved into it, how many a load reads (with the
// load's own notices), and its save of what was read.
struct ListKind {
    const char* what;
    std::function<QString(Scene&)> path;
    std::function<bool(Scene&)> saveRecords;
    std::function<int(Scene&, QStringList&)> load;
    std::function<bool(Scene&)> save;
};

const ListKind kLists[] = {
    {"the calendar", [](Scene& f) { return QDir(f.folder).filePath(CalendarFileName); },
     [](Scene& f) {
         for (int i = 1; i <= kRecords; ++i) f.state->LocalCalendar.append({EncodeDateTime(2024, 3, i), QStringLiteral("task %1").arg(i)});
         return SaveCal(*f.state, f.folder);
     },
     [](Scene& f, QStringList& notices) {
         LoadCal(*f.state, f.folder, 0, &notices);
         return f.state->LocalCalendar.count();
     },
     [](Scene& f) { return SaveCal(*f.state, f.folder); }},
    {"the picture list", [](Scene& f) { return QDir(f.folder).filePath(DocuPicFileName); },
     [](Scene& f) {
         for (int i = 1; i <= kRecords; ++i) {
             TDocuPicRec p;
             p.ID = QStringLiteral("PICTURE-%1-00000000000000000000").arg(i, 2, 10, QLatin1Char('0'));
             p.note = QStringLiteral("picture %1").arg(i);
             p.date = p.lastChanged = p.created = EncodeDateTime(2024, 3, i, 8, 0, 1);
             if (!writeBytes(QDir(f.folder).filePath(p.ID + QStringLiteral(".jpg")), "jpeg")) return false;
             f.state->LocalDocuPics.append(p);
         }
         return SaveAllDocuPics_Local(*f.state, f.folder);
     },
     [](Scene& f, QStringList& notices) { return LoadAllDocuPics_Local(*f.state, f.folder, f.tank().name, &notices); },
     [](Scene& f) { return SaveAllDocuPics_Local(*f.state, f.folder); }},
    {"the animal index", [](Scene& f) { return QDir(f.folder).filePath(AnimalIndexFileName); },
     [](Scene& f) {
         for (int i = 1; i <= kRecords; ++i) {
             TAnimalRec a;
             a.ID = QStringLiteral("ANIMAL-%1-000000000000").arg(i, 2, 10, QLatin1Char('0'));
             a.TankID = f.tank().TankID;
             a.name = QStringLiteral("animal %1").arg(i);
             a.BuyingDate = EncodeDateTime(2024, 3, i);
             a.LocDataHasChanged = true;
             f.state->LocalAnimals.append(a);
         }
         return SaveAllAnimals_Local(*f.state, f.folder, f.tank().TankID);
     },
     [](Scene& f, QStringList& notices) { return LoadAllAnimals_Local(*f.state, f.folder, f.tank(), &notices); },
     [](Scene& f) {
         f.state->ForceLocalSave = true;
         return SaveAllAnimals_Local(*f.state, f.folder, f.tank().TankID);
     }},
    {"the list of tanks waiting for their upload", [](Scene& f) { return f.dir.filePath(TanksToUploadFileName); },
     [](Scene& f) {
         f.state->TankCount = kRecords;
         for (int i = 0; i < kRecords; ++i) {
             TTAnkRec& t = f.state->TankList[static_cast<size_t>(i)];
             t.TankID = QStringLiteral("TANK-%1").arg(i, 4, 10, QLatin1Char('0'));
             t.name = QStringLiteral("tank %1").arg(i);
             t.HasChanged = true;
         }
         return SaveTankUploadList(*f.state, f.dir.path());
     },
     [](Scene& f, QStringList&) {
         for (TTAnkRec& t : f.state->TankList) t.HasChanged = false;
         LoadTankUploadList(*f.state, f.dir.path());
         return static_cast<int>(std::count_if(f.state->TankList.begin(), f.state->TankList.end(), [](const TTAnkRec& t) { return t.HasChanged; }));
     },
     [](Scene& f) { return SaveTankUploadList(*f.state, f.dir.path()); }},
    {"the tank's pending deletions", [](Scene& f) { return QDir(f.folder).filePath(PendingNimboDeletionsFileName); },
     [](Scene& f) {
         std::vector<TNimboDeletion> list;
         for (int i = 1; i <= kRecords; ++i) list.push_back({TNimboDeletion::Animal, QStringLiteral("ANIMAL-%1").arg(i)});
         return SavePendingNimboDeletions(f.folder, list);
     },
     [](Scene& f, QStringList&) { return static_cast<int>(LoadPendingNimboDeletions(f.folder).size()); },
     [](Scene& f) { return SavePendingNimboDeletions(f.folder, LoadPendingNimboDeletions(f.folder)); }},
    {"the list of tanks to delete on the service", [](Scene& f) { return f.dir.filePath(TanksToDeleteFileName); },
     [](Scene& f) {
         for (int i = 1; i <= kRecords; ++i)
             if (Add2Tanks2DeleteInNimbo(f.dir.path(), QStringLiteral("TANK-%1").arg(i)) != i) return false;
         return true;
     },
     [](Scene& f, QStringList&) { return Add2Tanks2DeleteInNimbo(f.dir.path(), QString()); },
     [](Scene& f) { return Add2Tanks2DeleteInNimbo(f.dir.path(), QStringLiteral("TANK-NEW")) > 0; }},
};

// A damage of the file's bytes (its lines end in CR LF) and how many records stay intact.
struct Damage {
    const char* what;
    std::function<QByteArray(const QByteArray&)> apply;
    int intact;
};

const QByteArray kZeros(8192, '\0');

const Damage kDamages[] = {
    {"8 KiB of zeros on a line of their own", [](const QByteArray& b) {
         const qsizetype second = b.indexOf("\r\n") + 2;
         return b.left(second) + kZeros + "\r\n" + b.mid(second);
     }, kRecords},
    {"a NUL inside a record", [](const QByteArray& b) {
         QByteArray d = b;
         const qsizetype third = d.indexOf("\r\n", d.indexOf("\r\n") + 2) + 2;
         d[third + 3] = '\0';
         return d;
     }, kRecords - 1},
    {"8 KiB of zeros in place of the file", [](const QByteArray&) { return kZeros; }, 0},
};

class DamagedLists : public ::testing::Test {
protected:
    void SetUp() override {
        SetDamagedFileNotices([this](const QString& text) { told << text; });
    }
    void TearDown() override { SetDamagedFileNotices({}); }
    QStringList told;
};

} // namespace

TEST_F(DamagedLists, EveryIntactRecordIsReadAndTheDamagedFileKept) {
    for (const ListKind& list : kLists) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(list.what) + ", " + damage.what);
            Scene scene;
            told.clear();
            const QString path = list.path(scene);
            ASSERT_TRUE(list.saveRecords(scene));
            const QByteArray damaged = damage.apply(bytesOf(path));
            ASSERT_TRUE(writeBytes(path, damaged));

            // A start: the list read from its file alone.
            scene.restartWithTheSameTanks();
            QStringList notices;
            EXPECT_EQ(list.load(scene, notices), damage.intact);
            const QString kept = path + QStringLiteral(".unread");
            EXPECT_EQ(bytesOf(kept), damaged) << "the file as it was is not kept";
            const QString all = (told + notices).join('\n');
            EXPECT_TRUE(all.contains(QDir::toNativeSeparators(kept))) << "not told: " << all.toStdString();

            // The next save writes what was read; the copy stays as it was.
            EXPECT_TRUE(list.save(scene));
            EXPECT_FALSE(bytesOf(path).contains('\0'));
            EXPECT_EQ(bytesOf(kept), damaged);
        }
    }
}

// Where no copy of the damaged file can be kept (here every name for one is taken), the list is
// not written over it: the file keeps every record it held.
TEST_F(DamagedLists, WhereNoCopyCanBeKeptTheFileIsNotWrittenOver) {
    const Damage& nulInARecord = kDamages[1];
    for (const ListKind& list : kLists) {
        SCOPED_TRACE(list.what);
        Scene scene;
        const QString path = list.path(scene);
        ASSERT_TRUE(list.saveRecords(scene));
        const QByteArray damaged = nulInARecord.apply(bytesOf(path));
        ASSERT_TRUE(writeBytes(path, damaged));
        for (int n = 1; n <= 100; ++n)
            ASSERT_TRUE(writeBytes(path + QStringLiteral(".unread") + (n > 1 ? QString::number(n) : QString()), "another file"));
        scene.restartWithTheSameTanks();
        QStringList notices;
        list.load(scene, notices);
        list.save(scene);
        EXPECT_EQ(bytesOf(path), damaged);
    }
}

// An animal's own file damaged: the other animals read, the damaged file is kept and told, and
// the animals are not saved over the files until they read whole.
TEST_F(DamagedLists, ADamagedAnimalFileKeepsTheOtherAnimalsAndIsNotWrittenOver) {
    Scene scene;
    ASSERT_TRUE(kLists[2].saveRecords(scene));
    const QString second = QDir(scene.folder).filePath(AnimalFileName(2));
    QByteArray damaged = bytesOf(second);
    ASSERT_TRUE(damaged.startsWith("animal 2\r\n"));
    damaged[3] = '\0'; // in its name
    ASSERT_TRUE(writeBytes(second, damaged));
    scene.restart();
    QStringList notices;
    EXPECT_EQ(LoadAllAnimals_Local(*scene.state, scene.folder, scene.tank(), &notices), kRecords - 1);
    EXPECT_EQ(bytesOf(second + QStringLiteral(".unread")), damaged);
    EXPECT_TRUE(told.join('\n').contains(QDir::toNativeSeparators(second + QStringLiteral(".unread")))) << told.join('\n').toStdString();
    scene.state->ForceLocalSave = true;
    EXPECT_FALSE(SaveAllAnimals_Local(*scene.state, scene.folder, scene.tank().TankID));
    EXPECT_EQ(bytesOf(second), damaged);
}

// The older measurement text file, which goes once its measurements are in the binary file: its
// intact lines are taken, and the damaged file is kept beside it first.
TEST_F(DamagedLists, TheOlderMeasurementFileGivesEveryIntactLineAndIsKept) {
    Scene scene;
    const QString path = QDir(scene.folder).filePath(LegacyMeasurementFileName);
    QByteArray file;
    for (int day = 1; day <= 3; ++day)
        file += QStringLiteral("<|0%1/03/2024 10:00:01|>").arg(day).toLatin1() + QByteArray("<||>").repeated(46) + "<|0|><|0|>\r\n";
    file.insert(file.indexOf("\r\n") + 2, kZeros + "\r\n");
    ASSERT_TRUE(writeBytes(path, file));
    QStringList notices;
    EXPECT_EQ(ImportLegacyMeasurements(*scene.state, scene.folder, 0, &notices), 3) << notices.join('\n').toStdString();
    EXPECT_EQ(bytesOf(path + QStringLiteral(".unread")), file);
    EXPECT_EQ(told.size(), 1);
}
