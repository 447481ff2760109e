/*
 * Keeps a tank's pictures in step between the list in memory, the list file beside the JPEGs and
 * the sync service. A load decodes the list file into a side list, takes over JPEGs from an older
 * folder, then joins both in state.LocalDocuPics. An unreadable file, a line that fails or too
 * many pictures set state.SaveBlocked.DocuPics, and saving is refused until a later load clears
 * it, so a file that was only partly read is not overwritten. DocuPicBrowseList holds positions in
 * LocalDocuPics and must be rebuilt after that list changes.
 */
#include "storage/DocuPicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "core/Identifiers.h"
#include "core/SafePath.h"
#include "core/SyncedRecord.h"
#include "i18n/TextTable.h"
#include "storage/RecordLine.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"

namespace {
// Rows of the text table.
constexpr int kRowFolderNotCreated = 2015, kRowCannotBeDeleted = 2016, kRowPicturesNotComplete = 2018,
              kRowPictureListUnreadable = 2022, kRowTooManyPictures = 2027, kRowPictureLineSkipped = 2031;

using F = RecordField<TDocuPicRec>;
using R = TDocuPicRec;

// Encoder and decoder share this table, so a row added, removed or moved changes writing and
// reading together, and list files already on disk would no longer match it.
const std::array<F, 12> kFields = {
    F::freeText(&R::note, true),
    F::identifier(&R::ID, true),
    F::identifier(&R::journalID, true),
    F::identifier(&R::UserID, true),
    F::identifier(&R::thumbID, true),
    F::boolean(&R::LocallyDeleted, BoolSpelling::TrueFalse, BoolRule::Strict),
    F::boolean(&R::RequiresNimboUpload, BoolSpelling::TrueFalse, BoolRule::Strict),
    F::integer(&R::HasChanged),
    F::integer(&R::likeCount),
    F::dateTime(&R::date, true),
    F::dateTime(&R::lastChanged, true),
    F::dateTime(&R::created, true),
};

// The JPEG of a picture in the tank folder; empty when the identifier cannot name a file.
QString pictureFile(const QString& tankFolder, const QString& id) {
    return IsPlainName(id) ? SafeChildPath(tankFolder, id + QStringLiteral(".jpg")) : QString();
}

// Tab (0x09) and line breaks count, as does 0x7F; a space (0x20) does not.
bool hasControlCharacters(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

QString EncDocuPic(const TDocuPicRec& pic) { return EncodeRecordLine<TDocuPicRec>(pic, kFields); }

bool DecDocuPic(const QString& line, TDocuPicRec& pic) { return DecodeRecordLine<TDocuPicRec>(line, pic, kFields).ok(); }

void ConvertPictureDatabase2LocalPics(AppState& state, const QString& tankFolder, const QString& tankName, QList<QPair<QString, QString>>* moved) {
    state.LocalDocuPics.clear();
    state.DocuPicBrowseList.clear();
    if (hasControlCharacters(tankName)) return;
    const QString older = SafeChildPath(state.DataFolder, tankName);
    if (older.isEmpty()) return;
    const QFileInfo info(older);
    if (!info.isDir() || info.isSymLink()) return;
    // When both paths lead to the same folder, its JPEGs are already in place; going on would
    // rename them all under new identifiers. A tank folder that does not exist yet has an empty
    // canonical path, so it passes here and is created next.
    if (QFileInfo(older).canonicalFilePath() == QFileInfo(tankFolder).canonicalFilePath()) return;
    if (!EnsureFolder(tankFolder)) return;
    // "*.JPG" in any letter case; the name filter of QDir ignores case by default.
    const QStringList jpegs = QDir(older).entryList({QStringLiteral("*.JPG")}, QDir::Files | QDir::NoSymLinks);
    for (const QString& name : jpegs) {
        // The remaining JPEGs stay in the older folder, which then is not empty and survives the
        // rmdir below.
        if (state.LocalDocuPics.full()) break;
        TDocuPicRec pic;
        pic.ID = CreateGuid(true);
        pic.journalID = CreateGuid(true);
        pic.UserID = state.LocalUserID;
        // Must come before the next line, because created copies lastChanged as this call leaves
        // it.
        MarkDocuPicEdited(pic, true);
        pic.created = pic.lastChanged;
        pic.date = Now();
        const QString target = pictureFile(tankFolder, pic.ID);
        if (target.isEmpty() || !QFile::rename(QDir(older).filePath(name), target)) continue; // stays for the next try
        // Filled only after a successful rename, with one entry per record appended: the loader
        // relies on moved.size() being the number of converted records at the front of the list.
        if (moved) moved->append({QDir(older).filePath(name), target});
        state.LocalDocuPics.append(std::move(pic));
    }
    QDir().rmdir(older); // only when empty
}

int LoadAllDocuPics_Local(AppState& state, const QString& tankFolder, const QString& tankName, QStringList* notices) {
    // Leaves the lists and the save block as they were.
    if (state.IsFirstStart || state.currentTank() == nullptr) return 0;
    state.SaveBlocked.DocuPics = false;
    state.LocalDocuPics.clear();
    state.DocuPicBrowseList.clear();
    const QString path = QDir(tankFolder).filePath(DocuPicFileName);
    // Held aside because the conversion clears LocalDocuPics, and because every line must be tried
    // before it is known whether saving is blocked and JPEGs may be moved.
    std::vector<TDocuPicRec> listed;
    QStringList lines;
    QString error;
    // A missing file counts as an empty list and leaves saving open. One that exists but cannot be
    // read blocks it, since saving an empty list would delete the file.
    if (QFileInfo::exists(path) && !ReadTextFileLines(path, lines, &error)) {
        state.SaveBlocked.DocuPics = true;
        if (notices) *notices << UiText(kRowPictureListUnreadable).arg(path, error);
    }
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        // A fresh record for each line, so that fields stored before a failure cannot leak into
        // the next picture.
        TDocuPicRec pic;
        if (!DecDocuPic(line, pic)) {
            state.SaveBlocked.DocuPics = true;
            if (notices) *notices << UiText(kRowPictureLineSkipped) + line;
            continue;
        }
        const QString jpeg = pictureFile(tankFolder, pic.ID);
        if (jpeg.isEmpty() && !pic.ID.isEmpty() && notices) *notices << UnsafeNameMessage(UnsafeName::PictureID, pic.ID);
        // None of these cases blocks saving, so the next save that goes through drops such lines
        // from the file.
        if (jpeg.isEmpty() || !QFileInfo::exists(jpeg) || pic.LocallyDeleted) continue;
        listed.push_back(std::move(pic));
    }
    // The pictures of the older store join the list only while the list can be saved, and the list
    // is saved right after they moved, so that a switch or a crash keeps them. Converted pictures
    // come first; the list file's pictures follow them.
    QList<QPair<QString, QString>> moved;
    if (!state.SaveBlocked.DocuPics) ConvertPictureDatabase2LocalPics(state, tankFolder, tankName, &moved);
    for (TDocuPicRec& pic : listed) {
        // With room for 10,000, 3 converted and 9,998 listed pictures, the last one finds no place
        // and saving is blocked. The save below then fails, the 3 JPEGs go back and 9,997 pictures
        // remain.
        if (state.LocalDocuPics.full()) {
            state.SaveBlocked.DocuPics = true;
            if (notices) *notices << UiText(kRowTooManyPictures).arg(path).arg(MaxDocuPics);
            break;
        }
        state.LocalDocuPics.append(std::move(pic));
    }
    if (!moved.isEmpty() && !SaveAllDocuPics_Local(state, tankFolder, &error)) {
        // The list cannot name them: the pictures go back to the older store for a later load.
        if (notices) *notices << error;
        // The conversion removes the older folder once it is empty, so it has to exist again
        // before the renames. All entries come from that one folder, so the first gives the path.
        QDir().mkpath(QFileInfo(moved.first().first).path());
        for (const auto& [from, to] : moved) QFile::rename(to, from);
        // Skips the converted records at the front: with 3 moved and 5 listed, the last 5 stay.
        std::vector<TDocuPicRec> kept(state.LocalDocuPics.begin() + moved.size(), state.LocalDocuPics.end());
        state.LocalDocuPics.clear();
        for (TDocuPicRec& pic : kept) state.LocalDocuPics.append(std::move(pic));
    }
    return state.LocalDocuPics.count();
}

bool SaveAllDocuPics_Local(AppState& state, const QString& tankFolder, QString* error) {
    // Tested before the empty-list branch, which would otherwise delete a file that could not be
    // read.
    if (state.SaveBlocked.DocuPics) {
        if (error) *error = UiText(kRowPicturesNotComplete);
        return false;
    }
    const QString path = QDir(tankFolder).filePath(DocuPicFileName);
    if (state.LocalDocuPics.count() == 0) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            if (error) *error = UiText(kRowCannotBeDeleted).arg(path);
            return false;
        }
        return true;
    }
    if (!EnsureFolder(tankFolder)) {
        if (error) *error = UiText(kRowFolderNotCreated).arg(tankFolder);
        return false;
    }
    QStringList lines;
    for (const TDocuPicRec& p : state.LocalDocuPics) lines << EncDocuPic(p);
    // A list as the file holds it already is not written again.
    const QByteArray bytes = EncodeTextFileLines(lines);
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes) return true;
    if (QString why; !WriteWholeFile(path, bytes, &why)) {
        if (error) *error = FileNotSavedMessage(path, why);
        return false;
    }
    return true;
}

