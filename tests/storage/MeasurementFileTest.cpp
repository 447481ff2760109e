#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <limits>
#include <random>

#include "StorageTestSupport.h"
#include "storage/LegacyMeasurements.h"
#include "storage/MeasurementFile.h"
#include "storage/RecordLine.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"
#include "support/Characters.h"
#include "support/ProcessState.h"

namespace {

// A record built byte by byte from the file's offsets (not by the encoder under test).
struct RawRecord {
    QByteArray b = QByteArray(4968, '\0');
    RawRecord& str(int off, const QByteArray& cp1252) {
        b[off] = static_cast<char>(cp1252.size());
        std::memcpy(b.data() + off + 1, cp1252.constData(), static_cast<size_t>(cp1252.size()));
        return *this;
    }
    RawRecord& dbl(int off, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, b.data() + off);
        return *this;
    }
    RawRecord& i32(int off, qint32 v) {
        qToLittleEndian(v, b.data() + off);
        return *this;
    }
    RawRecord& byte(int off, char v) {
        b[off] = v;
        return *this;
    }
};


// The fake of the sync service: records its calls and, when asked to upload, does what the
// service's upload does to the records.
class RecordingSync : public TankSyncServices {
public:
    bool loggedIn = false;
    TDateTime replyDate = 0;
    QStringList calls;
    QStringList notices;
    QString folderToInspect;
    QByteArray fileAtUpload; // the measurement file as it was when the upload ran

    bool NimboLoggedIn() override { return loggedIn; }
    int AddAllMatching_Nimbo_Measurements(AppState&, const QString& tankID, int tankIndex) override {
        calls << QStringLiteral("merge measurements %1 %2").arg(tankID).arg(tankIndex);
        return 0;
    }
    void AddAllMatching_Nimbo_Notes(AppState&, const QString& tankID) override { calls << "merge notes " + tankID; }
    int Sychronize_Measurements_2Nimbo(AppState& state, const QString& tankID) override {
        calls << "upload " + tankID;
        fileAtUpload = readFile(QDir(folderToInspect).filePath(MeasurementFileName));
        int n = 0;
        for (TMeasurementRec& r : state.LocalMeasurements) {
            if (!r.NeedsUpload) continue;
            r.NeedsUpload = false;
            r.lastChanged = replyDate;
            r.ChangedLocally = true;
            ++n;
        }
        return n;
    }
    RecordingSync() {
        NoticeSink = [this](const QString& text) { notices << text; };
    }
};

class MeasurementFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.DataFolder = dir.path();
        state.TankCount = 1;
        state.CurrentTankIndex = 0;
        state.MainGuiReady = true;
        state.TankList[0].TankID = QStringLiteral("TANK-0001");
        folder = dir.filePath(QStringLiteral("TANK-0001"));
        QDir().mkpath(folder);
        binPath = QDir(folder).filePath(MeasurementFileName);
        sync.folderToInspect = folder;
    }
    TMeasurementRec rec(const QString& id, TDateTime date) {
        TMeasurementRec r;
        r.ID = id;
        r.journalID = id + "-J";
        r.date = date;
        return r;
    }
    QTemporaryDir dir;
    AppState state;
    QString folder, binPath;
    RecordingSync sync;
};

} // namespace

