/*
 * Turns one animal record between three forms: the local TAnimalRec, the work record TNimboAnimal
 * and the JSON the service exchanges. One member table drives both JSON directions, so a key, its
 * field and its conversions stand in a single row. On the way up, LocalAnimal2NimboAnimal fills
 * the work record and NimboUpdate_Animal posts the body built from it. On the way down,
 * JSON2NimboAnimal fills a work record and NimboAnimal2LocalAnimals decides whether it replaces,
 * joins or leaves the local list. That merge also builds bodies, to compare two copies by content.
 */
#include "online/NimboAnimals.h"

#include <cmath>
#include <type_traits>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/SyncedRecord.h"
#include "online/NimboJson.h"
#include "online/NimboMeasurements.h"
#include "online/NimboTransport.h"
#include "core/ServiceClock.h"

namespace {

using W = TAnimalWrite;
using R = TAnimalRead;
using Rec = TNimboAnimal;

// Chooses the member pointer slot by the field's type at compile time. Dates and prices both land
// in real, so the W and R codes of a row must fit the slot that its field fills.
template <class F>
TAnimalMember M(const char* key, const char* readKey, W w, R r, F Rec::*f) {
    TAnimalMember m{key, readKey, w, r};
    if constexpr (std::is_same_v<F, QString>) m.text = f;
    else if constexpr (std::is_same_v<F, int>) m.integer = f;
    else if constexpr (std::is_same_v<F, double>) m.real = f;
    else m.flag = f;
    return m;
}

// The body lists its members in the order of these rows. ID goes out twice, as "id" and
// "animalID", but is read from "id" alone; lastChanged goes out as "update" and comes back as
// "lastchanged". A W::None row is read only, which keeps created and deleted out of every upload.
std::vector<TAnimalMember> BuildMembers() {
    std::vector<TAnimalMember> t = {
        M("id", nullptr, W::Text, R::Id, &Rec::ID),
        M("animalID", nullptr, W::Text, R::None, &Rec::ID),
        M("tankid", nullptr, W::Text, R::Id, &Rec::TankID),
        M("typeID", "typeid", W::Text, R::Id, &Rec::typeid_),
        M("UserID", nullptr, W::LoginID, R::Id, &Rec::UserID),
        M("name", nullptr, W::Text, R::Text, &Rec::name),
        M("note", nullptr, W::Text, R::Text, &Rec::note),
        M("externalLink", nullptr, W::Text, R::Text, &Rec::ExternalLink),
        M("purchasedFrom", nullptr, W::Text, R::Text, &Rec::PurchasedFrom),
        M("preis", nullptr, W::Price, R::Number, &Rec::Price),
        M("genus", nullptr, W::Number, R::Integer, &Rec::Genus),
        M("status", nullptr, W::Number, R::Integer, &Rec::Status),
        M("anzahl", nullptr, W::Number, R::Integer, &Rec::NrOfAnimals),
        M("update", nullptr, W::Stamp, R::None, &Rec::lastChanged),
        M("eingesetzt", nullptr, W::Date, R::Date, &Rec::BuyingDate),
        M("gestorben", nullptr, W::DyingDate, R::Date, &Rec::DyingDate),
        M("lastchanged", nullptr, W::None, R::DateTime, &Rec::lastChanged),
        M("created", nullptr, W::None, R::DateTime, &Rec::created),
        M("deleted", nullptr, W::None, R::Bool, &Rec::deleted),
    };
    // Only the type's identifier is searched tolerantly: "typeid" first, then "typeID", then any
    // other spelling such as "TypeId".
    for (TAnimalMember& m : t)
        if (m.readKey && QLatin1String(m.key) == QLatin1String("typeID")) m.anyCase = true;
    return t;
}

// The member of the object, or nullptr: the read key, then (any case allowed) the written key,
// then either in any spelling.
const TNimboMembers::Member* Find(const TNimboMembers& o, const TAnimalMember& m) {
    const char* key = m.readKey ? m.readKey : m.key;
    if (const auto* v = o.Find(key)) return v;
    if (!m.anyCase) return nullptr;
    if (const auto* v = o.Find(m.key)) return v;
    for (const char* k : {key, m.key})
        if (const auto* v = o.FindAnyCase(k)) return v;
    return nullptr;
}

// A member as text: a string as it stands, JSON null as "null", a number as JSON writes it.
QString ValueText(const TNimboMembers& o, const TNimboMembers::Member* v) { return o.TextOf(v); }

// Text that does not read as a number counts as 0, so one bad value does not reject the whole
// animal.
double ReadReal(const QString& text) {
    const EditedRealText r = ReadEditedReal(text.trimmed());
    return r.state == EditedReal::Number ? r.value : 0;
}

// Every case except R::None assigns its field, even when v is nullptr, so a reused work record
// does not keep the previous animal's value there.
void ReadMember(const TAnimalMember& m, const TNimboMembers& o, const TNimboMembers::Member* v, TNimboAnimal& a) {
    const QString t = ValueText(o, v);
    switch (m.read) {
    case R::None: break;
    case R::Id: a.*m.text = RemoveBraces(t); break;
    // Without the test for null, an animal with no note would get the word "null" as its note.
    case R::Text: a.*m.text = v && v->kind == TNimboMembers::Kind::Null ? QString() : t; break;
    // Read as a real and then rounded, so a fraction is accepted; in the default rounding mode an
    // exact half goes to the even number, 2.5 to 2.
    case R::Integer: a.*m.integer = ClampedInt(std::nearbyint(ReadReal(t))); break;
    case R::Number: {
        const double d = ReadReal(t);
        a.*m.real = std::isfinite(d) ? d : 0;
        break;
    }
    case R::DateTime: a.*m.real = ReadNimboDateTime(t); break;
    case R::Date: a.*m.real = ReadNimboDate(t); break;
    case R::Bool: a.*m.flag = ReadNimboBool(t); break;
    }
}

// The change stamp falls back to UTC, the buying and dying dates to local time; swapping the two
// clocks would shift the stamps that the merge compares.
void WriteMember(TNimboJsonWriter& w, const TAnimalMember& m, const TNimboAnimal& a, const QString& userID, TDateTime nowUtc,
                 TDateTime nowLocal) {
    const auto orNow = [](TDateTime d, TDateTime now) { return IsNullDate(d) ? now : d; };
    switch (m.write) {
    case W::None: break;
    case W::Text: w.Text(m.key, a.*m.text); break;
    case W::Price: w.Text(m.key, NimboAnimalPriceText(a.*m.real)); break;
    case W::Number: w.Integer(m.key, a.*m.integer); break;
    case W::Stamp: w.Text(m.key, NimboIsoDateText(orNow(SettledStamp(a.*m.real), nowUtc))); break;
    case W::Date: w.Text(m.key, NimboDateTimeText(orNow(a.*m.real, nowLocal))); break;
    case W::DyingDate:
        // A dying date goes out only with status 1 or 2. With any other status a date still in the
        // record is sent as null, and with these two a missing date becomes the current local
        // time.
        if (a.Status == 1 || a.Status == 2) w.Text(m.key, NimboDateTimeText(orNow(a.*m.real, nowLocal)));
        else w.Null(m.key);
        break;
    // The identifier passed in by the caller is sent, not the UserID held in the record.
    case W::LoginID: w.Text(m.key, userID); break;
    }
}

// Fixed-point text with exactly `decimals` decimals (0..2), padded to 2.
QString PaddedTo2(double v, int decimals) {
    // The point is added by hand for 0 decimals: 123 becomes "123." and then "123.00", while 1
    // decimal needs just one more zero.
    QString s = FormatRealFixed(v, decimals, QLatin1Char('.'));
    if (decimals == 0) s += QLatin1Char('.');
    for (int k = decimals; k < 2; ++k) s += QLatin1Char('0');
    return s;
}

} // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<TAnimalMember>& AnimalMembers() {
    static const std::vector<TAnimalMember> members = BuildMembers();
    return members;
}