int BuildDocuPicIDArray(AppState& state) {
    state.DocuPicBrowseList.clear();
    // Positions count from 1: of three pictures with the second deleted, the result is 1 and 3.
    for (int i = 1; i <= state.LocalDocuPics.count(); ++i)
        if (!state.LocalDocuPics[i].LocallyDeleted) state.DocuPicBrowseList.push_back(i);
    return static_cast<int>(state.DocuPicBrowseList.size());
}

namespace {
bool saveOrNotify(AppState& state, const QString& folder, TankSyncServices& services) {
    QString error;
    if (SaveAllDocuPics_Local(state, folder, &error)) return true;
    services.NotifyFailure(error);
    return false;
}
} // namespace

int LoadAndMergeDocuPics(AppState& state, TankSyncServices& services) {
    if (!state.MainGuiReady) return -1;
    const QString folder = CurrentTankFolder(state, services);
    // A folder that is not empty is taken to mean a selected tank; currentTank() is used below
    // without a test of its own.
    if (folder.isEmpty()) return -1;
    const TTAnkRec& tank = *state.currentTank();
    QStringList notices;
    LoadAllDocuPics_Local(state, folder, tank.name, &notices);
    for (const QString& n : notices) services.Notify(n);
    services.CheckConnectionStatus();
    if (services.NimboLoggedIn()) {
        const int merged = services.AddAllMatching_Nimbo_DocuPics(state, tank.TankID);
        // What waits here (an edit made offline) goes up now, before a later edit elsewhere can
        // pass it by. The list is written when it changed (a list that cannot be saved is told
        // about only when it did).
        const int uploaded = services.Sychronize_DocuPics_2Nimbo(state, tank.TankID);
        // With saving open this runs even when both counts are 0; a file that already matches is
        // then only compared.
        if (merged > 0 || uploaded > 0 || !state.SaveBlocked.DocuPics) saveOrNotify(state, folder, services);
    }
    // Comes last, since the load empties the browse list and the merge can change the positions.
    BuildDocuPicIDArray(state);
    return state.LocalDocuPics.count();
}

bool SaveDocuPicsAndSynchronizeWithNimbo(AppState& state, TankSyncServices& services) {
    const QString folder = CurrentTankFolder(state, services);
    if (folder.isEmpty()) return false;
    // Runs before the save so that whatever it changes in the records reaches the file too. Its
    // result is not passed on: true from this function speaks only for the save.
    if (services.NimboLoggedIn()) services.Sychronize_DocuPics_2Nimbo(state, state.currentTank()->TankID);
    return saveOrNotify(state, folder, services);
}
