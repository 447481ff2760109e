#include "storage/AnimalFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/SafePath.h"
#include "core/SelectionSort.h"
#include "core/ServiceClock.h"
#include "i18n/TextTable.h"
#include "storage/FileSet.h"
#include "storage/RecordLine.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"

namespace {
// Rows of the text table.
constexpr int kRowFolderNotCreated = 2015, kRowAnimalsNotComplete = 2019, kRowAnimalListUnreadable = 2023,
              kRowTooManyAnimals = 2028, kRowAnimalFileSkipped = 2032;
} // namespace

QString AnimalFileName(int position) { return QStringLiteral("Animal_%1.Txt").arg(position, 4, 10, QLatin1Char('0')); }

TFileSet AnimalFileSet(const QString& tankFolder) {
    return {tankFolder, AnimalSaveJournalName, [](const QString& name) {
                static const QRegularExpression animal(QStringLiteral("^Animal_[0-9]{4,}\\.Txt$"));
                return name == AnimalIndexFileName || animal.match(name).hasMatch();
            }};
}

namespace {
// An identifier in its field: as it stands (a GUID always), escaped where it holds what would end
// the field or the line, or what a trimming reader would drop; DecodeRecordText reads it back.
QString idField(const QString& id, bool trimmedReader = false) { return FrameField(EncodeRecordText(id, trimmedReader)); }
} // namespace

QString EncAnimalIDs(const TAnimalRec& a, const QString& tankID) {
    // The reader trims every field of this line.
    return idField(a.ID, true) + idField(tankID, true) + idField(a.UserID, true) + idField(a.typeid_, true) +
           FrameField(BoolToIniStr(a.LocallyDeletedAni));
}

bool DecAnimalIDs(const QString& line, TAnimalRec& a, const QString& tankID) {
    const auto fields = SplitRecordLine(line, 5);
    if (!fields) return false;
    a.LocallyDeletedAni = false;
    for (int k = 1; k <= fields->size(); ++k) {
        const QString t = fields->at(k - 1).trimmed();
        switch (k) {
        case 1: a.ID = DecodeRecordText(t); break;
        case 2: a.TankID = tankID.trimmed(); break;
        case 3: a.UserID = DecodeRecordText(t); break;
        case 4: a.typeid_ = DecodeRecordText(t); break;
        case 5: a.LocallyDeletedAni = ReadBoolRelaxed(t); break;
        default: break;
        }
    }
    return true;
}

QString EncAnimalDates(const TAnimalRec& a) {
    return FrameField(DateTimeToField(a.created)) + FrameField(DateTimeToField(a.lastChanged)) + FrameField(BoolToStr(a.NeedsNimboUpdate > 0));
}

bool DecAnimalDates(const QString& line, TAnimalRec& a) {
    const auto fields = SplitRecordLine(line, 3);
    if (!fields) return false;
    if (fields->size() >= 1) a.created = SecureStrToDateTime(fields->at(0).trimmed());
    if (fields->size() >= 2) a.lastChanged = SecureStrToDateTime(fields->at(1).trimmed());
    // The third field, when the line has it, says whether the animal still waits for its
    // upload: one not changed here since its last synchronisation is not sent again, so that it
    // cannot pass for the newest copy over an edit made on another computer. Without it (an
    // older version wrote the line) the animal waits.
    if (fields->size() >= 3) a.NeedsNimboUpdate = ReadBoolRelaxed(fields->at(2).trimmed()) ? 1 : 0;
    return true;
}

QString EncAnimalPicture(const TAnimalRec& a, int j) {
    const auto i = static_cast<size_t>(j);
    return idField(a.PicID[i]) + FrameField(EncodeRecordText(a.PicNote[i])) + idField(a.PicJournalID[i]) + idField(a.PicUserID[i]) +
           FrameField(DateTimeToField(a.PicFileDate[i])) + FrameField(DateTimeToField(a.PicFileLastChanged[i])) +
           FrameField(DateTimeToField(a.PicFileCreated[i])) + idField(a.PicThumbID[i]) + FrameField(IntToField(a.PicLikeCount[i])) +
           FrameField(BoolToStr(a.PicFileToBeUploaded[i])) + FrameField(BoolToStr(a.PicNeedsNimboUpdate[i] > 0));
}