// Keeps at most ten significant digits and always shows two decimals. 12.5 has 2 digits before the
// point, so 2 decimals remain: "12.50". 123456789.5 has 9, leaving 1: "123456789.50". Zero is
// handled first because its logarithm is not finite and could not be converted to int.
QString NimboAnimalPriceText(double price) {
    constexpr int kDecimals = 2, kSignificant = 10;
    if (!std::isfinite(price) || price == 0) return PaddedTo2(0, kDecimals);
    const int before = static_cast<int>(std::floor(std::log10(std::fabs(price)))) + 1;
    const int decimals = std::min(kDecimals, kSignificant - before);
    // The writer rounds the stored double itself, so an exact half goes to the even neighbour.
    if (decimals >= 0) return PaddedTo2(price, decimals);
    // More than ten digits before the point: the surplus ones are rounded to zero. For 12345678912
    // decimals is -1 and scale 10, which gives "12345678910.00".
    const double scale = std::pow(10.0, -decimals);
    return PaddedTo2(std::nearbyint(price / scale) * scale, 0);
}

// Both clocks and the user identifier are parameters, so that NimboAnimalContent can hold them
// fixed and get the same bytes for the same data.
QByteArray NimboAnimalBody(const TNimboAnimal& work, const QString& userID, TDateTime nowUtc, TDateTime nowLocal) {
    TNimboJsonWriter w;
    for (const TAnimalMember& m : AnimalMembers()) WriteMember(w, m, work, userID, nowUtc, nowLocal);
    return w.Body();
}