TEST_F(MeasurementFileTest, HandBuiltRecordsLoadAndTrailingPartialRecordIsIgnored) {
    RawRecord a;
    a.str(0, "ID-A").str(256, "J-A").dbl(768, EncodeDateTime(2024, 1, 2, 3, 4, 5)).byte(776, 1).byte(777, 1).byte(778, 0)
        .dbl(784, EncodeDateTime(2023, 12, 24, 18, 0, 30)).str(792, "K\xfc" "che").i32(1048, 2).i32(1052, -3).i32(1056, 1)
        .str(1060, "ICP-77").dbl(1320 + 8 * 1, 12.5).byte(2120 + 1, 1).dbl(1320 + 8 * 67, 52.8).byte(2120 + 67, 1)
        .i32(4904, 3).dbl(4912, 34.8).dbl(4920, 1.0264).dbl(4928, 1.0262).dbl(4936, 53.1).dbl(4944, 35.1);
    RawRecord b;
    b.str(0, "ID-B").byte(2120 + 41, 1).byte(2120 + 40, 2); // slot 42 measured, slot 41's byte 2 is not "true"
    RawRecord c;
    c.str(0, "ID-C").byte(778, 1).byte(2120 + 4, 1).dbl(1320 + 8 * 4, 0.05);
    writeFile(binPath, a.b + b.b + c.b + QByteArray(100, 'x'));

    EXPECT_EQ(LoadAllMeasurements_Local(state, folder, 1), 3);
    const auto& m = state.LocalMeasurements;
    ASSERT_EQ(m.count(), 3);
    EXPECT_EQ(m[1].ID, "ID-A");
    EXPECT_EQ(m[1].journalID, "J-A");
    EXPECT_DOUBLE_EQ(m[1].lastChanged, EncodeDateTime(2024, 1, 2, 3, 4, 5));
    EXPECT_TRUE(m[1].NeedsUpload);
    EXPECT_FALSE(m[1].ChangedLocally); // cleared by the load
    EXPECT_DOUBLE_EQ(m[1].date, EncodeDateTime(2023, 12, 24, 18, 0, 30));
    EXPECT_EQ(m[1].comment, QStringLiteral("K\u00fcche"));
    EXPECT_EQ(m[1].smell, 2);
    EXPECT_EQ(m[1].color, -3);
    EXPECT_EQ(m[1].ICPVendor, 1);
    EXPECT_EQ(m[1].ICPAnalysisID, "ICP-77");
    EXPECT_DOUBLE_EQ(m[1].Values[2], 12.5);
    EXPECT_TRUE(m[1].Measured[2]);
    EXPECT_DOUBLE_EQ(m[1].Values[68], 52.8);
    EXPECT_TRUE(m[1].Measured[68]);
    EXPECT_FALSE(m[1].CommentOnly);
    EXPECT_EQ(m[1].SalinityToolState, 3);
    EXPECT_DOUBLE_EQ(m[1].RawSalinity, 34.8);
    EXPECT_DOUBLE_EQ(m[1].RawDensity, 1.0264);
    EXPECT_DOUBLE_EQ(m[1].RawRelDensity, 1.0262);
    EXPECT_DOUBLE_EQ(m[1].RawConductivity, 53.1);
    EXPECT_DOUBLE_EQ(m[1].SalinityPsu, 35.1);
    // Only slots 1..41 decide "comment only"; a flag byte other than 1 is not set.
    EXPECT_TRUE(m[2].Measured[42]);
    EXPECT_FALSE(m[2].Measured[41]);
    EXPECT_TRUE(m[2].CommentOnly);
    EXPECT_TRUE(m[2].CommentOnlyImported);
    EXPECT_TRUE(m[3].LocallyDeleted);
    EXPECT_FALSE(m[3].CommentOnly);
    EXPECT_EQ(state.MeasurementsLoadedLocally, 3);
}

TEST_F(MeasurementFileTest, ReservedBytesSurviveLoadChangeAndSave) {
    RawRecord a;
    a.str(0, "ID-A").str(792, "old comment");
    // Reserved and padding bytes as an earlier writer may have left them.
    const int reservedOffsets[] = {512, 700, 781, 783, 1316, 1319, 1320 + 8 * 68, 2119, 2120 + 68, 2219, 2220, 4000, 4903, 4908, 4952, 4967};
    for (int off : reservedOffsets) a.byte(off, static_cast<char>(0xA5));
    RawRecord b;
    b.str(0, "ID-B");
    writeFile(binPath, a.b + b.b);
    ASSERT_EQ(LoadAllMeasurements_Local(state, folder, 1), 2);

    state.LocalMeasurements[1].comment = QStringLiteral("new");
    state.LocalMeasurements[1].ChangedLocally = true;
    ASSERT_TRUE(SaveAllMeasurements_Local(state, folder));
    EXPECT_FALSE(state.LocalMeasurements[1].ChangedLocally);
    const QByteArray saved = readFile(binPath);
    ASSERT_EQ(saved.size(), 2 * 4968);
    for (int off : reservedOffsets) EXPECT_EQ(static_cast<unsigned char>(saved[off]), 0xA5) << off;
    EXPECT_EQ(saved.mid(792, 4), QByteArray("\x03new"));
    // The untouched record comes back byte for byte, but for the two comment-only flags that the
    // load sets.
    RawRecord bAsSaved = b;
    bAsSaved.byte(779, 1).byte(780, 1);
    EXPECT_EQ(saved.mid(4968), bAsSaved.b);

    // A new record has zeros in every reserved byte.
    const QByteArray fresh = EncodeMeasurementRecord(rec("ID-N", 45000.5));
    for (int off : reservedOffsets) EXPECT_EQ(fresh[off], '\0') << off;
}

