#pragma once
// A laboratory's analysis reply turned into one measurement record of the current tank, and the
// lookups the import asks before it adds the record.
#include <QString>
#include <QStringList>

#include "core/MeasurementRec.h"

struct AppState;

// n rounded to count decimals, exact halves to the even neighbour.
double RoundedReal(double n, int count);

enum class TIcpConversion {
    Done,
    LogFull,    // the tank holds 10,000 measurements (text row 768)
    NoAnalysis, // the reply is no JSON object, or has neither date (text row 1954)
};
constexpr int kRowIcpLogFull = 768;
constexpr int kRowIcpImportError = 1954;

// Fills record (the one that would follow the last of the tank's list; the list is not changed)
// from the reply of laboratory vendor (1..3): the whole text lower-cased and read as JSON; new
// identifiers, the flags of a record waiting for upload, the laboratory's number and analysis
// identifier ("id", at most 255 characters), "smell" and "color"; the date: "analysis_date"
// (blanks as "T", ISO 8601; without a zone it is local time) in UTC, replaced by "sample_taken", or
// by "date" when that is null or empty, when it reads; for slots 1..60 the value under the
// parameter's key, divided by 1000 for a parameter kept in mg/l that arrives in µg/l, rounded to
// 6 decimals (slot 12 also the psu reading). A value null, empty or not a number (a detection-
// limit mark such as "<0.01") leaves its slot unmeasured. A reply whose only readable date is the
// sample date takes that; with no readable date at all it is no analysis.
// What the reply holds that cannot be kept is refused, each with a text in refused: a value whose
// rounding leaves the range of the reals (its slot stays unmeasured), a date whose UTC lies outside
// the years 1 to 9999 (the other date serves when it reads). A local time without a zone in the
// hour the clocks skip is read with the offset before the change.
TIcpConversion ICPJSON2LocalMeasurement(const AppState& state, const QString& JSON_Str, int VendorID, TMeasurementRec& record,
                                        QStringList* refused = nullptr);

// The first record 1..count, not deleted, imported from that laboratory with that analysis
// identifier; 0 when none.
int FindImportedAnalysis(const AppState& state, int vendor, const QString& analysisId);
