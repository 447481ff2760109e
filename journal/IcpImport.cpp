#include "journal/IcpImport.h"

#include <QDateTime>

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/ServiceClock.h"
#include "i18n/TextTable.h"
#include "journal/WaterParams.h"

namespace {
constexpr int kAnalysisIdLength = 255;
constexpr int kImportedSlots = 60;
constexpr int kSlotSalinity = 12;

using Json = nlohmann::json;

// A member as text: a string as it stands, a number written out, anything else empty.
QString TextOf(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<long long>());
    if (v.is_number()) return QString::fromStdString(v.dump());
    return {};
}

QString MemberText(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? QString() : TextOf(*it);
}

bool Missing(const QString& text) { return text.isEmpty() || text == QLatin1String("null"); }

// A whole number member; 0 when it is none.
int IntegerOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    if (it->is_number()) return ClampedInt(std::nearbyint(it->get<double>()));
    bool ok = false;
    const int v = TextOf(*it).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A number member: a JSON number, or a text that is one (point or comma as the separator).
bool NumberOf(const Json& v, double* out) {
    if (v.is_number()) {
        *out = v.get<double>();
        return std::isfinite(*out);
    }
    if (!v.is_string()) return false;
    const EditedRealText t = ReadEditedReal(QString::fromStdString(v.get<std::string>()));
    if (t.state != EditedReal::Number) return false;
    *out = t.value;
    return std::isfinite(*out);
}

enum class TDateRead { Read, Unreadable, OutOfRange };

// An ISO 8601 date-time with blanks as "T", in UTC; a text without a zone is local time. A local
// time that the clocks skip (the hour they spring forward) is read with the offset before the
// change, as a clock not yet put forward shows it: 02:30 is 03:30 summer time.
TDateRead DateOf(QString text, TDateTime* out) {
    text = text.trimmed().toUpper();
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        // Without a zone of its own the text reads as a clock reading in UTC exactly when the
        // time exists, only not in local time.
        const QDateTime wall = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
        if (!wall.isValid()) return TDateRead::Unreadable;
        const int before = QDateTime(wall.date().addDays(-1), wall.time(), Qt::LocalTime).offsetFromUtc();
        dt = wall.addSecs(-before);
    }
    const QDateTime utc = dt.toUTC();
    if (!utc.isValid()) return TDateRead::Unreadable;
    if (utc.date().year() < 1 || utc.date().year() > 9999) return TDateRead::OutOfRange;
    const TDateTime value = QDateTimeToTDateTime(utc);
    if (!IsDateTimeInRange(value)) return TDateRead::OutOfRange;
    *out = value;
    return TDateRead::Read;
}

// Rows of the text table.
constexpr int kRowValueOutOfReach = 4004, kRowDateOutOfRange = 4005;
} // namespace

double RoundedReal(double n, int count) { return RoundFloat(n, count); }

TIcpConversion ICPJSON2LocalMeasurement(const AppState& state, const QString& JSON_Str, int VendorID, TMeasurementRec& record,
                                        QStringList* refused) {
    if (state.LocalMeasurements.full()) return TIcpConversion::LogFull;
    record = TMeasurementRec{};
    const Json reply = Json::parse(JSON_Str.toLower().toStdString(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return TIcpConversion::NoAnalysis;
    const QString analysisDate = MemberText(reply, "analysis_date");
    QString sampleDate = MemberText(reply, "sample_taken");
    if (Missing(analysisDate) && Missing(sampleDate)) return TIcpConversion::NoAnalysis;
    if (Missing(sampleDate)) sampleDate = MemberText(reply, "date");

    // A date beyond the years 1 to 9999 is refused by name; the other date may still serve.
    const auto readDate = [&](const QString& text, TDateTime* out) {
        if (Missing(text)) return false;
        const TDateRead r = DateOf(text, out);
        if (r == TDateRead::OutOfRange && refused) *refused << UiText(kRowDateOutOfRange).arg(text);
        return r == TDateRead::Read;
    };
    TDateTime date = 0;
    bool dated = readDate(analysisDate, &date);
    TDateTime sampled = 0;
    if (readDate(sampleDate, &sampled)) {
        date = sampled;
        dated = true;
    }
    if (!dated) return TIcpConversion::NoAnalysis;

    record.lastChanged = EditStamp(0);
    record.NeedsUpload = true;
    record.ChangedLocally = true;
    record.LocallyDeleted = false;
    record.CommentOnly = record.CommentOnlyImported = false;
    record.ID = CreateGuid(true);
    record.journalID = CreateGuid(true);
    record.ICPVendor = VendorID;
    record.ICPAnalysisID = MemberText(reply, "id").left(kAnalysisIdLength);
    record.smell = IntegerOf(reply, "smell");
    record.color = IntegerOf(reply, "color");
    record.date = date;

    const auto& defs = WPDefs();
    const auto& texts = WPDefTexts();
    for (int slot = 1; slot <= kImportedSlots; ++slot) {
        const QString key = texts[static_cast<size_t>(slot)].NimboKey.toLower();
        if (key == QLatin1String("-")) continue;
        const auto it = reply.find(key.toStdString());
        double v = 0;
        if (it == reply.end() || !NumberOf(*it, &v)) continue;
        if (defs[static_cast<size_t>(slot)].UnitKind2 == 2) v /= 1000;
        const double kept = RoundedReal(v, 6);
        // A value so large that its rounding leaves the reals is no measurement: refused by name.
        if (!std::isfinite(kept)) {
            if (refused) *refused << UiText(kRowValueOutOfReach).arg(UiText(defs[static_cast<size_t>(slot)].TextRow), TextOf(*it));
            continue;
        }
        record.Measured[static_cast<size_t>(slot)] = true;
        record.Values[static_cast<size_t>(slot)] = kept;
        if (slot == kSlotSalinity) {
            record.SalinityToolState = 0;
            record.RawSalinity = record.Values[static_cast<size_t>(slot)];
        }
    }
    return TIcpConversion::Done;
}

int FindImportedAnalysis(const AppState& state, int vendor, const QString& analysisId) {
    const auto& list = state.LocalMeasurements;
    for (int i = 1; i <= list.count(); ++i) {
        const TMeasurementRec& r = list[i];
        if (!r.LocallyDeleted && r.ICPVendor == vendor && r.ICPAnalysisID == analysisId) return i;
    }
    return 0;
}