QStringList EncAnimalFile(const TAnimalRec& a, const QString& tankID) {
    QStringList lines = {EncodeRecordText(a.name), EncodeRecordText(a.note), IntToField(a.Genus), IntToField(a.Status),
                         DateToField(a.BuyingDate), DateToField(a.DyingDate), RealToFieldGeneral(a.Price),
                         EncodeRecordText(a.PurchasedFrom), EncAnimalIDs(a, tankID), EncAnimalDates(a), BoolToStr(a.Deleted),
                         IntToField(a.NrOfAnimals), EncodeRecordText(a.ExternalLink)};
    for (int j = 1; j <= std::min(a.NrOfPics, MaxAnimalPics); ++j) lines << EncAnimalPicture(a, j);
    return lines;
}

namespace {

// The picture line's own loop: fields while a closing mark is found, no minimum length; those
// past the eleventh are not read.
QStringList pictureFields(const QString& line) {
    QStringList out;
    RecordFieldWalker walker(line);
    for (QStringView field; out.size() < 11 && walker.step(field);) out << field.toString();
    return out;
}

// Reads picture line into the next picture slot. False on a conversion failure (field 9).
// A picture whose JPEG is missing (or whose name cannot name a file) is not taken; an older
// short name is queued for renaming to its new identifier.
bool readPicture(const QString& line, TAnimalRec& a, const QString& tankFolder, QList<TAnimalPictureRename>& renames) {
    const QStringList f = pictureFields(line);
    QString name = DecodeRecordText(f.value(0));
    name.remove(QStringLiteral(".jpg"), Qt::CaseInsensitive);
    // Windows file names ignore letter case; a camera's "IMG_0001.JPG" counts as "IMG_0001.jpg".
    QString jpeg;
    for (const QString& ext : {QStringLiteral(".jpg"), QStringLiteral(".JPG")}) {
        const QString p = IsPlainName(name) ? SafeChildPath(tankFolder, name + ext) : QString();
        if (!p.isEmpty() && QFileInfo::exists(p)) {
            jpeg = p;
            break;
        }
    }
    if (jpeg.isEmpty()) return true; // dropped
    const int j = a.NrOfPics + 1;
    const auto i = static_cast<size_t>(j);
    a.PicNote[i].clear();
    a.PicJournalID[i] = CreateGuid(true);
    a.PicThumbID[i] = CreateGuid(false);
    a.PicUserID[i] = CreateGuid(false);
    a.PicFileDate[i] = a.PicFileLastChanged[i] = a.PicFileCreated[i] = Now();
    a.PicLikeCount[i] = 0;
    a.PicFileToBeUploaded[i] = false;
    a.PicDeleted[i] = false;
    if (name.size() > 20) {
        a.PicID[i] = name;
    } else {
        a.PicID[i] = CreateGuid(true);
        a.PicUserID[i] = CreateGuid(true);
        a.PicThumbID[i].clear();
        a.PicFileToBeUploaded[i] = true;
    }
    a.PicNeedsNimboUpdate[i] = 1;
    for (int k = 2; k <= std::min<qsizetype>(f.size(), 10); ++k) {
        const QString& t = f[k - 1];
        if (k <= 9 && t.isEmpty()) continue;
        switch (k) {
        case 2: a.PicNote[i] = DecodeRecordText(t); break;
        case 3: a.PicJournalID[i] = DecodeRecordText(t); break;
        case 4: a.PicUserID[i] = DecodeRecordText(t); break;
        case 5: a.PicFileDate[i] = SecureStrToDateTime(t); break;
        case 6: a.PicFileLastChanged[i] = SecureStrToDateTime(t); break;
        case 7: a.PicFileCreated[i] = SecureStrToDateTime(t); break;
        case 8: a.PicThumbID[i] = DecodeRecordText(t); break;
        case 9:
            if (!FieldToInt(t, a.PicLikeCount[i])) return false;
            break;
        case 10: a.PicFileToBeUploaded[i] = ReadBoolRelaxed(t); break;
        }
    }
    // Field 11, when the line has it, says whether the record still waits for its upload: a
    // picture not changed here since its last synchronisation is not sent again, so that it
    // cannot pass for the newest copy over an edit made on another computer. A line without it
    // (an older version wrote it) and a renamed picture wait, as a picture whose files do.
    if (f.size() >= 11 && name.size() > 20 && !a.PicFileToBeUploaded[i]) a.PicNeedsNimboUpdate[i] = ReadBoolRelaxed(f[10]) ? 1 : 0;
    a.NrOfPics = j;
    if (name.size() <= 20) renames.append({0, j, name, jpeg, QDir(tankFolder).filePath(a.PicID[i] + QStringLiteral(".jpg"))});
    return true;
}

// One animal file; false (with the line number) when a number does not read.
bool readAnimal(const QStringList& lines, TAnimalRec& a, const QString& tankFolder, const QString& tankID,
                const QString& localUserID, int& badLine, QList<TAnimalPictureRename>& renames) {
    a.NrOfAnimals = 1;
    a.NrOfPics = 0;
    a.NeedsNimboUpdate = 1;
    const int n = static_cast<int>(std::min<qsizetype>(lines.size(), 64));
    for (int ln = 1; ln <= std::max(n, 10); ++ln) {
        const QString t = ln <= lines.size() ? lines[ln - 1] : QString();
        bool ok = true;
        switch (ln) {
        case 1: a.name = DecodeRecordText(t); break;
        case 2: a.note = DecodeRecordText(t); break;
        case 3: ok = FieldToInt(t, a.Genus); break;
        case 4: ok = FieldToInt(t, a.Status); break;
        case 5: a.BuyingDate = SecureStrToDateTime(t); break;
        case 6: a.DyingDate = SecureStrToDateTime(t); break;
        case 7: a.Price = ParseFloatLenient(t); break;
        case 8: a.PurchasedFrom = DecodeRecordText(t); break;
        case 9:
            if (!DecAnimalIDs(t, a, tankID)) {
                a.ID = CreateGuid(true);
                a.typeid_ = CreateGuid(true);
                a.TankID = CreateGuid(true);
                a.UserID = localUserID;
            }
            break;
        case 10:
            if (!DecAnimalDates(t, a)) a.created = a.lastChanged = NowUtc();
            break;
        case 11: a.Deleted = ReadBoolRelaxed(t); break;
        case 12: ok = t.isEmpty() ? (a.NrOfAnimals = 1, true) : FieldToInt(t, a.NrOfAnimals); break;
        case 13: a.ExternalLink = DecodeRecordText(t); break;
        default:
            if (!t.isEmpty() && a.NrOfPics < MaxAnimalPics) ok = readPicture(t, a, tankFolder, renames);
            break;
        }
        if (!ok) {
            badLine = ln;
            return false;
        }
    }
    return true;
}

void moveOlderAnimalFolder(const QString& dataFolder, const QString& tankFolder, const QString& tankName) {
    const QString older = SafeChildPath(dataFolder, tankName + QStringLiteral("[Animals]"));
    if (older.isEmpty()) return;
    const QFileInfo info(older);
    if (!info.isDir() || info.isSymLink()) return;
    const QDir from(older);
    for (const QString& f : from.entryList(QDir::Files | QDir::NoSymLinks)) QFile::rename(from.filePath(f), QDir(tankFolder).filePath(f));
    QDir().rmdir(older);
}

} // namespace

