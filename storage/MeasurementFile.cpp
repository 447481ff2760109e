#include "storage/MeasurementFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Identifiers.h"
#include "core/SelectionSort.h"
#include "i18n/TextTable.h"
#include "storage/LegacyMeasurements.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"

namespace {
// Rows of the text table.
constexpr int kRowFolderNotCreated = 2015, kRowMeasurementsNotComplete = 2017, kRowMeasurementFileUnreadable = 2021,
              kRowTooManyMeasurements = 2025;

// Offsets of the record.
constexpr int oID = 0, oJournalID = 256, oLastChanged = 768, oNeedsUpload = 776, oChangedLocally = 777,
              oLocallyDeleted = 778, oCommentOnly = 779, oCommentOnlyImported = 780, oDate = 784, oComment = 792,
              oSmell = 1048, oColor = 1052, oICPVendor = 1056, oICPAnalysisID = 1060, oValues = 1320, oMeasured = 2120,
              oToolState = 4904, oRawSalinity = 4912, oRawDensity = 4920, oRawRelDensity = 4928,
              oRawConductivity = 4936, oSalinityPsu = 4944;

// The reserved and padding ranges, in the order ReservedBytes keeps them: the reserved short
// string, padding, padding, values and flags of slots 69..100, the reserved block, padding, the
// reserved tail.
struct Range {
    int offset, size;
};
constexpr Range kReserved[] = {
    {512, 256}, {781, 3}, {1316, 4}, {oValues + 8 * MeasurementSlots, 8 * (100 - MeasurementSlots)},
    {oMeasured + MeasurementSlots, 100 - MeasurementSlots}, {2220, 2684}, {4908, 4}, {4952, 16},
};
constexpr int reservedTotal() {
    int n = 0;
    for (const Range& r : kReserved) n += r.size;
    return n;
}
constexpr int kReservedTotal = reservedTotal();

void putDouble(char* p, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian(bits, p);
}
double getDouble(const char* p) {
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}
void putInt(char* p, int v) { qToLittleEndian(static_cast<qint32>(v), p); }
int getInt(const char* p) { return qFromLittleEndian<qint32>(p); }
void putFlag(char* p, bool v) { *p = v ? 1 : 0; }
// A salinity reading that is no number counts as none (0: the conversion found nothing).
double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }
bool getFlag(const char* p) { return *p == 1; }

void putShortString(char* p, const QString& s) {
    const QByteArray b = EncodeCp1252(s, 255);
    *p = static_cast<char>(static_cast<unsigned char>(b.size()));
    std::memcpy(p + 1, b.constData(), static_cast<size_t>(b.size()));
}
QString getShortString(const char* p) {
    const int len = static_cast<unsigned char>(*p);
    return DecodeCp1252(QByteArray(p + 1, len));
}

// The whole comment beside its field. The field holds 255 bytes of Windows-1252, in which a letter
// the code page lacks takes an escape of ten or eleven bytes: a comment of such letters would be
// cut far below its 255 characters. Such a comment is kept whole, in UTF-8, in the reserved block
// of the record, which every version reads past and writes back as it found it; the field keeps
// what fits, as before. The block holds a copy of the field's bytes it was written with: once
// another version changed the field, the field is the comment.
//   "OCm2", the field's 256 bytes as written, a 16-bit length, the UTF-8 text.
// Blocks of the first form ("OCm1", a 16-bit checksum of the field in 32 bits, the length, the
// text) are read while the field is what the text gives.
constexpr int oWholeComment = 2220, kWholeCommentRoom = 2684;
constexpr char kWholeCommentMark[4] = {'O', 'C', 'm', '2'}, kFirstWholeCommentMark[4] = {'O', 'C', 'm', '1'};
constexpr int kFieldBytes = 256, oCommentLength = 4 + kFieldBytes, oCommentText = oCommentLength + 2;
static_assert(oCommentText + MaxCommentUtf8Bytes == kWholeCommentRoom, "the longest comment fills the block");

// The field's significant bytes: its length and that many characters.
QByteArrayView fieldBytes(const char* field) { return QByteArrayView(field, 1 + static_cast<unsigned char>(*field)); }

