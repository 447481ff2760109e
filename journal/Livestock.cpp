/*
 * Keeps the current tank's animals and picture records in AppState and carries their local
 * deletions over to the sync service. Edits go from a form into a record that is stamped and
 * flagged, for a later save and upload by the caller. Deletions become ordered steps that pass
 * through RunNimboDeletions; a step that is not confirmed goes into a text file in the tank's
 * folder. SendPendingNimboDeletions later works that file off, and DropOvertakenPictureDeletions
 * takes out steps that a newer edit elsewhere has made void. Records and pictures count from 1;
 * record 0 is the template for new ones.
 */
#include "journal/Livestock.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

#include "core/FormatSettings.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/SafePath.h"
#include "core/SyncedRecord.h"
#include "i18n/TextTable.h"
#include "storage/DocuPicFile.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"

namespace {
// Genus and status are added to these numbers, so the five genus rows and the two status rows (633
// and 634) must stay consecutive.
constexpr int kRowFirstGenus = 636, kRowLiving = 632, kRowDied = 633;
constexpr int kRowAnimalsFull = 3300, kRowAnimalPicsFull = 3301, kRowDocuPicsFull = 3302, kRowDeletionsNotKept = 3303;

// Indexed by TNimboDeletion::Kind when the list is written and when it is read, so the order must
// match the enum. The words stand in saved files: a renamed word makes existing lines unreadable,
// and they are skipped.
const char* const kKindWords[] = {"picture", "thumbnail", "journal", "animal"};
// The line after a deletion's that tells when it was made.
const char* const kMadeWord = "made";

// Empty while no tank is current; keepPending then has nowhere to write and tells the user
// instead.
QString tankFolderOf(AppState& state) {
    return state.ListsTankID.isEmpty() ? QString() : TankFolderPath(state.DataFolder, state.ListsTankID);
}

// Deletes a picture file of the current tank's folder when it is there.
void removePictureFile(const AppState& state, const QString& picID) {
    const QString path = PicID2Filename(state.DataFolder, state.ListsTankID, picID);
    if (!path.isEmpty() && QFileInfo::exists(path)) QFile::remove(path);
}

// The three service steps of a picture's deletion.
std::vector<TNimboDeletion> pictureSteps(const QString& id, const QString& thumbID, const QString& journalID) {
    // An identifier may be empty here, since RunNimboDeletions passes over such a step.
    return {{TNimboDeletion::Picture, id}, {TNimboDeletion::Thumbnail, thumbID}, {TNimboDeletion::Journal, journalID}};
}
// Equality looks at kind and identifier only, so a deletion already listed is found whatever its
// moment is.
bool contains(const std::vector<TNimboDeletion>& list, const TNimboDeletion& d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}
} // namespace