// A value field may hold any eight bytes: NaN and the infinities read as no value (0, not
// measured) and leave the record's other fields as they are; 1e308 is a number and stays one.
// Nothing non-finite is written back.
TEST_F(MeasurementFileTest, NonFiniteValueFieldsReadAsNoValue) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    RawRecord a;
    a.str(0, "ID-A").dbl(784, 45000.5).i32(1048, 3); // identifier, date, smell
    // Slots 2, 3, 4 and 5 (offset 1320 + 8 x (slot - 1)), all flagged measured (2120 + slot - 1).
    const struct { int slot; double value; bool measured; double read; } fields[] = {
        {2, nan, false, 0}, {3, inf, false, 0}, {4, -inf, false, 0}, {5, 1e308, true, 1e308}, {6, 8.5, true, 8.5},
    };
    for (const auto& f : fields) a.dbl(1320 + 8 * (f.slot - 1), f.value).byte(2120 + f.slot - 1, 1);
    a.dbl(4912, nan); // the raw salinity
    const TMeasurementRec r = DecodeMeasurementRecord(a.b.constData());
    for (const auto& f : fields) {
        EXPECT_EQ(r.Measured[static_cast<size_t>(f.slot)], f.measured) << f.slot;
        EXPECT_EQ(r.Values[static_cast<size_t>(f.slot)], f.read) << f.slot;
    }
    EXPECT_EQ(r.RawSalinity, 0);
    EXPECT_EQ(r.ID, QStringLiteral("ID-A"));
    EXPECT_EQ(r.smell, 3);
    EXPECT_EQ(r.date, 45000.5);

    TMeasurementRec w = rec("ID-W", 45000.5);
    w.Values[2] = nan;
    w.Measured[2] = true;
    w.Values[3] = 7;
    w.Measured[3] = true;
    w.RawDensity = -inf;
    const QByteArray bytes = EncodeMeasurementRecord(w);
    const TMeasurementRec back = DecodeMeasurementRecord(bytes.constData());
    EXPECT_FALSE(back.Measured[2]);
    EXPECT_EQ(back.Values[2], 0);
    EXPECT_TRUE(back.Measured[3]);
    EXPECT_EQ(back.Values[3], 7);
    EXPECT_EQ(back.RawDensity, 0);
    double stored = 1;
    std::memcpy(&stored, bytes.constData() + 1320 + 8, 8);
    EXPECT_EQ(stored, 0) << "no NaN in the file";
}

// A comment keeps its 255 characters whatever its letters; the field, which older versions read,
// keeps what fits of it; once another version changed the field, the field is the comment.
TEST_F(MeasurementFileTest, CommentsKeepTheir255CharactersInEveryScript) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"); // one character, 25 bytes of UTF-8
    const QString lone = QStringLiteral("Wasser ") + QChar(0xD83D) + QStringLiteral(" blau");
    const struct {
        const char* what;
        QString comment, kept;
    } cases[] = {
        {"Cyrillic, 148 letters", RepeatedCharacters(QStringLiteral("Вода "), 148), RepeatedCharacters(QStringLiteral("Вода "), 148)},
        {"Greek, 255 letters", RepeatedCharacters(QStringLiteral("νερό "), 255), RepeatedCharacters(QStringLiteral("νερό "), 255)},
        {"Japanese, 255 letters", RepeatedCharacters(QStringLiteral("水槽の水"), 255), RepeatedCharacters(QStringLiteral("水槽の水"), 255)},
        {"emoji, 255 of them", RepeatedCharacters(QStringLiteral("🐠"), 255), RepeatedCharacters(QStringLiteral("🐠"), 255)},
        {"Cyrillic with emoji and combining marks, 255 characters", RepeatedCharacters(QStringLiteral("ж\u0301😀е\u0308 "), 255),
         RepeatedCharacters(QStringLiteral("ж\u0301😀е\u0308 "), 255)},
        {"Windows-1252 letters, 255 of them", RepeatedCharacters(QStringLiteral("Wasserqualität "), 255), RepeatedCharacters(QStringLiteral("Wasserqualität "), 255)},
        {"longer than 255: cut to 255", RepeatedCharacters(QStringLiteral("Привет "), 400), RepeatedCharacters(QStringLiteral("Привет "), 255)},
        {"a pair at the cut is not halved", QStringLiteral("a") + RepeatedCharacters(QStringLiteral("😀"), 300), QStringLiteral("a") + RepeatedCharacters(QStringLiteral("😀"), 254)},
        {"a letter keeps its marks at the cut", RepeatedCharacters(QStringLiteral("a"), 255) + QStringLiteral("\u0301\u0323b"),
         RepeatedCharacters(QStringLiteral("a"), 255) + QStringLiteral("\u0301\u0323")},
        {"an emoji of joined emoji at the cut stays whole", RepeatedCharacters(QStringLiteral("a"), 254) + family + QStringLiteral("b"),
         RepeatedCharacters(QStringLiteral("a"), 254) + family},
        {"characters of many bytes: as many as the file holds", RepeatedCharacters(family, 255), RepeatedCharacters(family, 2422 / 25)},
        {"half of a pair on its own", lone, QStringLiteral("Wasser \uFFFD blau")},
    };
    for (const auto& c : cases) {
        TMeasurementRec r = rec("ID-C", 45000.5);
        r.comment = c.comment;
        const QByteArray bytes = EncodeMeasurementRecord(r);
        ASSERT_EQ(bytes.size(), 4968) << c.what;
        EXPECT_EQ(DecodeMeasurementRecord(bytes.constData()).comment, c.kept) << c.what;
        EXPECT_EQ(KeptComment(c.comment), c.kept) << c.what << ": the same text in memory as in the file";
        // What an older version reads: the field, a beginning of the comment.
        const int n = static_cast<unsigned char>(bytes[792]);
        const QString field = DecodeCp1252(bytes.mid(793, n));
        EXPECT_TRUE(c.kept.startsWith(field)) << c.what;
        EXPECT_FALSE(field.isEmpty()) << c.what;

        // Another version edited the comment: its field counts, whatever the block still holds.
        QByteArray edited = bytes;
        const QByteArray other = "edited elsewhere";
        edited[792] = static_cast<char>(other.size());
        edited.replace(793, other.size(), other);
        EXPECT_EQ(DecodeMeasurementRecord(edited.constData()).comment, QString::fromLatin1(other)) << c.what;

        // A short comment saved over a long one leaves no block behind.
        TMeasurementRec shorter = DecodeMeasurementRecord(bytes.constData());
        shorter.comment = QStringLiteral("kurz");
        const QByteArray again = EncodeMeasurementRecord(shorter);
        EXPECT_EQ(DecodeMeasurementRecord(again.constData()).comment, QStringLiteral("kurz")) << c.what;
    }
}

