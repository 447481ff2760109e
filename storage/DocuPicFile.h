#pragma once
// "DocuPicsContent.Txt": the tank's documentation pictures, one line of twelve fields per picture
// with nothing between the fields; the pictures are JPEG files in the tank folder named after
// their identifiers.
#include <QString>
#include <QStringList>

#include "core/AppState.h"

class TankSyncServices;

inline const QString DocuPicFileName = QStringLiteral("DocuPicsContent.Txt");

QString EncDocuPic(const TDocuPicRec& pic);
// True when the line was read to its end; false for a line under 20 characters or a field that
// failed (the fields before it are stored).
bool DecDocuPic(const QString& line, TDocuPicRec& pic);

// The move from the older picture store, a folder named after the tank's name in the data folder:
// each JPEG in it becomes a new picture (waiting for upload) under the name of its new identifier
// in the tank folder, and the older folder is removed when empty. Only a tank name that is one
// plain folder name, whose folder is a real folder (not a link) directly in the data folder, is
// used. Starts the list empty. moved lists each JPEG moved (older path, new path).
void ConvertPictureDatabase2LocalPics(AppState& state, const QString& tankFolder, const QString& tankName,
                                      QList<QPair<QString, QString>>* moved = nullptr);
// The conversion, then the list file: a line is taken when it reads, its JPEG exists, it is not
// deleted locally and the list is not full. A line that fails to read, or a file of more than
// 10,000 pictures, is reported and keeps the list from being saved over the file until the next
// load. Pictures moved from the older store are saved in the list file at once; while the list
// cannot be saved they stay where they are. Returns the number of pictures.
int LoadAllDocuPics_Local(AppState& state, const QString& tankFolder, const QString& tankName, QStringList* notices = nullptr);
// Writes the list file (unless it holds the list already), or deletes it when there are no
// pictures. False with the reason when it cannot, or when the list file was not read completely.
bool SaveAllDocuPics_Local(AppState& state, const QString& tankFolder, QString* error = nullptr);
// The positions of the pictures not deleted locally; returns their number.
int BuildDocuPicIDArray(AppState& state);

// The load of the selected tank's pictures, and while logged in the service merge followed by the
// upload of what waits here and a save; returns the number of pictures, -1 when nothing was done.
int LoadAndMergeDocuPics(AppState& state, TankSyncServices& services);
// Upload of the pictures that wait for it, then the save.
bool SaveDocuPicsAndSynchronizeWithNimbo(AppState& state, TankSyncServices& services);
