/*
 * Converts a measurement between the local list record, the work record and the service's JSON,
 * and merges service records into the local list. One parameter table drives both directions: its
 * row order fixes the order of an update body, and its slot numbers lead from a row to the local
 * arrays. On the way in, a listed object is parsed into a work record and handed to Merge, which
 * finds local copies through an index built on first use. Deletions only mark positions in that
 * index. Finish must end a run of merges and deletions, because it takes the marked records out,
 * sorts the list and drops the index.
 */
#include "online/NimboMeasurements.h"

#include <QHash>
#include <QVarLengthArray>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "journal/Measurements.h"
#include "storage/MeasurementFile.h"
#include "online/NimboJson.h"
#include "core/ServiceClock.h"

// Rows 0 to 59 carry the slots 1 to 61 without 12, each once; rows 60 to 63 share slot 12.
// RowOfSlot and the loops below rely on this split, so a new field goes before the salinity rows
// and moves kFirstSalinityRow and kNimboParamCount with it.
const std::array<TNimboParam, kNimboParamCount> kNimboParams = {{
    {4, "calcium", true, true, -1},         {3, "magnesium", true, true, -1},      {14, "potassium", true, true, -1},
    {6, "alkalinity", false, true, -1},     {7, "ammonium", false, true, -1},      {2, "nitrate", false, true, -1},
    {1, "nitrite", false, true, -1},        {5, "phosphate", false, true, -1},     {8, "ph", false, true, -1},
    {9, "silicate", false, true, -1},       {10, "silicate2", false, true, -1},    {11, "strontium", false, true, -1},
    {15, "iod", false, true, -1},           {13, "temperature", false, true, -1},  {16, "aluminium", false, true, -1},
    {17, "arsenic", false, true, -1},       {18, "boron", false, true, -1},        {19, "barium", false, true, -1},
    {20, "beryllium", false, true, -1},     {21, "bromine", false, true, -1},      {22, "cadmium", false, true, -1},
    {23, "cobalt", false, true, -1},        {24, "chrome", false, true, -1},       {25, "copper", false, true, -1},
    {26, "Iron", false, true, -1},          {27, "mercury", false, true, -1},      {28, "lithium", false, true, -1},
    {29, "manganese", false, true, -1},     {30, "molybden", false, true, -1},     {31, "sodium", false, true, -1},
    {32, "nickel", false, true, -1},        {33, "phosphorus", false, true, -1},   {34, "lead", false, true, -1},
    {35, "sulfur", false, true, -1},        {36, "antimony", false, true, -1},     {38, "tin", false, true, -1},
    {37, "selen", false, true, -1},         {39, "titanium", false, true, -1},     {40, "vanadium", false, true, -1},
    {41, "zinc", false, true, -1},          {42, "evapWater", false, true, -1},    {43, "redoxPotential", false, true, -1},
    {44, "bismuth", false, true, -1},       {45, "chloride", false, true, -1},     {46, "fluoride", false, true, -1},
    {47, "lanthanum", false, true, -1},     {48, "thallium", false, true, -1},     {49, "tungsten", false, true, -1},
    {50, "ammonia", false, true, -1},       {51, "argentum", false, true, -1},     {52, "scandium", false, true, -1},
    {53, "zirconium", false, true, -1},     {60, "carbondioxide", false, true, -1}, {61, "totalhardness", false, false, -1},
    {54, "argon", false, true, -1},         {55, "bromide", false, true, -1},      {56, "orthophosphate", false, true, -1},
    {57, "rubidium", false, true, -1},      {58, "sulfate", false, true, -1},      {59, "tellur", false, true, -1},
    {12, "salinity", false, true, 0},       {12, "density", false, true, 1},       {12, "relDensity", false, true, 2},
    {12, "conductivity", false, true, 3},
}};