bool SaveAllAnimals_Local(AppState& state, const QString& tankFolder, const QString& tankID, QString* error) {
    if (state.CurrentTankIndex < 0 || state.TankCount <= 0) return true;
    if (!EnsureFolder(tankFolder)) {
        if (error) *error = UiText(kRowFolderNotCreated).arg(tankFolder);
        return false;
    }
    auto& list = state.LocalAnimals;
    if (state.NoSaveAfterReset) return true;
    const bool changed = std::any_of(list.begin(), list.end(), [](const TAnimalRec& a) { return a.LocDataHasChanged; });
    // A list that got shorter (an animal deleted, the only one too) is written as well, so that the
    // index no longer names the files of the animals that are gone.
    const QString indexPath = QDir(tankFolder).filePath(AnimalIndexFileName);
    QStringList index;
    if (QFileInfo::exists(indexPath)) ReadTextFileLines(indexPath, index);
    index.removeAll(QString());
    if (!changed && !state.ForceLocalSave && index.size() <= list.count()) return true;
    if (state.SaveBlocked.Animals) {
        if (error) *error = UiText(kRowAnimalsNotComplete);
        return false;
    }
    // The animal files and the index are replaced as one set: a save cut short leaves the
    // animals as they were or as they are now, never some of each (after a new sort, one animal
    // would be missing and another read twice).
    std::vector<TFileSetFile> files;
    files.reserve(static_cast<size_t>(list.count()) + 1);
    index.clear();
    for (int i = 1; i <= list.count(); ++i) {
        const QString name = AnimalFileName(i);
        files.push_back({name, EncodeTextFileLines(EncAnimalFile(list[i], tankID))});
        index << name;
    }
    files.push_back({AnimalIndexFileName, EncodeTextFileLines(index)});
    if (!ReplaceFileSet(AnimalFileSet(tankFolder), files, error)) return false;
    for (TAnimalRec& a : list) a.LocDataHasChanged = false;
    // The files of the animals the list no longer holds go; the index no longer names them.
    RemoveUnlistedAnimalFiles(tankFolder);
    return true;
}