void putWholeComment(char* d, const QString& comment) {
    char* block = d + oWholeComment;
    const bool marked = std::memcmp(block, kWholeCommentMark, 4) == 0 || std::memcmp(block, kFirstWholeCommentMark, 4) == 0;
    if (getShortString(d + oComment) == comment) {
        // The field holds it all: no block (one an earlier text left is made void).
        if (marked) std::memset(block, 0, 4);
        return;
    }
    const QByteArray utf8 = comment.toUtf8();
    if (utf8.size() > MaxCommentUtf8Bytes) return;
    std::memcpy(block, kWholeCommentMark, 4);
    std::memcpy(block + 4, d + oComment, kFieldBytes);
    qToLittleEndian(static_cast<quint16>(utf8.size()), block + oCommentLength);
    std::memcpy(block + oCommentText, utf8.constData(), static_cast<size_t>(utf8.size()));
}

// The whole comment when the block holds one written with the field as it is; else the field's.
QString getComment(const char* d) {
    const char* block = d + oWholeComment;
    const QByteArrayView field = fieldBytes(d + oComment);
    if (std::memcmp(block, kWholeCommentMark, 4) == 0) {
        const int n = qFromLittleEndian<quint16>(block + oCommentLength);
        if (n <= MaxCommentUtf8Bytes && QByteArrayView(block + 4, field.size()) == field)
            return KeptComment(QString::fromUtf8(block + oCommentText, n));
    } else if (std::memcmp(block, kFirstWholeCommentMark, 4) == 0) {
        const int n = qFromLittleEndian<quint16>(block + 8);
        if (n + 10 <= kWholeCommentRoom && qFromLittleEndian<quint32>(block + 4) == qChecksum(field)) {
            const QString text = QString::fromUtf8(block + 10, n);
            if (EncodeCp1252(text, 255) == field.sliced(1)) return KeptComment(text);
        }
    }
    return getShortString(d + oComment);
}

} // namespace

namespace {
// One record into its MeasurementRecordSize bytes at d, which are zero.
void encodeRecordInto(const TMeasurementRec& rec, char* d) {
    if (rec.ReservedBytes.size() == kReservedTotal) {
        const char* src = rec.ReservedBytes.constData();
        for (const Range& r : kReserved) {
            std::memcpy(d + r.offset, src, static_cast<size_t>(r.size));
            src += r.size;
        }
    }
    putShortString(d + oID, rec.ID);
    putShortString(d + oJournalID, rec.journalID);
    putDouble(d + oLastChanged, rec.lastChanged);
    putFlag(d + oNeedsUpload, rec.NeedsUpload);
    putFlag(d + oChangedLocally, rec.ChangedLocally);
    putFlag(d + oLocallyDeleted, rec.LocallyDeleted);
    putFlag(d + oCommentOnly, rec.CommentOnly);
    putFlag(d + oCommentOnlyImported, rec.CommentOnlyImported);
    putDouble(d + oDate, rec.date);
    const QString comment = KeptComment(rec.comment);
    putShortString(d + oComment, comment);
    putWholeComment(d, comment);
    putInt(d + oSmell, rec.smell);
    putInt(d + oColor, rec.color);
    putInt(d + oICPVendor, rec.ICPVendor);
    putShortString(d + oICPAnalysisID, rec.ICPAnalysisID);
    // A value that is no number (NaN, infinite) is written as no value: 0, not measured.
    for (int s = 1; s <= MeasurementSlots; ++s) {
        const double v = rec.Values[static_cast<size_t>(s)];
        const bool number = std::isfinite(v);
        putDouble(d + oValues + 8 * (s - 1), number ? v : 0);
        putFlag(d + oMeasured + (s - 1), number && rec.Measured[static_cast<size_t>(s)]);
    }
    putInt(d + oToolState, rec.SalinityToolState);
    putDouble(d + oRawSalinity, finiteOr0(rec.RawSalinity));
    putDouble(d + oRawDensity, finiteOr0(rec.RawDensity));
    putDouble(d + oRawRelDensity, finiteOr0(rec.RawRelDensity));
    putDouble(d + oRawConductivity, finiteOr0(rec.RawConductivity));
    putDouble(d + oSalinityPsu, finiteOr0(rec.SalinityPsu));
}
} // namespace

