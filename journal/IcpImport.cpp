#include "journal/IcpImport.h"

#include <QDateTime>

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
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

// An ISO 8601 date-time with blanks as "T", in UTC; a text without a zone is local time.
bool DateOf(QString text, TDateTime* out) {
    text = text.trimmed().toUpper();
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid()) return false;
    const TDateTime value = dt.timeSpec() == Qt::LocalTime ? LocalTimeToUTC(QDateTimeToTDateTime(dt))
                                                           : QDateTimeToTDateTime(dt.toUTC());
    if (!IsDateTimeInRange(value)) return false;
    *out = value;
    return true;
}
} // namespace

double RoundedReal(double n, int count) { return RoundFloat(n, count); }

TIcpConversion ICPJSON2LocalMeasurement(const AppState& state, const QString& JSON_Str, int VendorID, TMeasurementRec& record) {
    if (state.LocalMeasurements.full()) return TIcpConversion::LogFull;
    record = TMeasurementRec{};
    const Json reply = Json::parse(JSON_Str.toLower().toStdString(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return TIcpConversion::NoAnalysis;
    const QString analysisDate = MemberText(reply, "analysis_date");
    QString sampleDate = MemberText(reply, "sample_taken");
    if (Missing(analysisDate) && Missing(sampleDate)) return TIcpConversion::NoAnalysis;
    if (Missing(sampleDate)) sampleDate = MemberText(reply, "date");

    TDateTime date = 0;
    bool dated = !Missing(analysisDate) && DateOf(analysisDate, &date);
    if (!Missing(sampleDate)) {
        TDateTime sampled = 0;
        if (DateOf(sampleDate, &sampled)) {
            date = sampled;
            dated = true;
        }
    }
    if (!dated) return TIcpConversion::NoAnalysis;

    record.lastChanged = NowUtc();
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
        record.Measured[static_cast<size_t>(slot)] = true;
        record.Values[static_cast<size_t>(slot)] = RoundedReal(v, 6);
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