// Adds the deletions to the tank's pending list (each once); the user is told when the list
// cannot be written.
static void keepPending(TankSyncServices& services, const QString& tankFolder, const std::vector<TNimboDeletion>& notDone) {
    if (notDone.empty()) return;
    QString error;
    if (!tankFolder.isEmpty()) {
        std::vector<TNimboDeletion> pending = LoadPendingNimboDeletions(tankFolder);
        // Read once, so that all the steps of one batch carry the same moment.
        const TDateTime now = DeletionStamp();
        for (TNimboDeletion d : notDone)
            if (!contains(pending, d)) {
                // A moment already known is kept: a later stamp would make the deletion look newer
                // than an edit that in truth came after it.
                if (d.madeAt <= 0) d.madeAt = now;
                pending.push_back(d);
            }
        if (SavePendingNimboDeletions(tankFolder, pending, &error)) return;
    }
    // Reached without a tank folder, where there is no reason to add, or after a failed write,
    // where error holds it.
    services.Notify(UiText(kRowDeletionsNotKept) + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
}

QString AnimalGenusText(int genus) { return genus >= 0 && genus <= 4 ? UiText(kRowFirstGenus + genus) : QString(); }

QString AnimalStatusText(const TAnimalRec& a) {
    // Any status other than 1 and 2 reads as living, so an unexpected value shows no dying date.
    if (a.Status != 1 && a.Status != 2) return UiText(kRowLiving);
    return UiText(kRowDied + a.Status - 1) + QLatin1Char(' ') + FormatShownDateTime(DisplayFormatSettings().ShortDateFormat, a.DyingDate);
}

QStringList AnimalGridCells(const TAnimalRec& a, int index) {
    // The order is fixed by kAnimalColIndex (8) and kAnimalColID (9): a cell inserted before them
    // shifts what the grid reads back.
    return {a.name,
            AnimalGenusText(a.Genus),
            FormatShownDateTime(QStringLiteral("dd'-'mm'-'yyyy"), a.BuyingDate),
            AnimalStatusText(a),
            a.PurchasedFrom,
            FormatRealFixed(a.Price, 2, LocaleDecimalSeparator()),
            QString::number(a.NrOfAnimals),
            a.note,
            QString::number(index),
            a.ID,
            QString()};
}

std::vector<int> AnimalGridOrder(const AppState& state, bool newestFirst) {
    std::vector<int> order;
    const int n = state.LocalAnimals.count();
    for (int k = 0; k < n; ++k) {
        // With three records, newest first gives 3, 2, 1 and otherwise 1, 2, 3. The results are
        // record indexes, not grid rows, and they skip numbers where an animal is deleted.
        const int i = newestFirst ? n - k : k + 1;
        if (!state.LocalAnimals[i].LocallyDeletedAni) order.push_back(i);
    }
    return order;
}

bool AnimalPassesFilters(const TAnimalRec& a, int genusItem, int livingItem) {
    // Item 0 stands for all, so the genus is shifted by one: item 3 passes genus 2.
    const bool genus = genusItem <= 0 || genusItem == a.Genus + 1;
    // A living item above 1 passes no animal.
    const bool living = livingItem <= 0 || (livingItem == 1 && a.Status == 0);
    return genus && living;
}

void ClearAnimal(AppState& state, int nr, const QString& tankID, TDateTime now) {
    // Built from a fresh record, so nothing the slot held before survives, pictures included. The
    // caller answers for nr being a valid slot; it is not checked here.
    TAnimalRec a;
    a.TankID = tankID;
    a.ID = CreateGuid(true);
    a.typeid_ = CreateGuid(false);
    a.UserID = state.LocalUserID;
    // The change stamps are UTC, as the service's; the buying and dying dates are the keeper's day.
    MarkEdited(a);
    // Must follow MarkEdited, which sets lastChanged; a new record counts as created at its first
    // edit.
    a.created = a.lastChanged;
    a.LocDataHasChanged = true;
    a.BuyingDate = a.DyingDate = now;
    a.NrOfAnimals = 1;
    state.LocalAnimals[nr] = a;
}

void TakeAnimalForm(TAnimalRec& a, const TAnimalForm& f) {
    // Identifiers, tank, user and pictures are not part of the form and stay as they are, which
    // lets the same function serve an edit and a fresh copy of the template.
    a.name = f.name;
    a.note = f.note;
    a.PurchasedFrom = f.PurchasedFrom;
    a.ExternalLink = f.ExternalLink;
    a.Genus = f.Genus;
    a.Status = f.Status;
    a.BuyingDate = f.BuyingDate;
    a.DyingDate = f.DyingDate;
    a.Price = f.Price;
    a.NrOfAnimals = f.NrOfAnimals;
    // The edit is newer than every copy on the service, so that no merge takes its place.
    MarkEdited(a);
    a.LocDataHasChanged = true;
}

TAnimalSave SaveAnimalForm(AppState& state, bool newMode, int current, int records, const TAnimalForm& form) {
    if (form.name.trimmed().isEmpty()) return TAnimalSave::NameMissing;
    auto& list = state.LocalAnimals;
    if (!newMode) {
        if (current < 1 || current > list.count()) return TAnimalSave::NoAnimal;
        TakeAnimalForm(list[current], form);
        return TAnimalSave::Saved;
    }
    // A count of zero or less still adds one animal.
    records = std::max(records, 1);
    // Tested for the whole batch before the first append, so that a refusal leaves the list
    // untouched: with 998 animals, two more fit and three are refused.
    if (list.count() + records > MaxAnimals) return TAnimalSave::ListFull;
    for (int k = 0; k < records; ++k) {
        TAnimalRec a = list.scratch();
        // Replaced after the template is copied; otherwise every record of the batch would share
        // the template's identifiers.
        a.ID = CreateGuid(true);
        a.typeid_ = CreateGuid(false);
        TakeAnimalForm(a, form);
        list.append(std::move(a));
    }
    return TAnimalSave::Saved;
}

QString AnimalListFullMessage(const AppState& state) {
    // Held at 0, so that a list above the limit does not show a negative number.
    return UiText(kRowAnimalsFull).arg(std::max(0, MaxAnimals - state.LocalAnimals.count()));
}
QString AnimalPicturesFullMessage() { return UiText(kRowAnimalPicsFull); }
QString DocuPicturesFullMessage() { return UiText(kRowDocuPicsFull); }

namespace {
// Calls f on each per-picture field of to with the same field of from.
template <class F>
void forEachPictureFieldOf(TAnimalRec& to, const TAnimalRec& from, F&& f) {
    // The one list of per-picture arrays, on which removing, inserting and sorting all rely. A new
    // per-picture field must be added here, or its values stay behind in the old slot while the
    // rest of the picture moves. The field types differ, so f has to be generic.
    f(to.PicDeleted, from.PicDeleted);
    f(to.PicFileToBeUploaded, from.PicFileToBeUploaded);
    f(to.PicNeedsNimboUpdate, from.PicNeedsNimboUpdate);
    f(to.PicID, from.PicID);
    f(to.PicThumbID, from.PicThumbID);
    f(to.PicJournalID, from.PicJournalID);
    f(to.PicUserID, from.PicUserID);
    f(to.PicNote, from.PicNote);
    f(to.PicFileDate, from.PicFileDate);
    f(to.PicFileLastChanged, from.PicFileLastChanged);
    f(to.PicFileCreated, from.PicFileCreated);
    f(to.PicLikeCount, from.PicLikeCount);
}

// Calls f on each of the per-picture fields of the animal.
template <class F>
void forEachPictureField(TAnimalRec& a, F&& f) {
    forEachPictureFieldOf(a, a, [&](auto& field, const auto&) { f(field); });
}
} // namespace

void RemoveAnimalPicture(TAnimalRec& a, int k) {
    if (k < 1 || k > a.NrOfPics) return;
    forEachPictureField(a, [&](auto& field) {
        // Ascending, so each value is read before it is overwritten. With four pictures and k = 2,
        // slot 3 goes to 2 and slot 4 to 3, and slot 4 is then emptied.
        for (int j = k; j < a.NrOfPics; ++j) field[j] = field[j + 1];
        field[a.NrOfPics] = {};
    });
    // Lowered only after all fields have moved, because each field's loop reads the old count.
    --a.NrOfPics;
}

void OpenAnimalPictureSlot(TAnimalRec& a, int k) {
    // k may be one past the last picture, which opens a slot at the end without moving anything.
    if (k < 1 || k > a.NrOfPics + 1 || a.NrOfPics >= MaxAnimalPics) return;
    forEachPictureField(a, [&](auto& field) {
        // Descending, so that no value is overwritten before it has moved: with three pictures and
        // k = 2, slot 3 goes to 4, then slot 2 to 3, and slot 2 is cleared.
        for (int j = a.NrOfPics; j >= k; --j) field[j + 1] = field[j];
        field[k] = {};
    });
    ++a.NrOfPics;
}

bool SortAnimalPicturesByDate(TAnimalRec& a) {
    const int n = std::min(a.NrOfPics, MaxAnimalPics);
    const auto key = [&](int k) {
        const TDateTimeParts p = DecodeDateTime(a.PicFileDate[static_cast<size_t>(k)]);
        // Compared by decoded parts and not by the raw real number, so fractions of a second
        // cannot decide the order; the picture identifier settles equal seconds.
        return std::make_tuple(p.year, p.month, p.day, p.hour, p.minute, p.second, a.PicID[static_cast<size_t>(k)]);
    };
    std::vector<int> order(static_cast<size_t>(n));
    // order[k - 1] is the slot whose picture belongs at place k; it starts as the present order.
    for (int k = 1; k <= n; ++k) order[static_cast<size_t>(k - 1)] = k;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return key(x) < key(y); });
    bool moved = false;
    for (int k = 1; k <= n; ++k) moved = moved || order[static_cast<size_t>(k - 1)] != k;
    if (!moved) return false;
    // The fields are filled from a copy, since slots overwritten early are still needed as
    // sources. With the order 3, 1, 2, slot 1 takes old slot 3 and slot 2 then takes old slot 1,
    // which is already replaced in a.
    const TAnimalRec before = a;
    forEachPictureFieldOf(a, before, [&](auto& to, const auto& from) {
        for (int k = 1; k <= n; ++k) to[static_cast<size_t>(k)] = from[static_cast<size_t>(order[static_cast<size_t>(k - 1)])];
    });
    return true;
}