QByteArray EncodeMeasurementRecord(const TMeasurementRec& rec) {
    QByteArray out(MeasurementRecordSize, '\0');
    encodeRecordInto(rec, out.data());
    return out;
}

TMeasurementRec DecodeMeasurementRecord(const char* d) {
    TMeasurementRec rec;
    rec.ID = getShortString(d + oID);
    rec.journalID = getShortString(d + oJournalID);
    rec.lastChanged = getDouble(d + oLastChanged);
    rec.NeedsUpload = getFlag(d + oNeedsUpload);
    rec.ChangedLocally = getFlag(d + oChangedLocally);
    rec.LocallyDeleted = getFlag(d + oLocallyDeleted);
    rec.CommentOnly = getFlag(d + oCommentOnly);
    rec.CommentOnlyImported = getFlag(d + oCommentOnlyImported);
    rec.date = getDouble(d + oDate);
    rec.comment = getComment(d);
    rec.smell = getInt(d + oSmell);
    rec.color = getInt(d + oColor);
    rec.ICPVendor = getInt(d + oICPVendor);
    rec.ICPAnalysisID = getShortString(d + oICPAnalysisID);
    // A value field may hold any eight bytes: one that is no number (NaN, infinite) is read as
    // no value, and the record's other fields stay as they are.
    for (int s = 1; s <= MeasurementSlots; ++s) {
        const double v = getDouble(d + oValues + 8 * (s - 1));
        const bool number = std::isfinite(v);
        rec.Values[static_cast<size_t>(s)] = number ? v : 0;
        rec.Measured[static_cast<size_t>(s)] = number && getFlag(d + oMeasured + (s - 1));
    }
    rec.SalinityToolState = getInt(d + oToolState);
    rec.RawSalinity = finiteOr0(getDouble(d + oRawSalinity));
    rec.RawDensity = finiteOr0(getDouble(d + oRawDensity));
    rec.RawRelDensity = finiteOr0(getDouble(d + oRawRelDensity));
    rec.RawConductivity = finiteOr0(getDouble(d + oRawConductivity));
    rec.SalinityPsu = finiteOr0(getDouble(d + oSalinityPsu));
    bool anySet = false;
    for (const Range& r : kReserved)
        for (int i = 0; i < r.size && !anySet; ++i) anySet = d[r.offset + i] != 0;
    if (anySet) {
        rec.ReservedBytes.reserve(kReservedTotal);
        for (const Range& r : kReserved) rec.ReservedBytes.append(d + r.offset, r.size);
    }
    return rec;
}

bool SaveAllMeasurements_Local(AppState& state, const QString& tankFolder, QString* error) {
    auto& list = state.LocalMeasurements;
    const bool changed = std::any_of(list.begin(), list.end(), [](const TMeasurementRec& r) { return r.ChangedLocally; });
    if (!changed && !state.ForceLocalSave) return true;
    if (state.SaveBlocked.Measurements) {
        if (error) *error = UiText(kRowMeasurementsNotComplete);
        return false;
    }
    if (!EnsureFolder(tankFolder)) {
        if (error) *error = UiText(kRowFolderNotCreated).arg(tankFolder);
        return false;
    }
    // The records go into the file a few hundred at a time, each straight into its place in one
    // piece of memory used again for the next: the file's whole size is never held.
    constexpr qsizetype kRecordsPerPiece = 256;
    auto record = list.begin();
    const auto end = list.end();
    QByteArray buffer;
    const auto next = [&](QByteArray& piece) {
        if (record == end) return false;
        qsizetype n = 0;
        buffer.fill('\0', kRecordsPerPiece * MeasurementRecordSize);
        for (char* at = buffer.data(); record != end && n < kRecordsPerPiece; ++record, ++n, at += MeasurementRecordSize)
            encodeRecordInto(*record, at);
        piece = QByteArray::fromRawData(buffer.constData(), n * MeasurementRecordSize);
        return true;
    };
    const QString path = QDir(tankFolder).filePath(MeasurementFileName);
    if (QString why; !WriteWholeFile(path, next, &why)) {
        if (error) *error = FileNotSavedMessage(path, why);
        return false;
    }
    for (TMeasurementRec& r : list) r.ChangedLocally = false;
    return true;
}