bool NimboUpdate_Animal(TNimboTransport& transport, const TNimboCredentials& login, const TNimboAnimal& work, const QString& userID) {
    return transport.Update(TNimboEntity::Animal, login, work.ID, NimboAnimalBody(work, userID, ServiceNowUtc(), Now()));
}

bool JSON2NimboAnimal(TNimboAnimal& work, const QString& text) {
    TNimboMembers members;
    return JSON2NimboAnimal(work, text.toUtf8(), members);
}

// When ReadRecord fails, work is untouched; when the tank or the animal identifier is empty, the
// result is also false but work has already been overwritten. Use work only after true.
bool JSON2NimboAnimal(TNimboAnimal& work, QByteArrayView text, TNimboMembers& o) {
    if (!o.ReadRecord(text, QLatin1StringView("Animal"))) return false;
    for (const TAnimalMember& m : AnimalMembers())
        if (m.read != R::None) ReadMember(m, o, Find(o, m), work);
    return !work.TankID.isEmpty() && !work.ID.isEmpty();
}

// UserID, created and deleted are copied too, but the body takes none of them from here: the first
// comes from the login and the other two are never written.
void LocalAnimal2NimboAnimal(const TAnimalRec& a, TNimboAnimal& w) {
    w.ID = a.ID;
    w.TankID = a.TankID;
    w.UserID = a.UserID;
    w.typeid_ = a.typeid_;
    w.created = a.created;
    w.lastChanged = a.lastChanged;
    w.deleted = a.LocallyDeletedAni;
    w.name = a.name;
    w.note = a.note;
    w.ExternalLink = a.ExternalLink;
    w.PurchasedFrom = a.PurchasedFrom;
    w.Genus = a.Genus;
    w.Status = a.Status;
    w.NrOfAnimals = a.NrOfAnimals;
    w.BuyingDate = a.BuyingDate;
    w.DyingDate = a.DyingDate;
    w.Price = a.Price;
}

// Blanks what may differ between two copies of the same animal: the stamps, the user and the time
// of day, so 45000.75 and 45000.25 both count as 45000. With both clocks at 0, a missing date
// gives the same text on both sides.
QByteArray NimboAnimalContent(const TNimboAnimal& work) {
    TNimboAnimal w = work;
    w.lastChanged = w.created = 0;
    w.BuyingDate = std::floor(w.BuyingDate);
    w.DyingDate = std::floor(w.DyingDate);
    return NimboAnimalBody(w, QString(), 0, 0);
}