// An older version's edit of the field is the comment, also when the edited field has the same
// 16-bit checksum as the one the whole comment was written with; a block of the first form is
// read while its field is the one its text gives.
TEST_F(MeasurementFileTest, AnEditOfTheFieldElsewhereIsNeverTakenForTheOldOne) {
    const QString whole = QStringLiteral("Вода: ") + QString(60, QChar(0x0436));
    TMeasurementRec r = rec("ID-T", 45000.5);
    r.comment = whole;
    const QByteArray bytes = EncodeMeasurementRecord(r);
    const int n = static_cast<unsigned char>(bytes[792]);
    const QByteArray field = bytes.mid(792, 1 + n);
    ASSERT_LT(DecodeCp1252(field.mid(1)).size(), whole.size()) << "the field does not hold it all";
    ASSERT_EQ(DecodeMeasurementRecord(bytes.constData()).comment, whole);
    // An edit of the same length and checksum as the field, as an older version might write.
    QByteArray collision;
    for (int i = 0; i < 1 << 20 && collision.isEmpty(); ++i) {
        QByteArray text = QByteArray("Wasserwechsel ") + QByteArray::number(i);
        text = text.leftJustified(n, ' ', true);
        const QByteArray candidate = char(n) + text;
        if (candidate != field && qChecksum(candidate) == qChecksum(field)) collision = text;
    }
    ASSERT_FALSE(collision.isEmpty());
    const auto withField = [](QByteArray record, const QByteArray& text) {
        record[792] = static_cast<char>(text.size());
        record.replace(793, text.size(), text);
        return record;
    };
    EXPECT_EQ(DecodeMeasurementRecord(withField(bytes, collision).constData()).comment, QString::fromLatin1(collision));

    // The first form: "OCm1", the field's checksum in 32 bits, a 16-bit length, the text.
    QByteArray first = bytes;
    const QByteArray utf8 = whole.toUtf8();
    QByteArray block = QByteArray("OCm1") + QByteArray(6, '\0') + utf8;
    qToLittleEndian(static_cast<quint32>(qChecksum(field)), block.data() + 4);
    qToLittleEndian(static_cast<quint16>(utf8.size()), block.data() + 8);
    first.replace(2220, block.size(), block);
    EXPECT_EQ(DecodeMeasurementRecord(first.constData()).comment, whole);
    EXPECT_EQ(DecodeMeasurementRecord(withField(first, collision).constData()).comment, QString::fromLatin1(collision));
}

TEST_F(MeasurementFileTest, SavesOnlyWhenSomethingChangedOrForced) {
    state.LocalMeasurements.append(rec("A", 45000));
    ASSERT_TRUE(SaveAllMeasurements_Local(state, folder));
    EXPECT_FALSE(QFile::exists(binPath)); // nothing marked changed: nothing written

    state.LocalMeasurements[1].ChangedLocally = true;
    ASSERT_TRUE(SaveAllMeasurements_Local(state, folder));
    EXPECT_EQ(readFile(binPath).size(), 4968);

    // Deleting the last measurement and a forced save leave a 0-byte file, which loads as none.
    state.LocalMeasurements.clear();
    state.ForceLocalSave = true;
    ASSERT_TRUE(SaveAllMeasurements_Local(state, folder));
    state.ForceLocalSave = false;
    EXPECT_TRUE(QFile::exists(binPath));
    EXPECT_EQ(readFile(binPath).size(), 0);
    EXPECT_EQ(LoadAllMeasurements_Local(state, folder, 1), 0);

    // The folder is created when missing.
    const QString newFolder = dir.filePath(QStringLiteral("NEW-TANK"));
    state.LocalMeasurements.append(rec("B", 45000));
    state.ForceLocalSave = true;
    ASSERT_TRUE(SaveAllMeasurements_Local(state, newFolder));
    EXPECT_TRUE(QFile::exists(QDir(newFolder).filePath(MeasurementFileName)));
}