void PrepareDocuPicTemplate(AppState& state, TDateTime date) {
    TDocuPicRec p;
    p.ID = CreateGuid(true);
    p.thumbID = CreateGuid(true);
    p.journalID = CreateGuid(true);
    p.UserID = state.LocalUserID;
    // Waiting for its upload with its files, stamped in the service's time as every edit; the
    // date is the keeper's.
    MarkDocuPicEdited(p, true);
    // Taken from the stamp that MarkDocuPicEdited has just set, so it must come after that call.
    p.created = p.lastChanged;
    p.date = date;
    state.LocalDocuPics.scratch() = p;
}

void TakeImportedAnimalPicture(AppState& state, TAnimalRec& a, int k, TDateTime date) {
    // Sets the count outright, so k has to be the place right after the last picture. PicID[k] is
    // not touched, because the imported file already bears that identifier.
    a.NrOfPics = k;
    a.PicNeedsNimboUpdate[k] = 1;
    a.PicDeleted[k] = false;
    a.PicThumbID[k] = CreateGuid(true);
    a.PicJournalID[k] = CreateGuid(true);
    a.PicUserID[k] = state.LocalUserID;
    // Stamped as a new record (whatever the slot held before), in the service's time; the date is the keeper's.
    a.PicFileLastChanged[k] = a.PicFileCreated[k] = EditStamp(0);
    a.PicFileDate[k] = date;
    a.PicNote[k].clear();
    a.PicLikeCount[k] = 0;
    a.PicFileToBeUploaded[k] = true;
    // The animal's file holds its pictures: the next save writes it.
    a.LocDataHasChanged = true;
}