namespace {
constexpr int kFirstSalinityRow = 60;
constexpr int kSlotTemperature = 13, kSlotSalinity = 12, kSlotGH = 61;
// A value in slots 42 to 61, such as redoxPotential, does not stop a record from counting as
// comment-only.
constexpr int kLastSentSlot = 61, kLastCommentOnlySlot = 41;
constexpr double kInferredTemperature = 25.0;

// The row of a non-salinity slot, -1 for slot 12 and slots without a field.
const std::array<int, kLastSentSlot + 1>& RowOfSlot() {
    // Built once, at the first call. The fill with -1 is needed because 0 is a valid row, that of
    // calcium. Salinity rows are left out since four of them would compete for slot 12.
    static const std::array<int, kLastSentSlot + 1> rows = [] {
        std::array<int, kLastSentSlot + 1> r{};
        r.fill(-1);
        for (int i = 0; i < kFirstSalinityRow; ++i) r[static_cast<size_t>(kNimboParams[static_cast<size_t>(i)].slot)] = i;
        return r;
    }();
    return rows;
}

// Any form outside 0 to 2 reads the conductivity, so callers check the range 0 to 3 first.
double RawReading(const TMeasurementRec& r, int form) {
    switch (form) {
    case 0: return r.RawSalinity;
    case 1: return r.RawDensity;
    case 2: return r.RawRelDensity;
    default: return r.RawConductivity;
    }
}

// The writable twin of RawReading; both must map a form to the same field, or a reading would come
// back from the service in another unit.
double& RawReadingField(TMeasurementRec& r, int form) {
    switch (form) {
    case 0: return r.RawSalinity;
    case 1: return r.RawDensity;
    case 2: return r.RawRelDensity;
    default: return r.RawConductivity;
    }
}

// A year of 1950 or earlier is no stamp of a real record: the present moment instead.
TDateTime PlausibleStamp(TDateTime d) { return DecodeDateTime(d).year <= 1950 ? NowUtc() : d; }

// Runs over all 64 rows, so a salinity reading counts too: its rows have slot 12, below the limit.
bool MeasuredAmongCommentOnlySlots(const TNimboMeasurement& w) {
    for (int i = 0; i < kNimboParamCount; ++i) {
        const TNimboParam& p = kNimboParams[static_cast<size_t>(i)];
        if (p.slot <= kLastCommentOnlySlot && w.Measured[static_cast<size_t>(i)]) return true;
    }
    return false;
}

// The member of a listing as a measured value, or false for "not measured".
bool ReadParameter(const TNimboMembers& o, const TNimboParam& p, double* value) {
    const TNimboMembers::Member* member = o.Find(p.key);
    if (!member || member->kind == TNimboMembers::Kind::Null) return false;
    // NaN as the fallback keeps an unreadable member apart from every real number, 0 included.
    const double v = o.NumberOf(*member, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(v) || v == -1.0) return false;
    if (p.integer) {
        // A calcium of 420 passes, 420.5 does not and counts as not measured instead of being
        // rounded.
        if (v != std::floor(v) || v < std::numeric_limits<int32_t>::lowest() || v > std::numeric_limits<int32_t>::max()) return false;
    }
    // Salinity and conductivity must be above 0, the two densities above 1: a density of 1.023 is
    // taken, one of exactly 1 is not. The negated comparison is the rejecting one.
    if (p.salinityForm == 0 || p.salinityForm == 3) {
        if (!(v > 0)) return false;
    } else if (p.salinityForm == 1 || p.salinityForm == 2) {
        if (!(v > 1)) return false;
    }
    *value = v;
    // The output is written only on success, so the caller's default survives each refusal.
    return true;
}
} // namespace

int NimboSalinityRow(int form) { return kFirstSalinityRow + form; }

// Counts the digits before the decimal point and spends what is left of significantDigits on
// decimals, at most 6. With 10 digits, 1234567.891 has 7 before the point and keeps 3 decimals;
// with 12 digits, 8.25 could keep 11 and is held to 6. Zero and non-finite values skip the
// rounding because their logarithm gives no usable digit count.
QString NimboRealText(double value, int significantDigits) {
    double v = value;
    if (std::isfinite(v) && v != 0) {
        const int before = static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
        const int decimals = std::min(6, significantDigits - before);
        if (decimals >= 0) {
            v = RoundFloat(v, decimals);
        } else {
            // More integer digits than allowed: the surplus ones are rounded to zero. With 12
            // digits, 12345678901234 has 14, so decimals is -2 and scale 100, and the result is
            // 12345678901200.
            const double scale = std::pow(10.0, -decimals);
            v = RoundFloat(v / scale, 0) * scale;
        }
    }
    return FormatRealFixed(v, 6, QLatin1Char('.'));
}