TEST_F(MeasurementFileTest, AFileOfManyRecordsHoldsEveryRecordInItsPlace) {
    // Lists around the sizes the file is written in pieces of, with a leftover of a piece.
    for (const int n : {255, 256, 257, 600}) {
        SCOPED_TRACE(n);
        state.LocalMeasurements.clear();
        QByteArray expected;
        for (int i = 0; i < n; ++i) {
            TMeasurementRec r = rec(QStringLiteral("R-%1").arg(i), 45000 + i);
            r.comment = QStringLiteral("Wasserwechsel %1 l").arg(i);
            r.Values[4] = 400 + i;
            r.Measured[4] = i % 3 == 0;
            r.ChangedLocally = true;
            state.LocalMeasurements.append(r);
            r.ChangedLocally = true;
            expected += EncodeMeasurementRecord(r);
        }
        ASSERT_TRUE(SaveAllMeasurements_Local(state, folder));
        EXPECT_TRUE(readFile(binPath) == expected);
        ASSERT_EQ(LoadAllMeasurements_Local(state, folder, 1), n);
        EXPECT_EQ(state.LocalMeasurements[n].ID, QStringLiteral("R-%1").arg(n - 1));
    }
}

TEST_F(MeasurementFileTest, ListOverTheCapLoadsTheCapWarnsAndIsNotSavedBack) {
    QByteArray bytes;
    bytes.reserve(10001 * 4968);
    for (int i = 0; i < 10001; ++i) bytes += RawRecord().str(0, "ID-" + QByteArray::number(i)).dbl(784, 40000 + i).b;
    writeFile(binPath, bytes);
    QStringList notices;
    EXPECT_EQ(LoadAllMeasurements_Local(state, folder, 1, &notices), 10000);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("10000"));
    // Every record is read from its own place in the file, in the file's order.
    for (int k : {1, 200, 201, 4567, 10000}) {
        EXPECT_EQ(state.LocalMeasurements[k].ID, QStringLiteral("ID-%1").arg(k - 1)) << k;
        EXPECT_DOUBLE_EQ(state.LocalMeasurements[k].date, 40000 + k - 1) << k;
    }
    state.LocalMeasurements[1].ChangedLocally = true;
    QString error;
    EXPECT_FALSE(SaveAllMeasurements_Local(state, folder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(binPath).size(), 10001LL * 4968); // the full file is untouched
}

// A file that cannot be read is told in the user's language, and the tank's measurements are not
// saved over it.
TEST_F(MeasurementFileTest, AnUnreadableFileIsToldInTheChosenLanguage) {
    ASSERT_TRUE(QDir().mkpath(binPath)); // a folder where the file should be: it opens for no one
    const struct { int language; const char* begins; } cases[] = {
        {1, "Die Messwertdatei \""}, {2, "The measurement file \""}, {4, "Le fichier des mesures \""},
        {5, "Het meetbestand \""}, {6, "No se puede leer el archivo de mediciones \""},
    };
    for (const auto& c : cases) {
        const ProcessStateGuard language(c.language);
        QStringList notices;
        EXPECT_EQ(LoadAllMeasurements_Local(state, folder, 1, &notices), 0);
        ASSERT_EQ(notices.size(), 1) << c.language;
        EXPECT_TRUE(notices[0].startsWith(QString::fromUtf8(c.begins))) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].contains(binPath)) << notices[0].toStdString();
        EXPECT_TRUE(state.SaveBlocked.Measurements);
    }
}