std::vector<TNimboDeletion> LoadPendingNimboDeletions(const QString& tankFolder) {
    std::vector<TNimboDeletion> list;
    const QString path = SafeChildPath(tankFolder, PendingNimboDeletionsFileName);
    QStringList lines;
    // An empty list can mean no file or a file that did not read; SavePendingNimboDeletions makes
    // its own check before it replaces anything.
    if (path.isEmpty() || !QFileInfo::exists(path) || !ReadTextFileLines(path, lines)) return list;
    // True only directly after a deletion that was accepted, so list.back() exists and is the
    // right one. A moment that follows a skipped line is dropped rather than given to an earlier
    // deletion.
    bool stampable = false;
    for (const QString& line : lines) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            stampable = false;
            continue;
        }
        const QString word = line.left(tab), value = line.mid(tab + 1).trimmed();
        // The moment belongs to the deletion on the line before it.
        if (word == QLatin1String(kMadeWord)) {
            if (stampable) list.back().madeAt = FieldToDateTime(value);
            stampable = false;
            continue;
        }
        stampable = false;
        // An unknown word matches no kind and an empty identifier is refused; either way the line
        // adds nothing.
        for (int k = 0; k < 4; ++k)
            if (word == QLatin1String(kKindWords[k]) && !value.isEmpty()) {
                list.push_back({TNimboDeletion::Kind(k), value});
                stampable = true;
            }
    }
    return list;
}

bool SavePendingNimboDeletions(const QString& tankFolder, const std::vector<TNimboDeletion>& list, QString* error) {
    const QString path = SafeChildPath(tankFolder, PendingNimboDeletionsFileName);
    if (path.isEmpty()) {
        if (error) *error = UnsafeNameMessage(UnsafeName::TankID, tankFolder);
        return false;
    }
    // A list that did not read whole is not written over.
    if (!MayWriteOver(path, error)) return false;
    if (list.empty()) {
        // An empty list is kept as no file at all, so one that is already absent counts as saved.
        if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
        if (error) *error = FileNotSavedMessage(path, QFile(path).errorString());
        return false;
    }
    QStringList lines;
    for (const TNimboDeletion& d : list) {
        lines << QLatin1String(kKindWords[d.kind]) + QLatin1Char('\t') + d.id;
        // Must directly follow its deletion's line, since the reader ties it to the line before.
        // An unknown moment writes no line and reads back as 0.
        if (d.madeAt > 0) lines << QLatin1String(kMadeWord) + QLatin1Char('\t') + DateTimeToField(d.madeAt);
    }
    return WriteTextFileLines(path, lines, error);
}

