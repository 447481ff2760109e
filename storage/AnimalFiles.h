#pragma once
// The livestock of a tank: "AnimalContent.Txt" lists the animal files in order, and each animal
// file "Animal_NNNN.Txt" holds one value per line, an identifier line, a date line and one
// picture line per picture. The change stamps (created, lastChanged) are UTC, as the sync
// service's; a stamp an older version wrote in local time is read as it stands.
#include <QString>
#include <QStringList>

#include "core/AppState.h"

class TankSyncServices;

inline const QString AnimalIndexFileName = QStringLiteral("AnimalContent.Txt");
// "Animal_" + the animal's position with four digits + ".Txt".
QString AnimalFileName(int position);
// The animal files and the index are saved as one set (storage/FileSet.h) with this journal.
inline const QString AnimalSaveJournalName = QStringLiteral("AnimalContent.Journal.Txt");
struct TFileSet;
TFileSet AnimalFileSet(const QString& tankFolder);

QString EncAnimalIDs(const TAnimalRec& animal, const QString& tankID);
// False for a line under 20 characters. TankID becomes the loading tank's identifier.
bool DecAnimalIDs(const QString& line, TAnimalRec& animal, const QString& tankID);
// created, lastChanged and whether the animal waits for its upload (NeedsNimboUpdate above 0).
QString EncAnimalDates(const TAnimalRec& animal);
// False for a line under 20 characters. A line of two fields leaves NeedsNimboUpdate as it is.
bool DecAnimalDates(const QString& line, TAnimalRec& animal);
QString EncAnimalPicture(const TAnimalRec& animal, int j);
// The lines of one animal's file.
QStringList EncAnimalFile(const TAnimalRec& animal, const QString& tankID);

// Writes every animal's file and then the index, when an animal is marked changed, ForceLocalSave
// is set or the index names more animals than the list holds (an animal was deleted: an empty
// list writes an empty index; the files of deleted animals stay, unread). Nothing after the local data
// were reset. False with the reason when a file cannot be written, or when the animals were not
// read completely.
bool SaveAllAnimals_Local(AppState& state, const QString& tankFolder, const QString& tankID, QString* error = nullptr);
// A picture of an older version renamed to its new identifier at a load: animal position, picture
// number, its old name and the two paths.
struct TAnimalPictureRename {
    int animal = 0, picture = 0;
    QString oldName, from, to;
};
// Moves the older "<tank name>[Animals]" folder into the tank folder, then reads the animals the
// index names. An animal file that fails to read is skipped with a notice; so are animals past
// 1000; either keeps the animals from being saved over the files until the next load. A picture
// with an older short name is renamed to its new identifier and its animal marked changed (listed
// in renamed).
int LoadAllAnimals_Local(AppState& state, const QString& tankFolder, const TTAnkRec& tank, QStringList* notices = nullptr,
                         QList<TAnimalPictureRename>* renamed = nullptr);
// The animal files ("Animal_NNNN.Txt") of the tank folder past those its index names, as a save of
// a shorter list (animals deleted or purged) leaves them. Only an index as a save writes it (exactly
// "Animal_0001.Txt" up to "Animal_<count>.Txt", nothing else, no journal of a save waiting) counts:
// with any other, or none, nothing is unlisted.
QStringList UnlistedAnimalFiles(const QString& tankFolder);
// Removes them; their paths.
QStringList RemoveUnlistedAnimalFiles(const QString& tankFolder);
// Sorts by BuyingDate (each corrected by CorrectTDateTime and stored back), as the other lists.
void SortLocalAnimalData(AppState& state);

// The animals deleted here whose deletion the service has (no mark left), or, without an account,
// every animal deleted here, removed from the list: they no longer count towards the 1000. A
// deletion still waiting keeps its animal, so that no merge brings it back. The number removed;
// the list is to be written then.
int PurgeDeletedAnimals(AppState& state, bool accountKnown);
// The load, and while logged in the service merge (animals, then their pictures) followed by the
// upload of what waits here; the animals whose deletion is done are purged; then a save when
// anything changed (a merge, an upload, a purge, a renamed picture); a failed save gives the
// renamed pictures their old names back.
int LoadAndMergeAnimals(AppState& state, TankSyncServices& services);
// The save of the animal page: while logged in, the service's animals merged, then what waits
// here sent (each animal before its pictures); then the save. The only way, with the load above,
// that animals and their pictures go up.
bool SaveAnimalsAndSynchronizeWithNimbo(AppState& state, TankSyncServices& services);
// The save of the animal editor and of a picture added on the page: the animals written here at
// once, so that nothing the keeper made waits on the service, then, while logged in, as
// SaveAnimalsAndSynchronizeWithNimbo. False when the tank has no folder or the last save failed.
bool SaveAnimalsHereThenWithNimbo(AppState& state, TankSyncServices& services);