TEST_F(MeasurementFileTest, DuplicateIdentifiersAreRepairedAndTheFileRewritten) {
    const struct { QStringList ids; int replaced; QStringList kept; } cases[] = {
        {{"X", "Y", "X"}, 1, {"", "Y", "X"}},
        {{"X", "X", "X"}, 2, {"", "", "X"}},
        {{"X", "x", "Y"}, 0, {"X", "x", "Y"}}, // letter case counts
        // Interleaved groups: the records 1 (B, again at 3), 2 (A, again at 5) and 3 (B, again
        // at 6) are renamed; the last of each group keeps its name.
        {{"B", "A", "B", "C", "A", "B"}, 3, {"", "", "", "C", "A", "B"}},
        {{"X", "XY", "X", "XY"}, 2, {"", "", "X", "XY"}}, // a name that begins another is another
    };
    for (const auto& c : cases) {
        QByteArray bytes;
        for (const QString& id : c.ids) bytes += RawRecord().str(0, id.toLatin1()).b;
        writeFile(binPath, bytes);
        sync.notices.clear();
        ASSERT_TRUE(LoadAndMergeMeasurements(state, sync).loaded);
        for (int i = 0; i < c.ids.size(); ++i) {
            const QString id = state.LocalMeasurements[i + 1].ID;
            if (c.kept[i].isEmpty()) EXPECT_EQ(id.size(), 57 + (id.size() == 58)) << id.toStdString();
            else EXPECT_EQ(id, c.kept[i]);
        }
        if (c.replaced > 0) {
            ASSERT_EQ(sync.notices.size(), 1);
            EXPECT_EQ(sync.notices[0], QStringLiteral("Programm Information: %1 Non-Unique GUIDs have been replaced").arg(c.replaced));
            // Rewritten at once: the new identifiers are in the file.
            EXPECT_EQ(readFile(binPath).mid(1, 57), state.LocalMeasurements[1].ID.left(57).toLatin1());
        } else {
            EXPECT_TRUE(sync.notices.isEmpty());
        }
    }
}

// The rule as it reads: a record is renamed when some later record has its name as read; of the
// others nothing changes. Random lists of a few names, empty and differing in case among them.
TEST_F(MeasurementFileTest, DuplicateIdentifiersFollowTheRuleOfALaterNamesake) {
    const QString names[] = {"A", "a", "AB", "", "B"};
    std::mt19937 rng(11);
    for (int round = 0; round < 30; ++round) {
        state.LocalMeasurements.clear();
        const int n = 1 + static_cast<int>(rng() % 40);
        QStringList ids;
        for (int i = 0; i < n; ++i) ids << names[rng() % 5];
        for (const QString& id : ids) state.LocalMeasurements.append(rec(id, 45000));
        int expected = 0;
        std::vector<bool> renamed(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n && !renamed[static_cast<size_t>(i)]; ++j)
                if (ids[j] == ids[i]) renamed[static_cast<size_t>(i)] = true;
        for (bool r : renamed) expected += r;
        ASSERT_EQ(ReplaceDoubleGUIDs_Measurements_Local(state), expected) << ids.join(',').toStdString();
        QSet<QString> newNames;
        for (int i = 0; i < n; ++i) {
            const QString id = state.LocalMeasurements[i + 1].ID;
            if (!renamed[static_cast<size_t>(i)]) {
                EXPECT_EQ(id, ids[i]) << i;
                continue;
            }
            EXPECT_GE(id.size(), 57) << "a new extended identifier";
            newNames.insert(id);
        }
        EXPECT_EQ(newNames.size(), expected) << "every new identifier is a new one";
    }
}

TEST_F(MeasurementFileTest, SortMatchesTheSelectionSortAndStoresCorrectedDates) {
    // A reference: the selection sort taking the first of equal dates, swapping into place.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        state.LocalMeasurements.clear();
        const int n = 2 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i)
            state.LocalMeasurements.append(rec(QString::number(i), 45000 + static_cast<int>(rng() % 6) + (rng() % 2 ? 0.5 : 0)));
        std::vector<TMeasurementRec> ref(state.LocalMeasurements.begin(), state.LocalMeasurements.end());
        for (auto& r : ref) r.date = CorrectTDateTime(r.date);
        for (size_t i = 0; i < ref.size(); ++i) {
            size_t m = i;
            for (size_t j = i + 1; j < ref.size(); ++j)
                if (ref[j].date < ref[m].date) m = j;
            std::swap(ref[i], ref[m]);
        }
        SortLocalMeasurementData(state);
        QStringList got, want;
        for (const auto& r : state.LocalMeasurements) got << r.ID;
        for (const auto& r : ref) want << r.ID;
        ASSERT_EQ(got, want) << "round " << round;
    }
    // A date at exactly midnight is stored back corrected.
    state.LocalMeasurements.clear();
    state.LocalMeasurements.append(rec("late", EncodeDateTime(2024, 3, 7, 0, 0, 0)));
    state.LocalMeasurements.append(rec("early", EncodeDateTime(2024, 3, 6, 23, 30, 0)));
    SortLocalMeasurementData(state);
    EXPECT_EQ(state.LocalMeasurements[1].ID, "early");
    EXPECT_DOUBLE_EQ(state.LocalMeasurements[2].date, CorrectTDateTime(EncodeDateTime(2024, 3, 7)));
    EXPECT_NE(state.LocalMeasurements[2].date, EncodeDateTime(2024, 3, 7));
}