// Fills only what the local record has. UserID, UID, created, origin, smell and color keep what w
// held before, so a reused work record carries them over.
bool LocalMeasurement2NimboMeasurement(const AppState& state, TNimboMeasurement& w, int Nr, const QString& tankID) {
    const auto& list = state.LocalMeasurements;
    // Checked before the first assignment, so a refusal leaves w untouched. The list counts from
    // 1.
    if (tankID.isEmpty() || Nr < 1 || Nr > list.count()) return false;
    const TMeasurementRec& r = list[Nr];
    w.ID = r.ID;
    w.journalID = r.journalID;
    w.TankID = tankID;
    w.lastChanged = r.lastChanged;
    w.date = r.date;
    w.note = r.comment;
    w.CommentOnly = r.CommentOnly;
    w.CommentOnlyImported = r.CommentOnlyImported;
    for (int i = 0; i < kFirstSalinityRow; ++i) {
        const TNimboParam& p = kNimboParams[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        if (p.slot == kSlotGH) {
            // Not synchronised: always sent as not measured.
            w.Measured[k] = false;
            w.Values[k] = -1;
            continue;
        }
        w.Measured[k] = r.Measured[static_cast<size_t>(p.slot)];
        // Unmeasured rows get -1 whatever the local slot holds, because a merge stores a fill
        // value there from another record.
        if (!w.Measured[k]) w.Values[k] = -1;
        else w.Values[k] = p.integer ? RoundFloat(r.Values[static_cast<size_t>(p.slot)], 0) : r.Values[static_cast<size_t>(p.slot)];
    }
    w.WPSalinity_MeasurementType = r.SalinityToolState;
    // All four forms are cleared first, then at most one is set: the raw reading as it was taken,
    // in the form named by SalinityToolState. With a state outside 0 to 3 no reading is passed on,
    // though the state itself is.
    for (int f = 0; f < 4; ++f) {
        const size_t k = static_cast<size_t>(NimboSalinityRow(f));
        w.Values[k] = -1;
        w.Measured[k] = false;
    }
    if (r.Measured[kSlotSalinity] && r.SalinityToolState >= 0 && r.SalinityToolState <= 3) {
        const size_t k = static_cast<size_t>(NimboSalinityRow(r.SalinityToolState));
        w.Values[k] = RawReading(r, r.SalinityToolState);
        w.Measured[k] = true;
    }
    return true;
}

QByteArray NimboMeasurementBody(const TNimboMeasurement& w, const QString& userID) {
    TNimboJsonWriter j;
    j.Text("measurementID", w.ID)
        .Text("id", w.ID)
        .Text("UserID", userID)
        .Text("UID", QStringLiteral("1"))
        .Text("tankid", w.TankID)
        .Text("journalid", w.journalID)
        .IsoDateOrNull("date", w.date)
        .IsoDateOrNull("update", SettledStamp(w.lastChanged))
        .Text("originid", QString())
        .Text("origin", QString::number(w.origin))
        .Text("smell", QString::number(w.smell))
        .Text("color", QString::number(w.color))
        .Text("note", w.note);
    // Writes one row as text. Whole-number fields are rounded and clamped to 32 bits; real fields
    // keep 12 significant digits, phosphorus 10.
    const auto member = [&](int i) {
        const TNimboParam& p = kNimboParams[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        QString text;
        if (!w.Measured[k]) text = QStringLiteral("-1");
        else if (p.integer) text = QString::number(ClampedInt<int32_t>(RoundFloat(w.Values[k], 0)));
        else text = NimboRealText(w.Values[k], qstrcmp(p.key, "phosphorus") == 0 ? 10 : 12);
        j.Text(p.key, text);
    };
    // The wire order is the table order, with the salinity form placed between the other fields
    // and its four readings.
    for (int i = 0; i < kFirstSalinityRow; ++i) member(i);
    j.Text("messmethodeSalz", QString::number(w.WPSalinity_MeasurementType));
    for (int f = 0; f < 4; ++f) member(NimboSalinityRow(f));
    return j.Body();
}

QByteArray NimboMeasurementContent(const TNimboMeasurement& work, bool noteForm) {
    if (noteForm)
        return TNimboJsonWriter().Text("note", work.note).Text("journalid", work.journalID).IsoDateOrNull("date", work.date).Body();
    // Works on a copy because the stamps are cleared for the comparison. The account is left empty
    // for the same reason: both sides must differ only in what the keeper entered.
    TNimboMeasurement w = work;
    w.lastChanged = w.created = 0;
    return NimboMeasurementBody(w, QString());
}

// For a single record; a listing uses the other overload and passes the same members object each
// time.
bool JSON2NimboMeasurement(TNimboMeasurement& w, const QString& text) {
    TNimboMembers members;
    return JSON2NimboMeasurement(w, text.toUtf8(), members);
}

bool JSON2NimboMeasurement(TNimboMeasurement& w, QByteArrayView text, TNimboMembers& o) {
    const QLatin1StringView key("Measurement");
    // A text that begins with the key goes on even when ReadRecord fails. Only when both tests
    // fail is the work record left as it was.
    if (!o.ReadRecord(text, key) && !TNimboMembers::BeginsWithKey(text, key)) return false;
    w.deleted = o.Bool("deleted");
    w.TankID = RemoveQuotes(o.Text("tankid"));
    w.ID = RemoveQuotes(o.Text("id"));
    w.UID = RemoveQuotes(o.Text("UID"));
    w.UserID = RemoveQuotes(o.Text("UserID"));
    w.journalID = RemoveQuotes(o.Text("journalid"));
    w.originID = RemoveQuotes(o.Text("originid"));
    w.note = o.Text("note");
    w.date = PlausibleStamp(o.DateTime("date"));
    w.lastChanged = PlausibleStamp(o.DateTime("lastChanged"));
    w.created = PlausibleStamp(o.DateTime("created"));
    // Absent or unreadable: the form is inferred from the readings at the merge.
    const double method = o.Number("messmethodeSalz", -1);
    // A method outside 0 to 3 is kept as it is here; Merge takes it as the sign to infer the form.
    w.WPSalinity_MeasurementType = ClampedInt<int>(std::round(method), -1);
    for (int i = 0; i < kNimboParamCount; ++i) {
        const TNimboParam& p = kNimboParams[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        double v = -1;
        // The read flag is tested first, so a totalhardness in the listing is ignored and its row
        // stays unmeasured.
        w.Measured[k] = p.read && ReadParameter(o, p, &v);
        w.Values[k] = w.Measured[k] ? v : -1;
    }
    // Comment-only by the same slots as a local record (1..41, the trace elements included).
    w.CommentOnly = w.CommentOnlyImported = !MeasuredAmongCommentOnlySlots(w);
    // The record is already filled at this point, also when the result is false for want of an
    // identifier.
    return !w.TankID.isEmpty() && !w.ID.isEmpty();
}

// Builds an index for this one record and drops it again. Finish is not called, so the list stays
// unsorted; for a whole listing one merge object is kept instead.
int NimboMeasurement2LocalMeasurements(AppState& state, const TNimboMeasurement& w) {
    TNimboMeasurementMerge merge(state);
    return merge.Merge(w);
}

// What the merge keeps of the list: where each identifier is, which records are gone, and for
// every slot the records that have it measured, by measuring date (the sort's corrected date)
// and position, so that the latest is the last.
struct TNimboMeasurementMerge::Index {
    using Entry = std::pair<TDateTime, int>;
    // An identifier can stand at several positions when the list holds duplicates, and each of
    // them is judged.
    QHash<QString, QVarLengthArray<int, 1>> byID;
    std::vector<TDateTime> dateOf;  // by position, 1..count
    // Marked records stay in the list until Finish, so the positions stored in byID and measured
    // remain valid in between.
    std::vector<char> gone;         // by position: removed by a service deletion
    // Made at the first merge of a record (a listing of deletions alone needs none).
    bool slotsKept = false;
    // Ordered by date, then position, so of two records with the same date the one further down
    // the list counts as the latest. Entry 0 is unused, as slots count from 1.
    std::array<std::set<Entry>, kLastSentSlot + 1> measured;

    // Both vectors get count + 1 entries so that they can be indexed with the list's own
    // positions. Records without an identifier get a date but cannot be found by byID.
    explicit Index(const RecordList<TMeasurementRec, MaxMeasurements>& list) {
        const size_t n = static_cast<size_t>(list.count()) + 1;
        dateOf.assign(n, 0);
        gone.assign(n, 0);
        byID.reserve(list.count());
        for (int i = 1; i <= list.count(); ++i) {
            const TMeasurementRec& r = list[i];
            if (!r.ID.isEmpty()) byID[r.ID].push_back(i);
            dateOf[static_cast<size_t>(i)] = CorrectTDateTime(r.date);
        }
    }
    void keepSlots(const RecordList<TMeasurementRec, MaxMeasurements>& list) {
        if (slotsKept) return;
        // Set before the loop, because add does nothing while it is false.
        slotsKept = true;
        for (int i = 1; i <= list.count(); ++i)
            if (!gone[static_cast<size_t>(i)]) add(list[i], i);
    }
    // Uses the date in dateOf, which must be up to date before the call.
    void add(const TMeasurementRec& r, int i) {
        if (!slotsKept) return;
        for (int s = 1; s <= kLastSentSlot; ++s)
            if (r.Measured[static_cast<size_t>(s)]) measured[static_cast<size_t>(s)].insert({dateOf[static_cast<size_t>(i)], i});
    }
    // Must run before the record's Measured flags or its entry in dateOf change: the erase looks
    // for the same date, position and slots that add put in, and a stale entry would later supply
    // a wrong fill value.
    void drop(const TMeasurementRec& r, int i) {
        if (!slotsKept) return;
        for (int s = 1; s <= kLastSentSlot; ++s)
            if (r.Measured[static_cast<size_t>(s)]) measured[static_cast<size_t>(s)].erase({dateOf[static_cast<size_t>(i)], i});
    }
    // The latest measured value of the slot (GetLastStoredWP's -9999.0 when none).
    double last(const RecordList<TMeasurementRec, MaxMeasurements>& list, int s) const {
        // The set holds only positions; the value is read from the list at the moment of the call.
        const auto& m = measured[static_cast<size_t>(s)];
        return m.empty() ? -9999.0 : list[m.rbegin()->second].Values[static_cast<size_t>(s)];
    }
};

TNimboMeasurementMerge::TNimboMeasurementMerge(AppState& state) : state_(state) {}
// Defined here because Index is complete only in this file, and unique_ptr needs the complete type
// to delete it.
TNimboMeasurementMerge::~TNimboMeasurementMerge() = default;

// The list is scanned at the first call, not in the constructor, so a merge object that meets no
// record costs nothing.
TNimboMeasurementMerge::Index& TNimboMeasurementMerge::index() {
    if (!index_) index_ = std::make_unique<Index>(state_.LocalMeasurements);
    return *index_;
}

// Works in three steps. Each local copy with the same identifier is first judged against the
// service's stamp and content; then a target is chosen, the copy that gave way or a new record at
// the end; last the target is overwritten and the index brought in line. No list entry is added or
// overwritten by the service before the first step is over.
int TNimboMeasurementMerge::Merge(const TNimboMeasurement& w) {
    const TTAnkRec* tank = state_.currentTank();
    if (!tank) return NimboMerge::NoTank;
    if (tank->TankID != w.TankID) return NimboMerge::OtherTank;
    auto& list = state_.LocalMeasurements;
    Index& x = index();
    int target = 0;
    bool localWins = false;
    if (!w.ID.isEmpty()) {
        // RemoveOlder takes its records out of byID, so a record marked as gone is not met here
        // and the service's copy is appended anew.
        for (const int i : x.byID.value(w.ID)) {
            TMeasurementRec& r = list[i];
            if (r.LocallyDeleted && r.NeedsUpload) {
                // The deletion made here still has to reach the service.
                localWins = true;
                continue;
            }
            TSyncMeet meet = MeetServiceCopy(r.lastChanged, w.lastChanged);
            // A copy of the other form (a record that changed its form) is judged by its stamp.
            if (meet == TSyncMeet::Confirmed && w.CommentOnly == IsCommentOnly(r)) {
                TNimboMeasurement here;
                // The local copy goes through the same conversion as an upload, so both contents
                // are compared as the wire would write them and differences below its rounding do
                // not count.
                LocalMeasurement2NimboMeasurement(state_, here, i, tank->TankID);
                meet = MeetServiceCopy(r.lastChanged, w.lastChanged, NimboMeasurementContent(here, IsCommentOnly(r)),
                                       NimboMeasurementContent(w, w.CommentOnly));
            } else if (meet == TSyncMeet::Confirmed && !r.NeedsUpload) {
                // Of the other form: not the same change.
                meet = TSyncMeet::TakeService;
            }
            // The wait for an upload is weighed last, on top of the verdict from stamps and
            // content.
            meet = MeetServiceCopy(meet, r.NeedsUpload);
            switch (meet) {
            case TSyncMeet::KeepLocal:
                // Newer here, or the same second won here: it goes (again) up.
                if (CompareStampSeconds(w.lastChanged, r.lastChanged) == 0) r.NeedsUpload = true;
                localWins = true;
                break;
            // Both sides agree: the waiting upload is settled and nothing needs to be written,
            // hence the same way out as a local win.
            case TSyncMeet::Confirmed:
                r.NeedsUpload = false;
                localWins = true;
                break;
            case TSyncMeet::TakeService:
                target = i;
                r.NeedsUpload = false;
                break;
            }
        }
    }
    // One local copy that stands is enough to keep the service's record out, whatever was decided
    // for another copy with the same identifier.
    if (localWins) return NimboMerge::NoChange;
    // Needed only from here on, for the fill values; records that change nothing never cause the
    // slot sets to be made.
    x.keepSlots(list);
    bool appended = false;
    if (target == 0) {
        if (list.full()) return NimboMerge::ListFull;
        list.append(TMeasurementRec{});
        target = list.count();
        // The index vectors grow in step with the list. The 0 is a placeholder until the date is
        // known, further down.
        x.dateOf.push_back(0);
        x.gone.push_back(0);
        appended = true;
    } else {
        // The fill below looks at the other records only.
        x.drop(list[target], target);
    }
    TMeasurementRec& r = list[target];
    r.ID = w.ID;
    r.journalID = w.journalID;
    r.date = w.date;
    r.lastChanged = w.lastChanged;
    r.comment = KeptComment(w.note);
    r.CommentOnly = w.CommentOnly;
    r.CommentOnlyImported = w.CommentOnlyImported;
    r.NeedsUpload = false;
    r.ChangedLocally = true;
    // A live service copy newer than a deletion made here (and confirmed) is an edit after it.
    r.LocallyDeleted = false;
    // Clears slot 12 as well, which the next loop leaves out.
    for (int s = 1; s <= kLastSentSlot; ++s) r.Measured[static_cast<size_t>(s)] = false;
    bool anyValue = false;
    for (int s = 1; s <= kLastSentSlot; ++s) {
        // Slot 12 has no row in RowOfSlot; its -1 would index far outside the arrays.
        if (s == kSlotSalinity) continue;
        const size_t k = static_cast<size_t>(RowOfSlot()[static_cast<size_t>(s)]);
        const bool measured = w.Measured[k];
        // The fill goes into Values while Measured stays false. If the other records have nitrate
        // 5 on the 1st and 8 on the 3rd, an unmeasured nitrate gets 8, also in a record dated the
        // 2nd. With no measured record at all it gets -9999.
        const double fill = measured ? w.Values[k] : x.last(list, s);
        r.Measured[static_cast<size_t>(s)] = measured;
        r.Values[static_cast<size_t>(s)] = fill;
        anyValue = anyValue || measured;
    }
    // Cleared so that no reading of a former form stays beside the new one.
    r.RawSalinity = r.RawDensity = r.RawRelDensity = r.RawConductivity = 0;
    const int method = w.WPSalinity_MeasurementType;
    // A named form is taken at its word: only its own row is looked at, and readings in the other
    // three are ignored.
    if (method >= 0 && method <= 3) {
        r.SalinityToolState = method;
        const size_t k = static_cast<size_t>(NimboSalinityRow(method));
        r.Measured[kSlotSalinity] = w.Measured[k];
        if (w.Measured[k]) RawReadingField(r, method) = w.Values[k];
    } else {
        r.SalinityToolState = -1;
        // Every positive reading is stored, and the last one names the form: with salinity 35 and
        // density 1.025 both present, the state ends as 1.
        for (int f = 0; f < 4; ++f) {
            const size_t k = static_cast<size_t>(NimboSalinityRow(f));
            if (!w.Measured[k] || !(w.Values[k] > 0)) continue;
            r.SalinityToolState = f;
            RawReadingField(r, f) = w.Values[k];
            r.Measured[kSlotSalinity] = true;
            // The inferred form is news to the service, so the record is marked to go up although
            // it has just come down.
            r.NeedsUpload = true;
            if (f >= 1 && !r.Measured[kSlotTemperature]) {
                // Converted at 25 °C; no temperature is invented as measured.
                r.Values[kSlotTemperature] = kInferredTemperature;
                r.NeedsUpload = true;
            }
        }
    }
    // The slot loop passed over salinity, so it is added here before the test for an empty record.
    anyValue = anyValue || r.Measured[kSlotSalinity];
    // CommentOnly alone would not do: a record with only a redoxPotential has it set and still
    // holds a value. A record that was already in the list is kept even when it is now empty.
    if (appended && r.comment.isEmpty() && r.CommentOnly && !anyValue) {
        // Undoes the append completely. This is possible because the position has not yet entered
        // byID or the slot sets.
        list.removeAt(target);
        x.dateOf.pop_back();
        x.gone.pop_back();
        return NimboMerge::EmptyNote;
    }
    // The date comes before add, which files the record under it.
    x.dateOf[static_cast<size_t>(target)] = CorrectTDateTime(r.date);
    x.add(r, target);
    // An overwritten record was found through byID and is listed there already.
    if (appended && !r.ID.isEmpty()) x.byID[r.ID].push_back(target);
    changed_ = true;
    return target;
}

int TNimboMeasurementMerge::RemoveOlder(const QString& id, TDateTime serviceStamp, bool noteTombstone,
                                        const QHash<QString, TDateTime>* deletedJournals) {
    if (id.isEmpty() || state_.LocalMeasurements.count() == 0) return 0;
    auto& list = state_.LocalMeasurements;
    Index& x = index();
    const auto found = x.byID.find(id);
    if (found == x.byID.end()) return 0;
    int removed = 0;
    QVarLengthArray<int, 1> kept;
    // Sorts the positions into removed and kept; the list itself is not touched here.
    for (const int i : *found) {
        TMeasurementRec& r = list[i];
        const bool removes = TombstoneRemoves(r.lastChanged, serviceStamp, r.NeedsUpload);
        // A record keeps its identifier when it turns from a note into a measurement or back; the
        // service then deletes its other form, and that tombstone is no deletion of the record.
        const auto journalGone = [&] {
            if (!deletedJournals) return false;
            const auto j = deletedJournals->find(r.journalID);
            // The journal entry's deletion must be strictly later in whole seconds; within the
            // same second the record stays.
            return j != deletedJournals->end() && CompareStampSeconds(*j, r.lastChanged) > 0;
        };
        // The journal is consulted only when the forms differ.
        const bool sameForm = IsCommentOnly(r) == noteTombstone || journalGone();
        // A deletion made here that still has to reach the service goes on: it removes both forms.
        const bool deletionPending = r.LocallyDeleted && r.NeedsUpload;
        if (!removes || !sameForm || deletionPending) {
            kept.push_back(i);
            continue;
        }
        // Takes the record out of the slot sets at once, so that its values no longer serve as
        // fill for records merged later.
        x.drop(r, i);
        x.gone[static_cast<size_t>(i)] = 1;
        ++removed;
    }
    if (kept.isEmpty()) x.byID.erase(found);
    else *found = kept;
    removed_ = removed_ || removed > 0;
    return removed;
}

bool TNimboMeasurementMerge::Finish() {
    auto& list = state_.LocalMeasurements;
    // One pass copies the survivors in their order, instead of one removal after another shifting
    // the list. The index exists here, because only RemoveOlder sets removed_ and it has built it.
    if (removed_) {
        RecordList<TMeasurementRec, MaxMeasurements> rest;
        rest.reserve(list.count());
        // Moved over as well, since the assignment below replaces the whole list.
        rest.scratch() = std::move(list.scratch());
        for (int i = 1; i <= list.count(); ++i)
            if (!index_->gone[static_cast<size_t>(i)]) rest.append(std::move(list[i]));
        list = std::move(rest);
    }
    // Sorting changes positions, so it has to wait until the marks in gone have been used.
    if (changed_ || removed_) SortLocalMeasurementData(state_);
    // Its positions no longer hold. A later call on the same object builds a new index.
    index_.reset();
    // Saved before the flags are cleared. Merged records alone give false.
    const bool removed = removed_;
    changed_ = removed_ = false;
    return removed;
}