int LoadAllMeasurements_Local(AppState& state, const QString& tankFolder, int legacyNumber, QStringList* notices) {
    if (state.IsFirstStart) return 0;
    auto& list = state.LocalMeasurements;
    list.clear();
    state.SaveBlocked.Measurements = false;
    const QString path = QDir(tankFolder).filePath(MeasurementFileName);
    if (!QFileInfo::exists(path)) {
        const int n = ImportLegacyMeasurements(state, tankFolder, legacyNumber, notices);
        return n;
    }
    QFile f(path);
    const auto unreadable = [&] {
        list.clear();
        state.SaveBlocked.Measurements = true;
        if (notices) *notices << UiText(kRowMeasurementFileUnreadable).arg(path, f.errorString());
        return 0;
    };
    if (!f.open(QIODevice::ReadOnly)) return unreadable();
    qint64 records = f.size() / MeasurementRecordSize; // a partial record at the end is not read
    if (records > MaxMeasurements) {
        if (notices) *notices << UiText(kRowTooManyMeasurements).arg(path).arg(records).arg(MaxMeasurements);
        state.SaveBlocked.Measurements = true;
        records = MaxMeasurements;
    }
    list.reserve(static_cast<int>(records));
    // The file is read in pieces into one small buffer: making a buffer for the whole file (50 MB
    // for a full log) costs several times more than reading it.
    constexpr qint64 kRecordsPerPiece = 200;
    QByteArray piece(kRecordsPerPiece * MeasurementRecordSize, Qt::Uninitialized);
    for (qint64 done = 0; done < records;) {
        const qint64 wanted = std::min(kRecordsPerPiece, records - done) * MeasurementRecordSize;
        const qint64 got = f.read(piece.data(), wanted);
        if (got < 0 || f.error() != QFileDevice::NoError) return unreadable();
        const qint64 whole = got / MeasurementRecordSize;
        for (qint64 k = 0; k < whole; ++k) {
            TMeasurementRec rec = DecodeMeasurementRecord(piece.constData() + k * MeasurementRecordSize);
            rec.ChangedLocally = false;
            rec.CommentOnly = rec.CommentOnlyImported = IsCommentOnly(rec);
            list.append(std::move(rec));
        }
        done += whole;
        if (got < wanted) break; // the file ended early
    }
    state.MeasurementsLoadedLocally = list.count();
    state.ForceLocalSave = false;
    if (list.count() > 1) QFile::remove(QDir(tankFolder).filePath(LegacyMeasurementFileName));
    return list.count();
}

int ReplaceDoubleGUIDs_Measurements_Local(AppState& state) {
    auto& list = state.LocalMeasurements;
    // A record is renamed when its identifier recurs later. One sorted pass finds them: the
    // records in the order of their identifiers, equal ones by position, so that every record
    // followed by one of the same identifier has a later namesake. The names are compared as
    // read, before any is replaced.
    struct Key {
        QStringView id;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(list.count()));
    for (int i = 1; i <= list.count(); ++i) keys.push_back({QStringView(list[i].ID), i});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        const int c = a.id.compare(b.id, Qt::CaseSensitive);
        return c < 0 || (c == 0 && a.index < b.index);
    });
    std::vector<int> renamed;
    for (size_t k = 0; k + 1 < keys.size(); ++k)
        if (keys[k].id == keys[k + 1].id) renamed.push_back(keys[k].index);
    for (int i : renamed) list[i].ID = CreateGuid(true).left(255);
    return static_cast<int>(renamed.size());
}

int CountMeasurementsReqNimboUpdate(const AppState& state) {
    return static_cast<int>(std::count_if(state.LocalMeasurements.begin(), state.LocalMeasurements.end(),
                                          [](const TMeasurementRec& r) { return r.NeedsUpload; }));
}

int CountMeasurementsReqNimboUpdateInFile(const QString& tankFolder) {
    QFile f(QDir(tankFolder).filePath(MeasurementFileName));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    int n = 0;
    QByteArray record(MeasurementRecordSize, Qt::Uninitialized);
    for (qint64 k = 0; k < MaxMeasurements && f.read(record.data(), MeasurementRecordSize) == MeasurementRecordSize; ++k)
        if (getFlag(record.constData() + oNeedsUpload)) ++n;
    return n;
}