TEST_F(MeasurementFileTest, LatestNutrientsPerTankSkippingDeletedRecords) {
    auto measured = [&](int slot, double v, bool deleted = false) {
        TMeasurementRec r = rec("r", 45000);
        r.Measured[static_cast<size_t>(slot)] = true;
        r.Values[static_cast<size_t>(slot)] = v;
        r.LocallyDeleted = deleted;
        state.LocalMeasurements.append(r);
    };
    measured(1, 0.02);
    measured(2, 5);
    measured(2, 8);
    measured(5, 0.4, true); // deleted: not counted
    NutrientValues v = FindLastWPsSaved(state);
    EXPECT_DOUBLE_EQ(v.NO2, 0.02);
    EXPECT_DOUBLE_EQ(v.NO3, 8);
    // Counting every record, deleted or not, would show the deleted reading's 0.4.
    EXPECT_DOUBLE_EQ(v.PO4, 0);
    // Another tank that never measured NO2 shows 0, not the previous tank's value (carried
    // over from one run to the next it would show the 0.02 above).
    state.LocalMeasurements.clear();
    measured(7, 0.1);
    v = FindLastWPsSaved(state);
    EXPECT_DOUBLE_EQ(v.NO2, 0);
    EXPECT_DOUBLE_EQ(v.NH4, 0.1);
}

TEST_F(MeasurementFileTest, LoadOrderMergesOnlyWhenLoggedIn) {
    RawRecord a;
    a.str(0, "A").dbl(784, 45001).byte(776, 1);
    writeFile(binPath, a.b + RawRecord().str(0, "B").dbl(784, 45000).b);

    ASSERT_TRUE(LoadAndMergeMeasurements(state, sync).loaded);
    EXPECT_TRUE(sync.calls.isEmpty());
    EXPECT_EQ(state.LocalMeasurements[1].ID, "B"); // sorted

    sync.loggedIn = true;
    ASSERT_TRUE(LoadAndMergeMeasurements(state, sync).loaded);
    EXPECT_EQ(sync.calls, (QStringList{"merge measurements TANK-0001 0", "merge notes TANK-0001", "upload TANK-0001"}));

    // Nothing before the window is painted, or without tanks.
    sync.calls.clear();
    state.MainGuiReady = false;
    EXPECT_FALSE(LoadAndMergeMeasurements(state, sync).loaded);
    state.MainGuiReady = true;
    state.TankCount = 0;
    EXPECT_FALSE(LoadAndMergeMeasurements(state, sync).loaded);
    EXPECT_TRUE(sync.calls.isEmpty());
}

TEST_F(MeasurementFileTest, SaveOrderUploadsBeforeSavingAndTheFileShowsIt) {
    state.LocalMeasurements.append(rec("A", 45000));
    state.LocalMeasurements[1].NeedsUpload = true;
    state.LocalMeasurements[1].ChangedLocally = true;
    writeFile(binPath, QByteArray());
    sync.loggedIn = true;
    sync.replyDate = EncodeDateTime(2024, 5, 6, 7, 8, 9);
    ASSERT_TRUE(SaveMeasurementsAndSynchronizeWithNimbo(state, sync));
    EXPECT_EQ(sync.calls, QStringList{"upload TANK-0001"});
    EXPECT_EQ(sync.fileAtUpload.size(), 0); // the upload ran before the save
    ASSERT_EQ(LoadAllMeasurements_Local(state, folder, 1), 1);
    EXPECT_FALSE(state.LocalMeasurements[1].NeedsUpload);
    EXPECT_DOUBLE_EQ(state.LocalMeasurements[1].lastChanged, sync.replyDate);
    EXPECT_FALSE(state.ForceLocalSave);

    // Not logged in: no upload, the flag stays in the file.
    sync.loggedIn = false;
    sync.calls.clear();
    state.LocalMeasurements[1].NeedsUpload = true;
    state.LocalMeasurements[1].ChangedLocally = true;
    ASSERT_TRUE(SaveMeasurementsAndSynchronizeWithNimbo(state, sync));
    EXPECT_TRUE(sync.calls.isEmpty());
    ASSERT_EQ(LoadAllMeasurements_Local(state, folder, 1), 1);
    EXPECT_TRUE(state.LocalMeasurements[1].NeedsUpload);
}

TEST_F(MeasurementFileTest, UnsafeTankIdentifierIsSkippedAndReported) {
    state.TankList[0].TankID = QStringLiteral("../outside");
    EXPECT_FALSE(LoadAndMergeMeasurements(state, sync).loaded);
    EXPECT_FALSE(SaveMeasurementsAndSynchronizeWithNimbo(state, sync));
    ASSERT_EQ(sync.notices.size(), 2);
    EXPECT_TRUE(sync.notices[0].contains("../outside"));
}

