#pragma once
// The six record kinds of the sync service and what the transport needs to know of each: the
// path stem, the word of a listing's header, the key of each record object, the key of the
// delete body, the shortest identifier a delete accepts with its refusal text, and the words of
// the error texts.
#include <QString>

enum class TNimboEntity { Tank, Measurement, Note, Journal, Animal, Picture };

struct TNimboEntityRow {
    TNimboEntity entity;
    const char* stem;          // "tanks/": the paths are stem + "changed.json?date=", "update.json", "delete.json"
    const char* headerWord;    // "response" of a listing's header
    const char* recordKey;     // {"<key>":{...}} of each record in a listing
    const char* deleteKey;     // {"<key>":"<identifier>"} of a delete body
    int shortestDeleteId;      // a delete of a shorter identifier is refused without a request
    const char* refusalText;   // the entity error of that refusal
    const char* updateWord;    // "Exception posting an <word>: "
    const char* replyWord;     // "Error responded updating an <word>: "
    const char* deleteWord;    // "Exception deleting an <word>: ", "Error responded deleting an <word>: "
};

inline constexpr TNimboEntityRow kNimboEntities[] = {
    {TNimboEntity::Tank, "tanks/", "tank", "Tank", "tankID", 36, "Incorrect tank-ID Format", "Nimbo-tank-update", "Nimbo-tank", "Nimbo-tank"},
    {TNimboEntity::Measurement, "measurements/", "measurement", "Measurement", "measurementID", 57, "Incorrect Measurement-ID Format",
     "Nimbo-Measurement-update", "Nimbo-Measurement", "Nimbo-measurement"},
    {TNimboEntity::Note, "notes/", "note", "Note", "noteID", 57, "Incorrect note-ID Format", "Nimbo-note-update", "Nimbo-note", "Nimbo-Note"},
    {TNimboEntity::Journal, "journals/", "journal", "Journal", "journalID", 57, "Incorrect Journal-ID Format", "Nimbo-journal-update",
     "Nimbo-journal", "Nimbo-Journal"},
    {TNimboEntity::Animal, "animals/", "animal", "Animal", "animalID", 10, "Incorrect animal-ID Format", "Nimbo-animal-update", "Nimbo-animal",
     "Nimbo-animal"},
    {TNimboEntity::Picture, "pictures/", "picture", "Picture", "pictureID", 57, "Incorrect format of Picture-ID", "Nimbo-picture-update",
     "Nimbo-picture", "Nimbo-picture entry"},
};

inline const TNimboEntityRow& NimboEntity(TNimboEntity e) { return kNimboEntities[static_cast<int>(e)]; }