// Returns the 1-based row written, or a NimboMerge code when nothing was taken in. The current
// tank must be the record's own, since LocalAnimals holds the animals of that tank.
int NimboAnimal2LocalAnimals(AppState& state, const TNimboAnimal& w) {
    const TTAnkRec* tank = state.currentTank();
    if (!tank) return NimboMerge::NoTank;
    if (tank->TankID != w.TankID) return NimboMerge::OtherTank;
    auto& list = state.LocalAnimals;
    int target = 0;
    bool localWins = false;
    if (!w.ID.isEmpty()) {
        // The scan goes on after a match because an identifier may occur in several rows: the
        // first replaceable one becomes the target, but a single row that wins keeps the service
        // copy out of all of them.
        for (int i = 1; i <= list.count(); ++i) {
            TAnimalRec& a = list[i];
            if (a.ID != w.ID) continue;
            if (a.LocallyDeletedAni && !w.deleted) {
                // Deleted here and the deletion still waits: it goes to the service, the animal
                // does not come back.
                if (a.NeedsNimboUpdate > 0) {
                    localWins = true;
                    continue;
                }
                // The service took the deletion and lists the animal live again: an edit made
                // elsewhere after the deletion brought it back. It comes back here as the service
                // holds it, without the pictures that went with the deletion.
                if (target == 0) {
                    a = TAnimalRec{};
                    target = i;
                }
                continue;
            }
            TSyncMeet meet = MeetServiceCopy(a.lastChanged, w.lastChanged);
            // Stamps that agree do not prove equal data, so two live copies are compared by
            // content as well before the local upload mark may be cleared.
            if (meet == TSyncMeet::Confirmed && !a.LocallyDeletedAni && !w.deleted) {
                TNimboAnimal here;
                LocalAnimal2NimboAnimal(a, here);
                meet = MeetServiceCopy(a.lastChanged, w.lastChanged, NimboAnimalContent(here), NimboAnimalContent(w));
            }
            // A copy that won the same second waits to go up already.
            meet = MeetServiceCopy(meet, a.NeedsNimboUpdate > 0);
            if (meet == TSyncMeet::KeepLocal) {
                localWins = true;
            } else if (meet == TSyncMeet::Confirmed) {
                // The file keeps the mark: a cleared one is written with the next save.
                if (a.NeedsNimboUpdate > 0) a.LocDataHasChanged = true;
                a.NeedsNimboUpdate = 0;
                localWins = true;
            } else if (target == 0) {
                target = i;
            }
        }
    }
    // Tested before the room in the list, so an animal already held here is not reported as
    // ListFull.
    if (localWins) return NimboMerge::NoChange;
    if (target == 0) {
        // Only an animal without a row needs room; a full list still takes updates. A record with
        // an empty identifier skips the scan and is appended each time.
        if (list.full()) return NimboMerge::ListFull;
        list.append(TAnimalRec{});
        target = list.count();
    }
    TAnimalRec& a = list[target];
    // The row now equals the service's copy; a mark left standing would make the next upload pass
    // send it straight back.
    a.NeedsNimboUpdate = 0;
    // A deleted record would leave a row marked deleted here. The merge pass of TNimboAnimalSync
    // hands such records to removeDeleted instead.
    a.LocallyDeletedAni = w.deleted;
    a.ID = w.ID;
    a.TankID = w.TankID;
    a.UserID = w.UserID;
    a.typeid_ = w.typeid_;
    a.lastChanged = w.lastChanged;
    a.created = w.created;
    a.name = w.name;
    a.Genus = w.Genus;
    a.note = w.note;
    a.ExternalLink = w.ExternalLink;
    a.PurchasedFrom = w.PurchasedFrom;
    a.Status = w.Status;
    a.BuyingDate = w.BuyingDate;
    a.DyingDate = w.DyingDate;
    a.Price = w.Price;
    a.NrOfAnimals = w.NrOfAnimals;
    // Marks the row for writing, as the merge itself changes only the list in memory.
    a.LocDataHasChanged = true;
    return target;
}

// Sends the request only; the local row and the list of pending deletions are the caller's to keep
// in step with the result.
bool Delete_Nimbo_Animal(TNimboTransport& transport, const TNimboCredentials& login, const QString& ID) {
    return transport.Delete(TNimboEntity::Animal, login, ID);
}