namespace {
// One deletion sent; true when the service confirmed it.
bool sendDeletion(AppState& state, TankSyncServices& services, const TNimboDeletion& d) {
    switch (d.kind) {
    // Picture and thumbnail share one call; the last argument tells them apart.
    case TNimboDeletion::Picture: return services.Delete_Nimbo_picture(state, d.id, false);
    case TNimboDeletion::Thumbnail: return services.Delete_Nimbo_picture(state, d.id, true);
    case TNimboDeletion::Journal: return services.Delete_Nimbo_Journal(state, d.id);
    case TNimboDeletion::Animal: return services.Delete_Nimbo_Animal(state, d.id);
    }
    return false;
}

TNimboRecordKind recordKind(TNimboDeletion::Kind kind) {
    switch (kind) {
    case TNimboDeletion::Picture: return TNimboRecordKind::PictureFile;
    case TNimboDeletion::Thumbnail: return TNimboRecordKind::Thumbnail;
    case TNimboDeletion::Journal: return TNimboRecordKind::Journal;
    case TNimboDeletion::Animal: break;
    }
    return TNimboRecordKind::Animal;
}
} // namespace

std::vector<TNimboDeletion> RunNimboDeletions(AppState& state, TankSyncServices& services, const QString& tankFolder,
                                              const std::vector<TNimboDeletion>& steps) {
    std::vector<TNimboDeletion> notDone;
    // Asked once for the whole run: when logged out, every step with an identifier goes to the
    // pending list without being tried.
    const bool online = services.NimboLoggedIn();
    for (const TNimboDeletion& d : steps) {
        // Without an identifier there is nothing to delete, so the step counts neither as failed
        // nor as pending.
        if (d.id.isEmpty()) continue;
        // A failed step does not stop the later ones; each is tried on its own.
        if (!online || !sendDeletion(state, services, d)) notDone.push_back(d);
    }
    // The remainder is already stored when the result returns, so callers use the result only to
    // decide what follows and need not save it again.
    keepPending(services, tankFolder, notDone);
    return notDone;
}

std::vector<TNimboDeletion> SendPendingNimboDeletions(AppState& state, TankSyncServices& services, const QString& tankFolder) {
    const std::vector<TNimboDeletion> pending = LoadPendingNimboDeletions(tankFolder);
    if (pending.empty() || !services.NimboLoggedIn()) return pending;
    // Filled in list order, so while the loop runs it also tells whether an earlier deletion is
    // still open. The animal's wait rests on this, and so on its pictures standing before it in
    // the file.
    std::vector<TNimboDeletion> kept;
    const bool listingFailed = services.NimboPictureListingFailed(state);
    for (const TNimboDeletion& d : pending) {
        // An animal goes only once everything before it (its pictures) is gone.
        if (d.kind == TNimboDeletion::Animal && !kept.empty()) {
            kept.push_back(d);
            continue;
        }
        // After a picture listing that did not come, a picture's step waits: one that a later edit
        // elsewhere overtook leaves the list with the next listing.
        if (d.kind != TNimboDeletion::Animal && d.madeAt > 0 && listingFailed) {
            kept.push_back(d);
            continue;
        }
        // Sent again; one not confirmed stays while it is still due.
        if (!sendDeletion(state, services, d) && services.NimboDeletionDue(state, recordKind(d.kind), d.id)) kept.push_back(d);
    }
    // Written only when something left the list. The comparison ignores moments, which is enough
    // because kept is a selection from pending and can only differ by missing entries.
    if (QString error; kept != pending && !SavePendingNimboDeletions(tankFolder, kept, &error)) services.Notify(error);
    return kept;
}

bool DropOvertakenPictureDeletions(const QString& tankFolder, const std::vector<TListedPicture>& live, QString* error) {
    // With no picture listed live, nothing can have overtaken a deletion, and the file is not even
    // read.
    if (tankFolder.isEmpty() || live.empty()) return true;
    const std::vector<TNimboDeletion> pending = LoadPendingNimboDeletions(tankFolder);
    if (pending.empty()) return true;
    const auto overtaken = [&](const TNimboDeletion& d) {
        // Without a moment there is nothing to compare the picture's change with, and the listing
        // names no animals.
        if (d.madeAt <= 0 || d.kind == TNimboDeletion::Animal) return false;
        for (const TListedPicture& p : live) {
            // Each kind is matched against its own identifier, so all three steps of a picture can
            // be dropped by the same listed picture.
            const QString& named = d.kind == TNimboDeletion::Picture ? p.id : d.kind == TNimboDeletion::Thumbnail ? p.thumbID : p.journalID;
            if (!named.isEmpty() && named.compare(d.id, Qt::CaseInsensitive) == 0 && !TombstoneRemoves(p.lastChanged, d.madeAt)) return true;
        }
        return false;
    };
    std::vector<TNimboDeletion> kept;
    for (const TNimboDeletion& d : pending)
        if (!overtaken(d)) kept.push_back(d);
    // When nothing was overtaken the file is left alone and the answer is still true.
    return kept.size() == pending.size() || SavePendingNimboDeletions(tankFolder, kept, error);
}

