/*
 * Builds the update bodies for notes and journal entries and reads listed objects of both kinds
 * back into work records. A note is read into a measurement record, while a journal entry gets a
 * record of its own, which can then be converted to the local form. The text overloads only
 * convert to UTF-8 and supply a fresh member table; the reading itself is done by the overloads
 * that take one, so a caller with many objects can pass the same table again.
 */
#include "online/NimboJournals.h"

#include <cmath>

#include "core/Numbers.h"
#include "online/NimboJson.h"
#include "online/NimboMeasurements.h"
#include "core/ServiceClock.h"

QByteArray NimboNoteBody(const QString& note, const QString& noteID, TDateTime update, TDateTime date, const QString& animalID,
                         const QString& tankID, const QString& journalID) {
    return TNimboJsonWriter()
        .Text("note", note)
        .Text("noteID", noteID)
        .Text("id", noteID)
        .Text("journalid", journalID)
        .Text("tankid", tankID)
        .Text("animalid", animalID)
        .IsoDateOrNull("date", date)
        .IsoDateOrNull("update", SettledStamp(update))
        .Body();
}

QByteArray NimboJournalBody(const QString& journalID, const QString& tankID, TDateTime update, TDateTime date, int type,
                            const QString& pictureID, const QString& noteID, const QString& measurementID) {
    // An empty picture identifier stays empty; adding the suffix to it would send ".jpg" as if a
    // picture existed.
    return TNimboJsonWriter()
        .Text("tankid", tankID)
        .Text("id", journalID)
        .Text("journalID", journalID)
        .Text("measurementid", measurementID)
        .Text("noteid", noteID)
        .Text("pictureid", pictureID.isEmpty() ? QString() : pictureID + QStringLiteral(".jpg"))
        .Integer("type", type)
        .IsoDateOrNull("date", date)
        .IsoDateOrNull("update", SettledStamp(update))
        .Body();
}

bool JSON2NimboMeasurementNote(TNimboMeasurement& w, const QString& text) {
    TNimboMembers members;
    return JSON2NimboMeasurementNote(w, text.toUtf8(), members);
}

bool JSON2NimboMeasurementNote(TNimboMeasurement& w, QByteArrayView text, TNimboMembers& o) {
    const QLatin1StringView key("Note");
    // Nothing in w is written before this test, which is what leaves a refused record unchanged.
    if (!o.ReadRecord(text, key) && !TNimboMembers::BeginsWithKey(text, key)) return false;
    w.deleted = o.Bool("deleted");
    w.TankID = RemoveBraces(o.Text("tankid"));
    w.ID = RemoveBraces(o.Text("id"));
    w.UserID = RemoveBraces(o.Text("UserID"));
    w.journalID = RemoveBraces(o.Text("journalid"));
    w.lastChanged = o.DateTime("lastchanged");
    w.created = o.DateTime("created");
    w.date = o.DateTime("date");
    w.note = o.Text("note");
    // The work record may still hold values of an earlier measurement, so everything a note does
    // not carry is reset here.
    w.CommentOnly = w.CommentOnlyImported = true;
    w.UID.clear();
    w.Values.fill(0);
    w.Measured.fill(false);
    // False at this point differs from the refusal above: w has already been overwritten.
    return !w.TankID.isEmpty() && !w.ID.isEmpty();
}

bool JSON2NimboJournal(TNimboJournal& w, const QString& text) {
    TNimboMembers members;
    return JSON2NimboJournal(w, text.toUtf8(), members);
}

bool JSON2NimboJournal(TNimboJournal& w, QByteArrayView text, TNimboMembers& o) {
    const QLatin1StringView key("Journal");
    if (!o.ReadRecord(text, key) && !TNimboMembers::BeginsWithKey(text, key)) return false;
    w.ID = RemoveBraces(o.Text("id"));
    w.UserID = RemoveBraces(o.Text("UserID"));
    w.TankID = RemoveBraces(o.Text("tankid"));
    w.deleted = o.Bool("deleted");
    // The type is read as a real and rounded to the nearest whole number, so 1.6 gives 2 where a
    // plain cast would give 1.
    w._type = ClampedInt<int>(std::round(o.Number("type", 0)));
    w.MeasurementID = RemoveBraces(o.Text("measurementid"));
    w.noteID = RemoveBraces(o.Text("noteID"));
    w.pictureID = RemoveBraces(o.Text("pictureid"));
    w.animalID = RemoveBraces(o.Text("animalid"));
    w.lastChanged = o.DateTime("lastchanged");
    w.date = o.DateTime("date");
    w.created = o.DateTime("created");
    // No identifier is checked here, unlike in the note reader; a caller that needs one has to
    // test for an empty ID itself.
    return true;
}

TLocalJournalRec NimboJournal2LocalJournal(const TNimboJournal& w) {
    TLocalJournalRec r;
    r.ID = w.ID;
    r.TankID = w.TankID;
    r.MeasurementID = w.MeasurementID;
    r.noteID = w.noteID;
    r.pictureID = w.pictureID;
    r.UserID = w.UserID;
    r._type = w._type;
    r.LocallyDeleted = w.deleted;
    r.created = w.created;
    r.lastChanged = w.lastChanged;
    r.date = w.date;
    return r;
}

// Searching from the end lets the later of two equal entries win: matches at vector positions 0
// and 4 give 5. Identifiers are compared exactly, including case.
int CheckJournalType(const std::vector<TLocalJournalRec>& journals, const QString& journalID, int type) {
    for (int i = static_cast<int>(journals.size()); i >= 1; --i) {
        const TLocalJournalRec& j = journals[static_cast<size_t>(i - 1)];
        if (j.ID == journalID && j._type == type) return i;
    }
    return 0;
}