TEST_F(MeasurementFileTest, LegacyImportFromTheOldestPlace) {
    DecimalSeparatorScope point(QLatin1Char('.'));
    const QString oldest = dir.filePath(QStringLiteral("WP_1.Txt"));
    const QString flags40 = QStringLiteral("1000100000000000000000000000000000000000");
    QString full = QStringLiteral("<|07/03/2024 10:30:00|><|0,02|><|1.234,5|><|0|><|0|><|0.4|><|0|><|0|><|0|><|0|><|0|><|0|>"
                                  "<|34,8|><|0|><|0|><|%1|><|note<@CR@>two|><|ID-1|><|J-1|><|01/03/2024 08:00:01|>").arg(flags40);
    for (int k = 21; k <= 47; ++k) full += FrameField(k == 21 ? QStringLiteral("7,5") : QString());
    full += FrameField("0") + FrameField("2"); // 48, 49
    full += FrameField("34.8") + FrameField("1.0264") + FrameField("1.0262") + FrameField("53"); // 50-53
    full += FrameField("1") + FrameField("9,9"); // slot 42
    for (int k = 56; k <= 71; ++k) full += FrameField("0");
    full += FrameField("1"); // 72 needs upload
    QByteArray file = full.toLatin1() + "\r\n";
    file += "<|08/03/2024|><|1|><|2|>\r\n";                                   // short: no identifiers, no slot 42
    file += "<|09/03/2024|><|1|><|2|><|3|><|4|><|5|><|6|><|7|><|8|><|9|><|10|><|11|><|12|><|13|><|14|><|x|><||><||><||><||>"
            + QByteArray("<||>").repeated(27) + "<|0|><|x|>\r\n";               // field 49 "x"
    file += "short\r\n";                                                        // under 20 characters
    file += "<|10/03/2024|><|5|><|6|>\r\n";
    writeFile(oldest, file);

    QStringList notices;
    EXPECT_EQ(LoadAllMeasurements_Local(state, folder, 1, &notices), 3);
    EXPECT_FALSE(QFile::exists(oldest));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(LegacyMeasurementFileName)));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_TRUE(notices[0].startsWith("Error importing this line<|09/03/2024|>"));
    // The file with the unreadable line is kept, since the text file goes once the binary file
    // holds the measurements.
    const QString kept = QDir(folder).filePath(LegacyMeasurementFileName) + QStringLiteral(".unread");
    EXPECT_TRUE(notices[1].contains(kept)) << notices[1].toStdString();
    EXPECT_EQ(readFile(kept), file);

    const auto& m = state.LocalMeasurements;
    ASSERT_EQ(m.count(), 3);
    EXPECT_DOUBLE_EQ(m[1].date, EncodeDateTime(2024, 3, 7, 10, 30, 0));
    EXPECT_DOUBLE_EQ(m[1].Values[1], 0.02);
    EXPECT_DOUBLE_EQ(m[1].Values[2], 1234.5);
    EXPECT_DOUBLE_EQ(m[1].Values[12], 34.8);
    EXPECT_DOUBLE_EQ(m[1].Values[15], 7.5);
    EXPECT_TRUE(m[1].Measured[1]);
    EXPECT_TRUE(m[1].Measured[5]);
    EXPECT_FALSE(m[1].Measured[2]);
    EXPECT_FALSE(m[1].Measured[41]);
    EXPECT_EQ(m[1].comment, QStringLiteral("note\r\ntwo"));
    EXPECT_EQ(m[1].ID, "ID-1");
    EXPECT_DOUBLE_EQ(m[1].lastChanged, EncodeDateTime(2024, 3, 1, 8, 0, 1));
    EXPECT_EQ(m[1].SalinityToolState, 2);
    EXPECT_DOUBLE_EQ(m[1].RawDensity, 1.0264);
    EXPECT_TRUE(m[1].Measured[42]);
    EXPECT_DOUBLE_EQ(m[1].Values[42], 9.9);
    EXPECT_TRUE(m[1].NeedsUpload);
    EXPECT_FALSE(m[1].ChangedLocally);
    // The short line starts from a cleared record: new identifiers, nothing of line 1.
    EXPECT_EQ(m[2].ID.size() >= 57, true);
    EXPECT_NE(m[2].ID, m[2].journalID);
    EXPECT_FALSE(m[2].Measured[42]);
    EXPECT_FALSE(m[2].NeedsUpload);
    EXPECT_TRUE(m[2].CommentOnly);
    EXPECT_DOUBLE_EQ(m[3].Values[1], 5);
    EXPECT_GT(m[3].lastChanged, Now() - 1); // no stamp: the present
}
