#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <unistd.h>
#include <QTemporaryDir>

#include "StorageTestSupport.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/FileSet.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"

namespace {

class AnimalFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        InitFormatSettings();
        state.DataFolder = dir.path();
        state.TankCount = 1;
        state.CurrentTankIndex = 0;
        state.MainGuiReady = true;
        state.LocalUserID = QStringLiteral("USER-1");
        tank().TankID = QStringLiteral("TANK-0001");
        tank().name = QStringLiteral("Riff");
        folder = dir.filePath(QStringLiteral("TANK-0001"));
        QDir().mkpath(folder);
    }
    TTAnkRec& tank() { return state.TankList[0]; }
    QTemporaryDir dir;
    AppState state;
    QString folder;
};

const QString kLongPic = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-512-0000ABCD1234EF56");

} // namespace

TEST_F(AnimalFiles, RoundTripWithLineBreaksMarksAndPictures) {
    DecimalSeparatorScope comma(QLatin1Char(','));
    writeFile(QDir(folder).filePath(kLongPic + ".jpg"), "jpeg");
    TAnimalRec a;
    a.ID = QStringLiteral("ANIMAL-1");
    a.TankID = tank().TankID;
    a.UserID = QStringLiteral("U");
    a.typeid_ = QStringLiteral("T");
    a.name = QStringLiteral("Clown\r\nfish");
    a.note = QStringLiteral("K\u00fcche");
    a.PurchasedFrom = QStringLiteral("Shop\r\nTown");
    a.ExternalLink = QStringLiteral("https://example.invalid/a\r\nb");
    a.Genus = 3;
    a.Status = 1;
    a.NrOfAnimals = 2;
    a.BuyingDate = EncodeDateTime(2021, 5, 3, 0, 1, 0);
    a.Price = 12.5;
    a.created = EncodeDateTime(2021, 5, 3, 9, 0, 1);
    a.lastChanged = EncodeDateTime(2022, 1, 1, 10, 11, 12);
    a.NrOfPics = 1;
    a.PicID[1] = kLongPic;
    a.PicNote[1] = QStringLiteral("a|>b\r\nc");
    a.PicJournalID[1] = QStringLiteral("PJ");
    a.PicUserID[1] = QStringLiteral("PU");
    a.PicThumbID[1] = QStringLiteral("PT");
    a.PicLikeCount[1] = 4;
    a.PicFileDate[1] = a.PicFileLastChanged[1] = a.PicFileCreated[1] = EncodeDateTime(2021, 6, 1, 8, 0, 1);
    a.LocDataHasChanged = true;
    state.LocalAnimals.append(a);
    TAnimalRec b;
    b.ID = QStringLiteral("ANIMAL-2");
    b.TankID = tank().TankID;
    b.NrOfAnimals = 1;
    state.LocalAnimals.append(b);
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));

    QStringList index;
    ASSERT_TRUE(ReadTextFileLines(QDir(folder).filePath(AnimalIndexFileName), index));
    EXPECT_EQ(index, (QStringList{"Animal_0001.Txt", "Animal_0002.Txt"}));
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(QDir(folder).filePath("Animal_0001.Txt"), lines));
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[0], "Clown<@CR@>fish");
    EXPECT_EQ(lines[6], "12,5");
    EXPECT_EQ(lines[8], "<|ANIMAL-1|><|TANK-0001|><|U|><|T|><|FALSE|>");

    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 2);
    const TAnimalRec& r = state.LocalAnimals[1];
    EXPECT_EQ(r.name, a.name);
    EXPECT_EQ(r.note, a.note);
    EXPECT_EQ(r.PurchasedFrom, a.PurchasedFrom);
    EXPECT_EQ(r.ExternalLink, a.ExternalLink);
    EXPECT_EQ(r.Genus, 3);
    EXPECT_EQ(r.NrOfAnimals, 2);
    EXPECT_DOUBLE_EQ(r.Price, 12.5);
    EXPECT_DOUBLE_EQ(r.BuyingDate, a.BuyingDate);
    EXPECT_DOUBLE_EQ(r.created, a.created);
    EXPECT_DOUBLE_EQ(r.lastChanged, a.lastChanged);
    ASSERT_EQ(r.NrOfPics, 1);
    EXPECT_EQ(r.PicID[1], kLongPic);
    EXPECT_EQ(r.PicNote[1], a.PicNote[1]);
    EXPECT_EQ(r.PicThumbID[1], "PT");
    EXPECT_EQ(r.PicLikeCount[1], 4);
    EXPECT_EQ(r.PicNeedsNimboUpdate[1], 0) << "the picture was saved not waiting for its upload";
    EXPECT_EQ(r.NeedsNimboUpdate, 0) << "the animal was saved not waiting for its upload";
    EXPECT_EQ(lines[9], "<|03/05/2021 09:00:01|><|01/01/2022 10:11:12|><|False|>");
}

