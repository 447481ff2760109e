#pragma once
// Pictures being imported into a tank folder. An imported picture is stored under its new name
// before the list that names it (the documentation pictures, an animal) is saved; a program
// killed in between would leave a picture that no list names. So the import notes the picture's
// name in the tank folder first ("PicturesBeingImported.Txt") and ends the note once the list is
// saved. What a note still names at the next start and no list of the tank names (the
// documentation pictures' list and the animal files, searched for the picture's name) is removed,
// and a backup never holds it.
#include <QString>
#include <QStringList>

inline const QString PictureImportsFileName = QStringLiteral("PicturesBeingImported.Txt");

// Notes that the picture file (a full path in tankFolder) is being imported; false when the note
// cannot be written (the import is then not to start).
bool BeginPictureImport(const QString& tankFolder, const QString& pictureFile);
// The import of that picture has ended: its list is saved, or it failed and left no picture.
void EndPictureImport(const QString& tankFolder, const QString& pictureFile);
// The pictures (file names) of imports cut short: noted, present, and named by no list.
QStringList UnfinishedPictureImports(const QString& tankFolder);
// At start: removes them and the note; their paths.
QStringList RemoveUnfinishedPictureImports(const QString& tankFolder);
