#pragma once
// The note and journal records of the sync service. A comment-only measurement lives on the
// service as a note under the measurement's own identifier; every measurement and note has a
// journal entry that records its type and date (1 measurement, 2 note, 3 picture).
#include <QByteArray>
#include <QString>
#include <vector>

#include "core/DateTime.h"
#include "online/NimboListing.h"

struct TNimboMeasurement;

namespace NimboJournalType {
enum : int { Any = -1, Measurement = 1, Note = 2, Picture = 3 };
}

struct TNimboJournal {
    QString ID, MeasurementID, noteID, TankID, pictureID, animalID, UserID;
    int _type = 0;
    bool deleted = false;
    TDateTime created = 0, lastChanged = 0, date = 0;
};

struct TLocalJournalRec {
    QString ID, MeasurementID, noteID, TankID, pictureID, animalID, UserID;
    int _type = 0;
    bool LocallyDeleted = false;
    TDateTime created = 0, lastChanged = 0, date = 0;
};
constexpr int MaxLocalJournals = 10000;

// The body of "notes/update.json": every member a JSON string, the dates as ISO texts or null.
QByteArray NimboNoteBody(const QString& note, const QString& noteID, TDateTime update, TDateTime date, const QString& animalID,
                         const QString& tankID, const QString& journalID);
// The body of "journals/update.json"; "type" is a JSON number, a picture identifier gets ".jpg".
QByteArray NimboJournalBody(const QString& journalID, const QString& tankID, TDateTime update, TDateTime date, int type,
                            const QString& pictureID, const QString& noteID, const QString& measurementID);

// A note object of a listing into the measurement work record as a comment-only record (every
// parameter value and flag cleared, "UID" emptied); false and nothing changed when the text does
// not begin with {"Note":, else whether the tank and the identifier are both non-empty.
bool JSON2NimboMeasurementNote(TNimboMeasurement& work, const QString& text);
bool JSON2NimboMeasurementNote(TNimboMeasurement& work, QByteArrayView object, TNimboMembers& members);
// A journal object of a listing; false when the text does not begin with {"Journal":.
bool JSON2NimboJournal(TNimboJournal& work, const QString& text);
bool JSON2NimboJournal(TNimboJournal& work, QByteArrayView object, TNimboMembers& members);
TLocalJournalRec NimboJournal2LocalJournal(const TNimboJournal& work);

// The index (1-based) of the last entry with that identifier and type, 0 when none.
int CheckJournalType(const std::vector<TLocalJournalRec>& journals, const QString& journalID, int type);