TEST_F(AnimalFiles, AnAnimalAndAPictureWaitForTheirUploadOnlyWhenTheyDidBeforeTheSave) {
    writeFile(QDir(folder).filePath(kLongPic + ".jpg"), "jpeg");
    writeFile(QDir(folder).filePath("IMG_0002.jpg"), "camera");
    const QString head = "Garnele\r\n\r\n3\r\n0\r\n01/01/2020\r\n\r\n0\r\n\r\n<|A1|><|TANK-0001|><|U|><|T|><|FALSE|>\r\n"
                         "<|01/01/2020 10:00:01|><|02/01/2020 10:00:01|>\r\nFalse\r\n1\r\n\r\n";
    const QString fields = "<|note|><||><||><|05/05/2020 10:00:01|><|06/05/2020 10:00:01|><||><||><|0|>";
    struct Case {
        const char* what;
        QString line;
        int waits;
    };
    const Case cases[] = {
        {"a short name, renamed on loading", "<|IMG_0002.jpg|>" + fields + "<|False|><|False|>", 1},
        {"saved waiting", "<|" + kLongPic + ".jpg|>" + fields + "<|False|><|True|>", 1},
        {"saved not waiting", "<|" + kLongPic + ".jpg|>" + fields + "<|False|><|False|>", 0},
        {"written by an older version (ten fields)", "<|" + kLongPic + ".jpg|>" + fields + "<|False|>", 1},
        {"its files still wait", "<|" + kLongPic + ".jpg|>" + fields + "<|True|><|False|>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(QDir(folder).filePath("AnimalContent.Txt"), "Animal_0001.Txt\r\n");
        writeFile(QDir(folder).filePath("Animal_0001.Txt"), (head + c.line + "\r\n").toUtf8());
        ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
        ASSERT_EQ(state.LocalAnimals[1].NrOfPics, 1);
        EXPECT_EQ(state.LocalAnimals[1].PicNeedsNimboUpdate[1], c.waits);
    }
    // The animal's own mark stands in its date line.
    const Case dateLines[] = {
        {"saved waiting", "<|01/01/2020 10:00:01|><|02/01/2020 10:00:01|><|True|>", 1},
        {"saved not waiting", "<|01/01/2020 10:00:01|><|02/01/2020 10:00:01|><|False|>", 0},
        {"written by an older version (two fields)", "<|01/01/2020 10:00:01|><|02/01/2020 10:00:01|>", 1},
    };
    for (const Case& c : dateLines) {
        SCOPED_TRACE(c.what);
        writeFile(QDir(folder).filePath("Animal_0001.Txt"),
                  ("Garnele\r\n\r\n3\r\n0\r\n01/01/2020\r\n\r\n0\r\n\r\n<|A1|><|TANK-0001|><|U|><|T|><|FALSE|>\r\n" + c.line + "\r\n").toUtf8());
        ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
        EXPECT_EQ(state.LocalAnimals[1].NeedsNimboUpdate, c.waits);
        EXPECT_DOUBLE_EQ(state.LocalAnimals[1].lastChanged, EncodeDateTime(2020, 1, 2, 10, 0, 1));
    }
    writeFile(QDir(folder).filePath("Animal_0001.Txt"), (head + cases[1].line + "\r\n").toUtf8());
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
    // Saved and loaded again, the mark stays as it was.
    state.LocalAnimals[1].PicFileToBeUploaded[1] = false;
    for (const int waits : {0, 1}) {
        state.LocalAnimals[1].PicNeedsNimboUpdate[1] = waits;
        state.LocalAnimals[1].NeedsNimboUpdate = 1 - waits;
        state.LocalAnimals[1].LocDataHasChanged = true;
        ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
        ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
        EXPECT_EQ(state.LocalAnimals[1].PicNeedsNimboUpdate[1], waits);
        EXPECT_EQ(state.LocalAnimals[1].NeedsNimboUpdate, 1 - waits);
    }
}

TEST_F(AnimalFiles, OlderFormsShortNamesMissingPicturesAndBadFiles) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    // The older folder "<name>[Animals]" holds the files; they move into the tank folder.
    const QString older = dir.filePath(QStringLiteral("Riff[Animals]"));
    QDir().mkpath(older);
    writeFile(QDir(older).filePath("AnimalContent.Txt"), "Animal_0001.Txt\r\n\r\nAnimal_0002.Txt\r\nmissing.Txt\r\n../x.Txt\r\nAnimal_0003.Txt\r\n");
    writeFile(QDir(older).filePath("IMG_0001.JPG"), "camera");
    // Ends after line 8; picture lines would come later.
    writeFile(QDir(older).filePath("Animal_0001.Txt"), "Doktorfisch\r\nnote\r\n2\r\n0\r\n03/05/2021\r\n\r\n9.5\r\nShop\r\n");
    // A bad number on line 3: skipped with a notice.
    writeFile(QDir(older).filePath("Animal_0002.Txt"), "Bad\r\n\r\nx\r\n0\r\n");
    // A short camera name present, a missing picture, then one more.
    writeFile(QDir(older).filePath("Animal_0003.Txt"),
              "Koralle\r\n\r\n1\r\n0\r\n01/01/2020\r\n\r\n0\r\n\r\n"
              "<|A3|><|TANK-OTHER|><|U3|><|T3|><|TRUE|>\r\n<|01/01/2020 10:00:01|><|02/01/2020 10:00:01|>\r\nFalse\r\n\r\n\r\n"
              "<|IMG_0001.JPG|><|first note|><||><||><|05/05/2020 10:00:01|><||><||><||><|2|><|False|>\r\n"
              "<|gone.jpg|><|missing|>\r\n");
    QStringList notices;
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank(), &notices), 2);
    EXPECT_FALSE(QFileInfo::exists(older));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].contains("Animal_0002.Txt"));
    EXPECT_TRUE(notices[1].contains("../x.Txt"));

    const TAnimalRec& a = state.LocalAnimals[1];
    EXPECT_EQ(a.name, "Doktorfisch");
    EXPECT_GE(a.ID.size(), 57);        // new identifiers for the missing identifier line
    EXPECT_GT(a.created, Now() - 1);
    EXPECT_FALSE(a.Deleted);
    EXPECT_EQ(a.NrOfAnimals, 1);
    EXPECT_EQ(a.NrOfPics, 0);
    EXPECT_EQ(a.TankID, "TANK-0001");

    const TAnimalRec& c = state.LocalAnimals[2];
    EXPECT_EQ(c.ID, "A3");
    EXPECT_EQ(c.TankID, "TANK-0001");   // a different tank identifier is replaced
    EXPECT_TRUE(c.LocallyDeletedAni);
    ASSERT_EQ(c.NrOfPics, 1);           // the missing picture is dropped
    // While the animals cannot be saved (one file did not read), the short name stays.
    EXPECT_EQ(c.PicID[1], "IMG_0001");
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("IMG_0001.JPG")));
    EXPECT_EQ(c.PicNote[1], "first note");
    EXPECT_DOUBLE_EQ(c.PicFileDate[1], EncodeDateTime(2020, 5, 5, 10, 0, 1));
    EXPECT_EQ(c.PicLikeCount[1], 2);
    EXPECT_TRUE(c.PicThumbID[1].isEmpty());
    EXPECT_FALSE(c.PicFileToBeUploaded[1]); // field 10 read after the short-name defaults

    // The skipped animal keeps the list from being written over its files.
    state.LocalAnimals[1].LocDataHasChanged = true;
    EXPECT_FALSE(SaveAllAnimals_Local(state, folder, tank().TankID));
}

