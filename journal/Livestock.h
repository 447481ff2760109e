#pragma once
// The livestock of the current tank and the pictures of its journal: the rows of the animal grid
// and its filters, the animal editor's save, the picture records added after an import, and the
// local deletions with their deletions on the sync service. A service deletion that cannot be
// made now (logged out, or the service failed) is kept in the tank's list of pending service
// deletions ("NimboDeletions.Txt"), which outlives a restart and which the synchronisation works
// off; the animal files and the picture list do not keep such marks themselves.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/AppState.h"

class TankSyncServices;

constexpr int kAnimalGridColumns = 11;
// Grid columns that the code reads back: the record index and the identifier.
constexpr int kAnimalColIndex = 8, kAnimalColID = 9;

// Genus 0..4: "Fish", "Coral", "Anemone", "Invertebrate", "Other"; empty for another value.
QString AnimalGenusText(int genus);
// "is living"; or "Has died" / "Not in tank anymore/sold", a blank and the dying date "dd.mm.yy".
QString AnimalStatusText(const TAnimalRec& animal);
// The 11 cells of an animal's grid row: name, genus, buying date "DD-MM-YYYY", status, purchased
// from, price with 2 decimals (the user's decimal separator), number of animals, note, the record
// index, the identifier, nothing.
QStringList AnimalGridCells(const TAnimalRec& animal, int index);
// The record indexes of the animals shown, not deleted locally: from the last record down when
// newest first, else from the first up.
std::vector<int> AnimalGridOrder(const AppState& state, bool newestFirst);
// The genus filter passes all with item 0, else the genus of item - 1; the living filter all with
// item 0, only the living (status 0) with item 1.
bool AnimalPassesFilters(const TAnimalRec& animal, int genusItem, int livingItem);

// Record nr made a new animal of the tank: new identifiers, the installation's user, now as its
// dates, living fish, one animal, no pictures, waiting for upload.
void ClearAnimal(AppState& state, int nr, const QString& tankID, TDateTime now);

// What the animal editor holds.
struct TAnimalForm {
    QString name, note, PurchasedFrom, ExternalLink;
    int Genus = 0, Status = 0, NrOfAnimals = 1;
    TDateTime BuyingDate = 0, DyingDate = 0;
    double Price = 0;
};
// The form's values into the animal, marked for upload and for the file.
void TakeAnimalForm(TAnimalRec& animal, const TAnimalForm& form);
enum class TAnimalSave { Saved, NameMissing, ListFull, NoAnimal };
// Edit mode: the form into animal current. New mode: records copies of the template (record 0),
// each with new identifiers, then the form. A name of only blanks counts as missing; new records
// beyond 1000 animals add none of them (ListFull); nothing is changed on a refusal.
TAnimalSave SaveAnimalForm(AppState& state, bool newMode, int current, int records, const TAnimalForm& form);
// "A tank keeps at most 1000 animals ..." with how many can still be added.
QString AnimalListFullMessage(const AppState& state);
QString AnimalPicturesFullMessage();
QString DocuPicturesFullMessage();

// Picture k of the animal removed: the later pictures move down one place with all their fields.
void RemoveAnimalPicture(TAnimalRec& animal, int k);
// Pictures k..NrOfPics move up one place with all their fields and k is left empty (NrOfPics + 1);
// nothing for a full animal or a k outside 1..NrOfPics + 1.
void OpenAnimalPictureSlot(TAnimalRec& animal, int k);
// The animal's pictures in the order of their dates (to the whole second, as the sync service
// keeps them; the identifier decides between equal ones), so that every installation shows them
// in the same order: the order they were added in, unless the keeper changed a picture's date.
// True when the order changed.
bool SortAnimalPicturesByDate(TAnimalRec& animal);
// The template (record 0) of a new documentation picture, as the import fills it: stamped now in
// the service's time (core/ServiceClock.h), dated date (the keeper's moment of the import).
void PrepareDocuPicTemplate(AppState& state, TDateTime date);
// After a successful import into the file of PicID[k] = the animal's NrOfPics + 1: the picture's
// record, stamped and dated as a new documentation picture, waiting for upload; the animal is
// marked for its file.
void TakeImportedAnimalPicture(AppState& state, TAnimalRec& animal, int k, TDateTime date);