QStringList UnlistedAnimalFiles(const QString& tankFolder) {
    const QDir dir(tankFolder);
    QFile indexFile(dir.filePath(AnimalIndexFileName));
    if (QFileInfo::exists(dir.filePath(AnimalSaveJournalName)) || !indexFile.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = indexFile.readAll();
    if (indexFile.error() != QFileDevice::NoError || bytes.contains('\0')) return {};
    QStringList index = SplitTextLines(QString::fromLatin1(bytes));
    index.removeAll(QString());
    for (int i = 0; i < index.size(); ++i)
        if (index[i] != AnimalFileName(i + 1)) return {};
    static const QRegularExpression animal(QStringLiteral("^Animal_([0-9]{4,})\\.Txt$"));
    QStringList unlisted;
    for (const QString& name : dir.entryList({QStringLiteral("Animal_*.Txt")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = animal.match(name);
        bool number = false;
        const int position = m.hasMatch() ? m.captured(1).toInt(&number) : 0;
        if (number && position > index.size()) unlisted << name;
    }
    return unlisted;
}

QStringList RemoveUnlistedAnimalFiles(const QString& tankFolder) {
    QStringList removed;
    for (const QString& name : UnlistedAnimalFiles(tankFolder))
        if (QFile::remove(QDir(tankFolder).filePath(name))) removed << QDir(tankFolder).filePath(name);
    return removed;
}

int LoadAllAnimals_Local(AppState& state, const QString& tankFolder, const TTAnkRec& tank, QStringList* notices,
                         QList<TAnimalPictureRename>* renamed) {
    auto& list = state.LocalAnimals;
    list.clear();
    state.SaveBlocked.Animals = false;
    if (state.IsFirstStart || state.CurrentTankIndex < 0 || state.TankCount <= 0 || tank.TankID.isEmpty()) return 0;
    EnsureFolder(tankFolder);
    if (!tank.name.contains(QLatin1Char('\0')) &&
        std::none_of(tank.name.begin(), tank.name.end(), [](QChar c) { return c.unicode() < 0x20; }))
        moveOlderAnimalFolder(state.DataFolder, tankFolder, tank.name);
    // A save cut short during its renames is completed first; until it is, the animals are not
    // read (a mixed set would be) and not saved.
    if (QString why; !CompleteFileSet(AnimalFileSet(tankFolder), &why)) {
        state.SaveBlocked.Animals = true;
        if (notices) *notices << why;
        return 0;
    }
    const QString indexPath = QDir(tankFolder).filePath(AnimalIndexFileName);
    QStringList index;
    if (!QFileInfo::exists(indexPath)) return 0;
    QString error;
    QList<TAnimalPictureRename> pending;
    if (!ReadTextFileLines(indexPath, index, &error)) {
        state.SaveBlocked.Animals = true;
        if (notices) *notices << UiText(kRowAnimalListUnreadable).arg(indexPath, error);
        return 0;
    }
    for (const QString& entry : index) {
        if (entry.isEmpty()) continue;
        const QString path = IsPlainName(entry) ? SafeChildPath(tankFolder, entry) : QString();
        if (path.isEmpty()) {
            if (notices) *notices << UnsafeNameMessage(UnsafeName::AnimalFile, entry);
            continue;
        }
        if (!QFileInfo::exists(path)) continue;
        if (list.full()) {
            state.SaveBlocked.Animals = true;
            if (notices) *notices << UiText(kRowTooManyAnimals).arg(indexPath).arg(MaxAnimals);
            break;
        }
        TextFileLines read;
        TAnimalRec animal;
        int badLine = 0;
        QList<TAnimalPictureRename> renames;
        // An animal's lines count by their place: a damaged one makes the animal's file unread
        // (kept beside it and told), not an animal with an empty field.
        bool readWhole = ReadTextFileLines(path, read, &error);
        if (readWhole && !read.damaged.isEmpty()) {
            KeepDamagedFile(path, read.damaged);
            badLine = static_cast<int>(read.damaged.first()) + 1;
            readWhole = false;
        }
        if (!readWhole || !readAnimal(read.lines, animal, tankFolder, tank.TankID, state.LocalUserID, badLine, renames)) {
            state.SaveBlocked.Animals = true;
            if (notices) *notices << UiText(kRowAnimalFileSkipped).arg(path).arg(badLine);
            continue;
        }
        list.append(std::move(animal));
        for (TAnimalPictureRename& r : renames) {
            r.animal = list.count();
            pending.append(r);
        }
    }
    for (TAnimalRec& a : list) {
        if (a.TankID == tank.TankID) continue;
        a.TankID = tank.TankID;
        a.NeedsNimboUpdate = 1;
        a.LocDataHasChanged = false;
        a.lastChanged = EditStamp(a.lastChanged);
    }
    // Pictures of older versions take the names of their new identifiers, and their animals are
    // marked changed, so that the load's save writes the new names. A picture that cannot be
    // renamed keeps its old name (and is renamed at a later load); while the animals cannot be
    // saved nothing is renamed, so that no file names a picture that is not there.
    for (const TAnimalPictureRename& r : pending) {
        TAnimalRec& a = list[r.animal];
        if (!state.SaveBlocked.Animals && QFile::rename(r.from, r.to)) {
            a.LocDataHasChanged = true;
            if (renamed) renamed->append(r);
        } else {
            a.PicID[static_cast<size_t>(r.picture)] = r.oldName;
        }
    }
    return list.count();
}

void SortLocalAnimalData(AppState& state) {
    auto& list = state.LocalAnimals;
    if (list.count() < 2) return;
    for (TAnimalRec& a : list) a.BuyingDate = CorrectTDateTime(a.BuyingDate);
    SelectionSortOrder(list, [](const TAnimalRec& a) { return a.BuyingDate; });
}

namespace {
bool saveOrNotify(AppState& state, const QString& folder, TankSyncServices& services) {
    QString error;
    if (SaveAllAnimals_Local(state, folder, state.currentTank()->TankID, &error)) return true;
    services.NotifyFailure(error);
    return false;
}

// The one way animals go up: the service's animals first, so that an edit made here before a
// deletion elsewhere is dropped by that deletion instead of bringing the animal back on a service
// that takes every update; then what waits here, each animal before its pictures (a picture names
// its animal, and waits while it does). The tank's load merges the animal pictures too, after its
// documentation pictures, which share their stamp.
void mergeThenSendAnimals(AppState& state, TankSyncServices& services, const QString& tankID, bool mergePictures) {
    services.AddAllMatching_Nimbo_Animals(state, tankID);
    if (mergePictures) services.AddAllMatching_Nimbo_AnimalPics(state, tankID);
    services.Sychronize_Animals_2Nimbo(state, tankID);
    services.Sychronize_AnimalsPics_2Nimbo(state, tankID);
}
} // namespace

int PurgeDeletedAnimals(AppState& state, bool accountKnown) {
    auto& list = state.LocalAnimals;
    int removed = 0;
    for (int i = list.count(); i >= 1; --i) {
        const TAnimalRec& a = list[i];
        if (!a.LocallyDeletedAni || (accountKnown && a.NeedsNimboUpdate > 0)) continue;
        list.removeAt(i);
        ++removed;
    }
    return removed;
}

int LoadAndMergeAnimals(AppState& state, TankSyncServices& services) {
    if (!state.MainGuiReady) return -1;
    const QString folder = CurrentTankFolder(state, services);
    if (folder.isEmpty()) return -1;
    const TTAnkRec& tank = *state.currentTank();
    QStringList notices;
    QList<TAnimalPictureRename> renamed;
    const int n = LoadAllAnimals_Local(state, folder, tank, &notices, &renamed);
    for (const QString& text : notices) services.Notify(text);
    services.CheckConnectionStatus();
    // What waits here (an edit made offline) goes up now, before a later edit elsewhere can pass
    // it by.
    if (services.NimboLoggedIn()) mergeThenSendAnimals(state, services, tank.TankID, true);
    const bool purged = PurgeDeletedAnimals(state, services.NimboAccountKnown()) > 0;
    const bool changed = std::any_of(state.LocalAnimals.begin(), state.LocalAnimals.end(), [](const TAnimalRec& a) { return a.LocDataHasChanged; });
    if ((state.LocalAnimals.count() > n || changed || purged) && !saveOrNotify(state, folder, services)) {
        // The animal files still name the pictures' old names: the pictures take them back.
        for (const TAnimalPictureRename& r : renamed)
            if (r.animal <= state.LocalAnimals.count() && QFile::rename(r.to, r.from))
                state.LocalAnimals[r.animal].PicID[static_cast<size_t>(r.picture)] = r.oldName;
    }
    return state.LocalAnimals.count();
}

bool SaveAnimalsAndSynchronizeWithNimbo(AppState& state, TankSyncServices& services) {
    const QString folder = CurrentTankFolder(state, services);
    if (folder.isEmpty()) return false;
    if (services.NimboLoggedIn()) mergeThenSendAnimals(state, services, state.currentTank()->TankID, false);
    return saveOrNotify(state, folder, services);
}

bool SaveAnimalsHereThenWithNimbo(AppState& state, TankSyncServices& services) {
    const QString folder = CurrentTankFolder(state, services);
    if (folder.isEmpty()) return false;
    const bool saved = saveOrNotify(state, folder, services);
    return services.NimboLoggedIn() ? SaveAnimalsAndSynchronizeWithNimbo(state, services) : saved;
}