TEST_F(AnimalFiles, SortByBuyingDateAndSavingRules) {
    const TDateTime dates[] = {EncodeDateTime(2021, 5, 3), EncodeDateTime(2020, 1, 1, 12, 0, 0)};
    for (TDateTime d : dates) {
        TAnimalRec a;
        a.BuyingDate = d;
        state.LocalAnimals.append(a);
    }
    SortLocalAnimalData(state);
    EXPECT_DOUBLE_EQ(state.LocalAnimals[1].BuyingDate, dates[1]);
    EXPECT_DOUBLE_EQ(state.LocalAnimals[2].BuyingDate, CorrectTDateTime(dates[0]));

    // Nothing marked changed, or after a reset: nothing written.
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(AnimalIndexFileName)));
    state.LocalAnimals[1].LocDataHasChanged = true;
    state.NoSaveAfterReset = true;
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(AnimalIndexFileName)));
    state.NoSaveAfterReset = false;
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(AnimalIndexFileName)));
    EXPECT_FALSE(state.LocalAnimals[1].LocDataHasChanged);
}

// A picture of an older version is renamed at the load, and the load's save writes its animal
// with the new name: the next load finds it.
TEST_F(AnimalFiles, ARenamedPictureIsWrittenInTheSameLoad) {
    writeFile(QDir(folder).filePath("IMG_0007.JPG"), "camera");
    writeFile(QDir(folder).filePath(AnimalIndexFileName), "Animal_0001.Txt\r\n");
    writeFile(QDir(folder).filePath("Animal_0001.Txt"),
              "Koralle\r\n\r\n1\r\n0\r\n01/01/2020\r\n\r\n0\r\n\r\n"
              "<|A1|><|TANK-0001|><|U1|><|T1|><|FALSE|>\r\n<|01/01/2020 10:00:01|><|02/01/2020 10:00:01|>\r\nFalse\r\n1\r\n\r\n"
              "<|IMG_0007.JPG|><|a note|><||><||><|05/05/2020 10:00:01|><||><||><||><|0|><|False|>\r\n");
    TankSyncServices offline;
    ASSERT_EQ(LoadAndMergeAnimals(state, offline), 1);
    const QString id = state.LocalAnimals[1].PicID[1];
    ASSERT_GE(id.size(), 57);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(id + ".jpg")));
    EXPECT_FALSE(state.LocalAnimals[1].LocDataHasChanged); // written
    EXPECT_TRUE(readFile(QDir(folder).filePath("Animal_0001.Txt")).contains(id.toLatin1()));
    // The next load finds the picture under its new name.
    state.LocalAnimals.clear();
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
    ASSERT_EQ(state.LocalAnimals[1].NrOfPics, 1);
    EXPECT_EQ(state.LocalAnimals[1].PicID[1], id);
    EXPECT_EQ(state.LocalAnimals[1].PicNote[1], "a note");
}