// One deletion on the sync service: what it deletes, and when it was made here (in the service's
// time, the whole second it counts as; 0 when not known). Two are the same deletion when they
// delete the same record.
struct TNimboDeletion {
    enum Kind { Picture, Thumbnail, Journal, Animal } kind = Picture;
    QString id;
    TDateTime madeAt = 0;
    bool operator==(const TNimboDeletion& o) const { return kind == o.kind && id == o.id; }
};
inline const QString PendingNimboDeletionsFileName = QStringLiteral("NimboDeletions.Txt");
// The tank's pending service deletions (an empty list when there is no file); lines that do not
// read are skipped. A deletion's line ("journal<tab>ID") may be followed by the moment it was made
// ("made<tab>date-time"), a line that older versions pass over.
std::vector<TNimboDeletion> LoadPendingNimboDeletions(const QString& tankFolder);
// Writes the list whole (removes the file when it is empty); false with the reason.
bool SavePendingNimboDeletions(const QString& tankFolder, const std::vector<TNimboDeletion>& list, QString* error = nullptr);
// Runs the deletions in their order while logged in and gives those not made (every one when
// logged out); the ones not made are added to the tank's pending list, stamped with the present
// moment in the service's time.
std::vector<TNimboDeletion> RunNimboDeletions(AppState& state, TankSyncServices& services, const QString& tankFolder,
                                              const std::vector<TNimboDeletion>& steps);

// Works the tank's pending service deletions off in their order while logged in: each is sent
// again, and one not confirmed stays only while it is still due (NimboDeletionDue: not when the
// service no longer holds that record, nor when it could never be sent). An animal waits while an
// earlier deletion of the list (one of its pictures') is still pending; a picture's step made at a
// known moment waits while the last listing of the pictures did not come
// (NimboPictureListingFailed). What is not done stays in the list, which is removed once empty;
// the result is what stays (the whole list while logged out).
std::vector<TNimboDeletion> SendPendingNimboDeletions(AppState& state, TankSyncServices& services, const QString& tankFolder);

// A picture as the service lists it live (a documentation picture or an animal's).
struct TListedPicture {
    QString id, thumbID, journalID;
    TDateTime lastChanged = 0;
};
// A deletion made here that reached the service without its answer, or not at all, is overtaken
// when another installation changed the picture later: the service lists it live again, changed
// after the deletion was made (the deletion's own second counting as the deletion's, as with a
// tombstone, TombstoneRemoves). Its steps (the picture, its thumbnail, its journal entry) leave
// the tank's pending list, so that sending them again does not delete the later edit, nor its
// journal entry beside the picture. Deletions of unknown moment stay. False with the reason when
// the list cannot be written.
bool DropOvertakenPictureDeletions(const QString& tankFolder, const std::vector<TListedPicture>& live, QString* error = nullptr);

// The local deletion of animal nr with its pictures' files, and on the service (while logged
// in) each picture's file, thumbnail and journal entry and then the animal. Without pictures the
// animal is deleted on the service at once; NeedsNimboUpdate 2 is left only when a service step
// could not be made. The caller saves, sorts and repaints.
void DeleteAnimalDataAndPics(AppState& state, TankSyncServices& services, int nr);
// The deletion of picture k (1..NrOfPics) of animal nr: its file, its service copies and
// journal entry, and the later pictures moved down. The animal itself is not sent again (its record
// names no picture).
void DeleteAnimalPicture(AppState& state, TankSyncServices& services, int nr, int k);
// The deletion of documentation picture i: its file, its service copies and journal entry; the
// record is marked deleted (RequiresNimboUpload while its journal entry is not deleted) and the
// browse list rebuilt.
void DeleteDocuPicture(AppState& state, TankSyncServices& services, int i);

// The name "save a copy" offers for a name others may have set: path separators, control
// characters and leading dots removed, blanks trimmed, ".jpg" appended; "Picture.jpg" when
// nothing is left.
QString SafeCopyFileName(const QString& name);