void DeleteAnimalDataAndPics(AppState& state, TankSyncServices& services, int nr) {
    if (nr < 1 || nr > state.LocalAnimals.count()) return;
    TAnimalRec& a = state.LocalAnimals[nr];
    a.LocallyDeletedAni = true;
    std::vector<TNimboDeletion> steps;
    // Limited to the array size as well, in case the stored count exceeds it.
    for (int k = 1; k <= std::min(a.NrOfPics, MaxAnimalPics); ++k) {
        removePictureFile(state, a.PicID[k]);
        // The steps of all pictures run as one batch, six for two pictures, so a single failed
        // step holds the animal back.
        for (const TNimboDeletion& d : pictureSteps(a.PicID[k], a.PicThumbID[k], a.PicJournalID[k])) steps.push_back(d);
    }
    const QString folder = tankFolderOf(state);
    // The animal goes on the service only once its pictures are gone there.
    const bool picturesGone = RunNimboDeletions(state, services, folder, steps).empty();
    const std::vector<TNimboDeletion> animal{{TNimboDeletion::Animal, a.ID}};
    bool animalGone = false;
    // RunNimboDeletions puts a failed animal step on the pending list itself; the other branch
    // adds it without trying, behind the picture steps just stored there.
    if (picturesGone) animalGone = RunNimboDeletions(state, services, folder, animal).empty();
    else keepPending(services, folder, animal);
    a.NeedsNimboUpdate = animalGone ? 0 : 2;
    a.LocDataHasChanged = true;
}

void DeleteAnimalPicture(AppState& state, TankSyncServices& services, int nr, int k) {
    if (nr < 1 || nr > state.LocalAnimals.count()) return;
    TAnimalRec& a = state.LocalAnimals[nr];
    if (k < 1 || k > std::min(a.NrOfPics, MaxAnimalPics)) return;
    removePictureFile(state, a.PicID[k]);
    // The animal's own record names no picture: it is not sent again, so that an edit of it made
    // elsewhere meanwhile is not overtaken by this copy.
    a.LocDataHasChanged = true;
    // Must come before RemoveAnimalPicture, which moves the next picture into slot k: the steps
    // would otherwise name the wrong picture. Steps not made are on the pending list by then, so
    // the slot's identifiers are no longer needed.
    RunNimboDeletions(state, services, tankFolderOf(state), pictureSteps(a.PicID[k], a.PicThumbID[k], a.PicJournalID[k]));
    RemoveAnimalPicture(a, k);
}

void DeleteDocuPicture(AppState& state, TankSyncServices& services, int i) {
    if (i < 1 || i > state.LocalDocuPics.count()) return;
    TDocuPicRec& p = state.LocalDocuPics[i];
    removePictureFile(state, p.ID);
    const auto notDone = RunNimboDeletions(state, services, tankFolderOf(state), pictureSteps(p.ID, p.thumbID, p.journalID));
    p.LocallyDeleted = true;
    // Only an open journal step keeps the record marked; picture or thumbnail steps that failed
    // are left to the pending list alone.
    p.RequiresNimboUpload = contains(notDone, {TNimboDeletion::Journal, p.journalID});
    // Runs last, after the record has been marked deleted.
    BuildDocuPicIDArray(state);
}

QString SafeCopyFileName(const QString& name) {
    QString s;
    for (QChar c : name)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() >= 0x20 && c.unicode() != 0x7F && c.category() != QChar::Other_Control)
            s.append(c);
    // Trimmed before the dots are looked at, so that a blank cannot hide a leading one, and again
    // after each dot removed. "../reef" loses its slash, then both dots, and ends as "reef.jpg".
    s = s.trimmed();
    while (s.startsWith(QLatin1Char('.'))) s = s.mid(1).trimmed();
    if (s.isEmpty()) s = QStringLiteral("Picture");
    return s + QStringLiteral(".jpg");
}