TEST_F(AnimalFiles, DeletingTheOnlyAnimalWritesAnEmptyIndex) {
    TAnimalRec a;
    a.name = QStringLiteral("Clownfish");
    a.LocDataHasChanged = true;
    state.LocalAnimals.append(a);
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
    state.LocalAnimals.removeAt(1);
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    EXPECT_EQ(readFile(QDir(folder).filePath(AnimalIndexFileName)), QByteArray());
    EXPECT_EQ(LoadAllAnimals_Local(state, folder, tank()), 0);
    // The file of the deleted animal goes with it: nothing is left that no index names.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("Animal_0001.Txt")));
}

namespace {

// The identifiers of the animals a load of the folder finds, in their order.
QStringList LoadedAnimalIDs(const QString& dataFolder, const QString& tankFolder, const TTAnkRec& tank) {
    AppState loaded;
    loaded.DataFolder = dataFolder;
    loaded.TankCount = 1;
    loaded.CurrentTankIndex = 0;
    loaded.TankList[0] = tank;
    QStringList notices;
    LoadAllAnimals_Local(loaded, tankFolder, tank, &notices);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    QStringList ids;
    for (const TAnimalRec& a : loaded.LocalAnimals) ids << a.ID;
    return ids;
}

// The files of from, as links: a save never writes into a file, it puts new files in their places.
void LinkFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(to));
    for (const QString& f : QDir(from).entryList(QDir::Files))
        ASSERT_EQ(::link(QFile::encodeName(QDir(from).filePath(f)).constData(), QFile::encodeName(QDir(to).filePath(f)).constData()), 0);
}