void SortLocalMeasurementData(AppState& state) {
    auto& list = state.LocalMeasurements;
    if (list.count() < 2) return;
    for (TMeasurementRec& r : list) r.date = CorrectTDateTime(r.date);
    SelectionSortOrder(list, [](const TMeasurementRec& r) { return r.date; });
}

NutrientValues FindLastWPsSaved(const AppState& state) {
    NutrientValues v;
    for (const TMeasurementRec& r : state.LocalMeasurements) {
        if (r.LocallyDeleted) continue;
        if (r.Measured[1]) v.NO2 = r.Values[1];
        if (r.Measured[2]) v.NO3 = r.Values[2];
        if (r.Measured[5]) v.PO4 = r.Values[5];
        if (r.Measured[7]) v.NH4 = r.Values[7];
    }
    return v;
}

namespace {
// The selected tank's folder, or empty (with a notice) when its identifier cannot name one.
QString selectedTankFolder(AppState& state, TankSyncServices& services) {
    const TTAnkRec* tank = state.currentTank();
    if (!tank) return {};
    const QString folder = TankFolderPath(state.DataFolder, tank->TankID);
    if (folder.isEmpty()) services.Notify(UnsafeNameMessage(UnsafeName::TankID, tank->TankID));
    return folder;
}

void notifyAll(TankSyncServices& services, const QStringList& notices) {
    for (const QString& n : notices) services.Notify(n);
}

bool saveOrNotify(AppState& state, const QString& folder, TankSyncServices& services) {
    QString error;
    if (SaveAllMeasurements_Local(state, folder, &error)) return true;
    services.NotifyFailure(error);
    return false;
}
} // namespace

MeasurementLoadResult LoadAndMergeMeasurements(AppState& state, TankSyncServices& services) {
    MeasurementLoadResult result;
    if (!state.MainGuiReady || state.TankCount <= 0) return result;
    if (state.CurrentTankIndex < 0) state.CurrentTankIndex = 0;
    const int t = state.CurrentTankIndex;
    state.LocalMeasurements.clear();
    state.MeasurementsLoadedLocally = 0;
    state.MeasurementsNotMerged = 0;
    const QString folder = selectedTankFolder(state, services);
    if (folder.isEmpty()) return result;
    const QString tankID = state.TankList[static_cast<size_t>(t)].TankID;

    QStringList notices;
    LoadAllMeasurements_Local(state, folder, t + 1, &notices);
    notifyAll(services, notices);

    const int replaced = ReplaceDoubleGUIDs_Measurements_Local(state);
    if (replaced > 0) {
        services.Notify(QStringLiteral("Programm Information: %1 Non-Unique GUIDs have been replaced").arg(replaced));
        state.ForceLocalSave = true;
        saveOrNotify(state, folder, services);
        state.ForceLocalSave = false;
    }
    const bool loggedIn = services.NimboLoggedIn();
    if (loggedIn) {
        services.AddAllMatching_Nimbo_Measurements(state, tankID, t);
        services.AddAllMatching_Nimbo_Notes(state, tankID);
        saveOrNotify(state, folder, services);
    }
    SortLocalMeasurementData(state);
    if (loggedIn && state.MeasurementsNotMerged < state.MeasurementsLoadedLocally)
        services.Sychronize_Measurements_2Nimbo(state, tankID);
    result.loaded = true;
    result.lastNutrients = FindLastWPsSaved(state);
    return result;
}

bool SaveMeasurementsAndSynchronizeWithNimbo(AppState& state, TankSyncServices& services) {
    const QString folder = selectedTankFolder(state, services);
    if (folder.isEmpty()) return false;
    const QString tankID = state.currentTank()->TankID;
    const int uploaded = services.NimboLoggedIn() ? services.Sychronize_Measurements_2Nimbo(state, tankID) : 0;
    if (uploaded > 0) state.ForceLocalSave = true;
    const bool ok = saveOrNotify(state, folder, services);
    state.ForceLocalSave = false;
    return ok;
}
