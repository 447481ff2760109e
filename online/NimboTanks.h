#pragma once
// The tank records on the sync service: the mapping of a tank slot to the service's tank object
// and back (one table of members), the upload of one tank with its photo, the upload pass of the
// changed tanks, the merge of the account's tank list into the 50 slots, the count of the
// account's tanks and the deletion of a tank on the service with the list of pending deletions.
//
// Model code: what the chooser must show after a merge goes out through TTankSync::ListChanged,
// the progress texts through TNimboStatus, messages through TTankSync::Message.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/DateTime.h"
#include "core/TankRec.h"
#include "online/NimboPictures.h"

struct AppState;
class TNimboTransport;
struct TNimboCredentials;
class TNimboObject;

// The tank as the service stores it: the work record of the reads and writes. The service's own
// fields (name, identifiers, the user, the dates, the like count, the deletion mark) are fields of
// the tank record too, so the work record is one.
struct TNimboTank {
    TTAnkRec tank;
    // The stamp a listed copy was sent with ("update"): the moment of its edit, in the service's
    // time, where the service's own stamp ("lastChanged") is the moment it took the copy; null
    // when the listing does not carry it.
    TDateTime editedAt = 0;
};

// How a member of the tank object is written and read.
enum class TTankWrite {
    None,        // not written
    Text,        // the text
    One,         // "1"
    Zero,        // "0"
    Empty,       // ""
    Integer,     // the integer as text
    Fixed2,      // fixed-point text, two decimals, "."
    Times10,     // the integer times 10
    Times100,    // times 100, rounded with halves to even
    Times1000,   // times 1000, rounded with halves to even
    Flag,        // "1" or "0"
    PlusOne,     // the integer plus 1
    SaltMethod,  // the salinity method, 2 and 3 exchanged
    IsoDate,     // the ISO date text
    DateTime,    // the service's date-and-time text
    PictureFile, // the identifier + ".jpg", empty without one
    ThumbFile,   // the identifier + "_thumb.jpg", empty without one
    LoginID,     // the login's user identifier
};
enum class TTankRead {
    None,
    Text,
    Integer,       // a whole number fitting 32 bits
    Number,        // a real
    Div10,         // integer divided by 10, the remainder dropped
    Div100,        // integer / 100
    Div1000,       // integer / 1000
    Bool,          // the boolean reading
    BoolNotEmpty,  // the boolean reading, only when the member carries a value
    FlagAtLeastOne,
    FlagPositive,
    MinusOne,      // the integer minus 1
    SaltMethod,    // 2 and 3 exchanged
    Recipe,        // 2 and 4 exchanged
    BallingInt,    // outside 0..140 reads as 0
    Date,          // the date reading; a year of 1950 or earlier reads as now
    DateTime,      // the date-and-time reading; the same rule
    PictureFile,   // every ".jpg" removed
    ThumbFile,     // every "_thumb.jpg" removed
};

// One member of the tank object. Exactly one of the field pointers is set (none for the
// constant members).
struct TTankMember {
    const char* key;      // the written key
    const char* readKey;  // the key read (nullptr: the written key)
    TTankWrite write;
    TTankRead read;
    QString TTAnkRec::*text = nullptr;
    int TTAnkRec::*integer = nullptr;
    double TTAnkRec::*real = nullptr; // reals and date-times
    bool TTAnkRec::*flag = nullptr;
    // Read without regard to case, after the read key the written key (the glass thickness).
    bool anyCase = false;
};

// The members in the writer's order.
const std::vector<TTankMember>& TankMembers();

// The two copies between a slot and the work record: only the members of the table (the
// changed and photo flags, the limits and targets and the purities per salt form stay).
void LocalTankdata2Nimbo(const TTAnkRec& slot, TNimboTank& work);
void CopyTankMembers(const TNimboTank& work, TTAnkRec& slot);

// The body of "tanks/update.json" for the work record; loginID goes into "userID".
QByteArray TankUpdateBody(const TNimboTank& work, const QString& loginID);
// Reads the members of one listing object {"Tank":{...}} into the work record: false, reading
// nothing, unless the text begins with {"Tank": (any case). A JSON null member reads as "0";
// "ignoreIonBalanceCAM" and "ignoreIonBalanceCAMliq" keep the work record's values when the
// member is missing or empty. ballingInt, when given, gets the recipe number read.
bool JSON2NimboTank(const QString& objectText, TNimboTank& work, int* ballingInt = nullptr);
// What a tank holds in the form the service keeps it (its update body without the stamps, the
// day it was set up without a time of day, a member left unset as the value the pages show for
// it), for two copies with one stamp: a value kept in another form here (a density to four
// decimals, a date read with a time, a container size the pages filled in) is one value.
QByteArray NimboTankContent(const TTAnkRec& tank);
// The tank identifier of a listing object ("id"), empty when it is none.
QString NimboTankObjectID(const QString& objectText);

// What the tank synchronisation needs besides the state: the transport, the credentials of the
// lists and updates (the login) and of the deletions (the settings' account), and its hooks.
struct TTankSync {
    AppState& state;
    TNimboTransport& transport;
    std::function<TNimboCredentials()> login{};
    std::function<TNimboCredentials()> account{};
    // The tank chooser shows the slots anew with tank `selected`; switchTank: the tank switch
    // runs for it (its pages, lists and journal are loaded again).
    std::function<void(int selected, bool switchTank)> ListChanged{};
    std::function<void(const QString& text)> Message{};
    std::function<void()> PaintConnectionStatus{};
    // The header date of the last tank list (settings line 1221); nothing when null.
    TDateTime* NimboTankStamp = nullptr;
    // The merge adds the local tanks the service's list does not hold at all (nothing when null).
    QStringList* UnknownToService = nullptr;
};

// The picture operations the tank photo uses are those of online/NimboPictures.h.

// ---- The tank operations ----
// The work record into slot TI (HasChanged cleared), then the photo fetched when its file is
// missing; false when that download reported an error.
bool NimboTankdata2Local(TTankSync& s, const TNimboTank& work, int TI);
bool SaveTankData_Nimbo(TTankSync& s, int TI, bool SaveData, bool SavePics, bool DeletePics);
// Uploads each changed tank with a name; then the account's tanks counted and, with
// AddNimboTanksToLocalTanks, the service's list merged (silent).
int Sychronize_tanks_2Nimbo(TTankSync& s, bool AddNimboTanksToLocalTanks);
// The merge's message: how many tanks were updated and how many added (each part only when 1 or
// more).
QString TankMergeMessage(int updated, int added);
// The merge; true when the reply was a tank list.
bool AddAllNimboTanks2LocalTanks(TTankSync& s, bool IsSilentMode);
int GetNrOfNimboTanks(TTankSync& s);
// The last slot whose TankID equals the argument, -1 when none.
int ReturnTankIndex(const AppState& state, const QString& TankID);
bool Delete_Nimbo_tank(TTankSync& s, const QString& TankID, bool DeleteAllData);

// ---- The list of pending deletions ("TanksToDeleteNimbo.txt" in the default data folder) ----
// Keeps every line that differs from the identifier; the file is deleted, and written again only
// when lines remain. Nothing without a login or without the file.
void RemoveFromTanks2DeleteInNimboList(const AppState& state, const QString& Tank_ID);
bool ChecKIfTankIsWithinToBeDeletedList(const AppState& state, const QString& Tank_ID);