struct StepHookScope {
    explicit StepHookScope(std::function<bool(int)> hook) { SetFileSetStepHook(std::move(hook)); }
    ~StepHookScope() { SetFileSetStepHook({}); }
};

} // namespace

// A save of the animals after a new sort, cut short after each of its file operations in turn:
// the next load finds the animals as they were saved before or as they are now, each once.
TEST_F(AnimalFiles, ASaveCutShortAnywhereLeavesTheOldAnimalsOrTheNew) {
    constexpr int kAnimals = 300;
    // Some 400,000 file operations: in memory where the machine offers a folder there.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir memory(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm + QStringLiteral("/orlo-animals-XXXXXX")
                                                                              : QDir::temp().filePath(QStringLiteral("orlo-animals-XXXXXX")));
    ASSERT_TRUE(memory.isValid());
    const QString folder = memory.filePath(tank().TankID);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 1; i <= kAnimals; ++i) {
        TAnimalRec a;
        a.ID = QStringLiteral("ANIMAL-%1-0123456789").arg(i, 4, 10, QLatin1Char('0'));
        a.TankID = tank().TankID;
        a.name = QStringLiteral("Animal %1").arg(i);
        a.NrOfAnimals = 1;
        a.BuyingDate = EncodeDateTime(2020, 1, 1) + i;
        a.LocDataHasChanged = true;
        state.LocalAnimals.append(a);
    }
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    const QStringList before = LoadedAnimalIDs(memory.path(), folder, tank());
    ASSERT_EQ(before.size(), kAnimals);
    const QString saved = memory.filePath(QStringLiteral("saved"));
    LinkFolder(folder, saved);

    // Bought the other way round: the sort turns the list over, every file gets another animal.
    for (int i = 1; i <= kAnimals; ++i) {
        state.LocalAnimals[i].BuyingDate = EncodeDateTime(2024, 1, 1) - i;
        state.LocalAnimals[i].LocDataHasChanged = true;
    }
    SortLocalAnimalData(state);
    QStringList after;
    for (const TAnimalRec& a : state.LocalAnimals) after << a.ID;
    ASSERT_NE(after, before);

    // How many file operations a whole save makes.
    int operations = 0;
    {
        StepHookScope count([&operations](int) { return ++operations, true; });
        ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    }
    ASSERT_GT(operations, kAnimals);
    EXPECT_EQ(LoadedAnimalIDs(memory.path(), folder, tank()), after);

    for (int n = 0; n < operations; ++n) {
        SCOPED_TRACE(QStringLiteral("cut short after %1 of %2 file operations").arg(n).arg(operations).toStdString());
        LinkFolder(saved, folder);
        {
            StepHookScope cut([n](int step) { return step <= n; });
            for (TAnimalRec& a : state.LocalAnimals) a.LocDataHasChanged = true;
            SaveAllAnimals_Local(state, folder, tank().TankID);
        }
        const QStringList ids = LoadedAnimalIDs(memory.path(), folder, tank());
        ASSERT_TRUE(ids == before || ids == after) << ids.size() << " animals, " << QSet<QString>(ids.begin(), ids.end()).size()
                                                   << " different ones";
        // Once loaded, nothing of the cut save is left beside the files, and the next save is whole.
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*") + FileSetWaitingSuffix}, QDir::Files).isEmpty());
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(AnimalSaveJournalName)));
    }
}

// A journal names only files of the animals' set: other names in it are not touched.
TEST_F(AnimalFiles, AJournalMovesOnlyFilesOfTheSet) {
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    writeFile(outside + FileSetWaitingSuffix, "outside");
    writeFile(QDir(folder).filePath("MeasurementData.bin.new"), "not an animal file");
    writeFile(QDir(folder).filePath("Animal_0001.Txt.new"), "Seestern\r\n\r\n3\r\n0\r\n01/01/2020\r\n\r\n0\r\n\r\n");
    writeFile(QDir(folder).filePath("AnimalContent.Txt.new"), "Animal_0001.Txt\r\n");
    writeFile(QDir(folder).filePath(AnimalSaveJournalName),
              "../outside.txt\r\nMeasurementData.bin\r\nAnimal_0001.Txt\r\nAnimalContent.Txt\r\n");
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank()), 1);
    EXPECT_EQ(state.LocalAnimals[1].name, "Seestern");
    EXPECT_TRUE(QFile::exists(outside + FileSetWaitingSuffix));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("MeasurementData.bin.new")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("MeasurementData.bin")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(AnimalSaveJournalName)));
}

