#pragma once
// The animal records on the sync service: the work record the client holds, its members in both
// directions ("animals/update.json" and the objects of "animals/changed.json", one table of
// members), the two conversions between it and a local animal, and the deletion.
//
// The type identifier is written "typeID" and read as "typeid", then "typeID", in any case, so
// that it arrives whichever spelling the service lists.
#include <QByteArray>
#include <QString>
#include <vector>

#include "core/DateTime.h"
#include "online/NimboListing.h"

struct AppState;
struct TAnimalRec;
class TNimboTransport;
struct TNimboCredentials;

// The animal as the service stores it (its pictures travel as picture records of their own).
struct TNimboAnimal {
    QString ID, TankID, UserID, typeid_;
    TDateTime created = 0, lastChanged = 0;
    bool deleted = false;
    QString name, note, ExternalLink, PurchasedFrom;
    int Genus = 0, Status = 0, NrOfAnimals = 0;
    TDateTime BuyingDate = 0, DyingDate = 0;
    double Price = 0;
};

// How a member of the animal object is written and read.
enum class TAnimalWrite {
    None,
    Text,       // the text
    Price,      // fixed-point text, 2 decimals, "." (NimboAnimalPriceText)
    Number,     // the integer as a JSON number
    Stamp,      // the ISO date text; the present moment (UTC) for a null date-time
    Date,       // the service's date-and-time text; the present moment for a null date
    DyingDate,  // as Date for status 1 and 2 (died, given away); JSON null otherwise
    LoginID,    // the logged-in account's user identifier
};
enum class TAnimalRead {
    None,
    Id,         // a text, curly braces removed
    Text,
    Integer,    // a whole number fitting 32 bits (0 when it does not read)
    Number,     // a real (0 when it does not read)
    DateTime,   // the date-and-time reading
    Date,       // the date part; "", "null" and "0000-00-00" give the null date
    Bool,       // the boolean reading
};
// One member. Exactly one field pointer is set.
struct TAnimalMember {
    const char* key;     // the written key
    const char* readKey; // the key read (nullptr: the written key)
    TAnimalWrite write;
    TAnimalRead read;
    QString TNimboAnimal::*text = nullptr;
    int TNimboAnimal::*integer = nullptr;
    double TNimboAnimal::*real = nullptr; // reals and date-times
    bool TNimboAnimal::*flag = nullptr;
    // Read without regard to case, after the read key the written key.
    bool anyCase = false;
};
// The members in the writer's order.
const std::vector<TAnimalMember>& AnimalMembers();

// The price as the service takes it: fixed-point with 2 decimals and "." after rounding to at
// most 10 significant digits (exact halves to the even neighbour): 12.345 gives "12.35" (the
// stored double lies above the half), 0.125 "0.12", 1234567890.125 "1234567890.00".
QString NimboAnimalPriceText(double price);

// The update body of the work record. userID is the logged-in account's; nowUtc stands in for a
// null change stamp, nowLocal for a null buying or dying date. The deletion mark is not sent.
QByteArray NimboAnimalBody(const TNimboAnimal& work, const QString& userID, TDateTime nowUtc, TDateTime nowLocal);
// Posts the work record to "animals/update.json"; the reply's "entityID" must be the identifier.
// Error texts "Exception posting an Nimbo-animal-update: " and "Error responded updating an
// Nimbo-animal: " in NimboEntityError.
bool NimboUpdate_Animal(TNimboTransport& transport, const TNimboCredentials& login, const TNimboAnimal& work, const QString& userID);

// One object of an "animals/changed.json" listing into the work record: false (record unchanged)
// unless the text begins with {"Animal": (any case); else the members are read and the result is
// whether the tank and the animal identifier are both non-empty.
bool JSON2NimboAnimal(TNimboAnimal& work, const QString& text);
bool JSON2NimboAnimal(TNimboAnimal& work, QByteArrayView object, TNimboMembers& members);

// The local animal into the work record (identifiers, dates, deletion mark, texts, numbers).
void LocalAnimal2NimboAnimal(const TAnimalRec& animal, TNimboAnimal& work);

// What an animal holds in the form the service keeps it (its update body without the stamps, the
// buying and dying dates as days), for two copies with one stamp.
QByteArray NimboAnimalContent(const TNimboAnimal& work);

// Merges the work record into the current tank's animals: the index written (1..count), or
// NimboMerge::NoTank, OtherTank, NoChange (older, or equal: the upload mark cleared, or a local
// animal deleted here, which stays deleted) or ListFull (1000 animals: not appended, nothing
// else touched). Stamps are compared as whole seconds. An animal written over keeps its
// pictures; an appended one starts with none.
int NimboAnimal2LocalAnimals(AppState& state, const TNimboAnimal& work);

// Deletes the animal on the service: POST {"animalID": ID} to "animals/delete.json". Refused
// without a request while not logged in or without the basic data, and for an identifier shorter
// than 10 characters ("Incorrect animal-ID Format" in NimboEntityError). True when the reply is
// "OK" for that identifier; otherwise the transport's error texts ("Exception deleting an
// Nimbo-animal: ", "Error responded deleting an Nimbo-animal: ").
bool Delete_Nimbo_Animal(TNimboTransport& transport, const TNimboCredentials& login, const QString& ID);