// A tank folder copied in text mode on Windows: every CR LF became CR CR LF. Its animals read as
// written, and can be saved again.
TEST_F(AnimalFiles, FilesWithCrCrLfLineEndsReadAndSaveAgain) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    TAnimalRec a;
    a.ID = QStringLiteral("ANIMAL-1");
    a.name = QStringLiteral("Doktorfisch");
    a.note = QStringLiteral("two\r\nlines");
    a.NrOfAnimals = 2;
    a.Price = 9.5;
    a.BuyingDate = EncodeDateTime(2021, 5, 3, 0, 0, 0);
    a.LocDataHasChanged = true;
    state.LocalAnimals.append(a);
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QString path = QDir(folder).filePath(name);
        writeFile(path, readFile(path).replace("\r\n", "\r\r\n"));
    }
    state.LocalAnimals.clear();
    QStringList notices;
    ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank(), &notices), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
    EXPECT_EQ(state.LocalAnimals[1].name, a.name);
    EXPECT_EQ(state.LocalAnimals[1].note, a.note);
    EXPECT_EQ(state.LocalAnimals[1].NrOfAnimals, 2);
    state.LocalAnimals[1].LocDataHasChanged = true;
    EXPECT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
}

// A name whose first characters are the bytes of a byte-order mark in the file's code page (a
// name may come from the service): saved, it reads back as it was, and the tank's animals can
// be saved state.
TEST_F(AnimalFiles, ANameThatBeginsLikeAByteOrderMarkReadsBack) {
    for (const char* start : {"\u00ff\u00fe", "\u00fe\u00ff", "\u00ef\u00bb\u00bf"}) {
        const QString name = QString::fromUtf8(start) + QStringLiteral("Fisch K\u00fcche");
        SCOPED_TRACE(name.toStdString());
        state.LocalAnimals.clear();
        TAnimalRec a;
        a.ID = QStringLiteral("ANIMAL-1");
        a.name = name;
        a.LocDataHasChanged = true;
        state.LocalAnimals.append(a);
        ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
        state.LocalAnimals.clear();
        QStringList notices;
        ASSERT_EQ(LoadAllAnimals_Local(state, folder, tank(), &notices), 1) << notices.join('\n').toStdString();
        EXPECT_EQ(state.LocalAnimals[1].name, name);
        state.LocalAnimals[1].LocDataHasChanged = true;
        EXPECT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    }
}

// An animal file that is a link (to a synchronised folder): the save does not put a plain file
// in its place; the keeper is told, and the link and its file stay as they were.
TEST_F(AnimalFiles, AnAnimalFileThatIsALinkIsToldNotReplaced) {
    TAnimalRec a;
    a.ID = QStringLiteral("ANIMAL-1");
    a.name = QStringLiteral("Clownfish");
    a.LocDataHasChanged = true;
    state.LocalAnimals.append(a);
    ASSERT_TRUE(SaveAllAnimals_Local(state, folder, tank().TankID));
    const QString file = QDir(folder).filePath(QStringLiteral("Animal_0001.Txt"));
    const QString elsewhere = dir.filePath(QStringLiteral("synced/Animal_0001.Txt"));
    QDir().mkpath(QFileInfo(elsewhere).path());
    ASSERT_TRUE(QFile::rename(file, elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, file));
    const QByteArray before = readFile(elsewhere);
    state.LocalAnimals[1].name = QStringLiteral("Tang");
    state.LocalAnimals[1].LocDataHasChanged = true;
    QString error;
    EXPECT_FALSE(SaveAllAnimals_Local(state, folder, tank().TankID, &error));
    EXPECT_TRUE(error.contains(file)) << error.toStdString();
    // Why: the link, and what the keeper can do.
    EXPECT_TRUE(error.contains(UiText(4300))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(readFile(elsewhere), before);
}
