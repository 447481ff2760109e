#pragma once
// The JSON conventions of the sync service that every record mapping shares: the record-key
// check, the writer of update bodies, the readers of reply members, the service's date texts and
// the URL encoding of request paths.
#include <QByteArray>
#include <QVarLengthArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>


#include "core/DateTime.h"

// ---- Dates ----
// "YYYY-MM-DD hh:mm:ss" (a year of 100 or less is written with 2000 added).
QString NimboDateTimeText(TDateTime value);
// "YYYY-MM-DDThh:mm:ssZ", built the same way.
QString NimboIsoDateText(TDateTime value);
// An empty text, "null" or "0000-00-00 00:00:00" gives NullDateTime; otherwise year-month-day
// with "-" and hours:minutes[:seconds[.milliseconds]] with ":"; an unreadable text gives
// NullDateTime.
TDateTime ReadNimboDateTime(const QString& text);
// Everything from the first blank on is dropped; an empty text, "null" or "0000-00-00" gives
// NullDate; otherwise year-month-day with "-"; an unreadable text gives NullDate.
TDateTime ReadNimboDate(const QString& text);

// ---- Flags and texts ----
// Every "null" (any case) read as "0"; then "true"/"false" (any case) or a number (0 false,
// any other true); an unreadable text is false.
bool ReadNimboBool(const QString& text);
// A flag stored as a number: true when the number is 1 or more.
bool ReadNimboFlagAtLeastOne(const QString& text);
// A flag stored as a whole number: true when it is greater than 0.
bool ReadNimboFlagPositive(const QString& text);
// "1" when set, "0" otherwise.
QString NimboFlagText(bool flag);
// One double quote at the start and one at the end removed, each only when present.
QString RemoveQuotes(const QString& text);
// The curly braces removed (identifiers read from the service).
QString RemoveBraces(const QString& text);

// The path and query of a list request and the upload address: every character below 33 and
// each of # % * < > [ ] becomes "%" and two upper-case hexadecimal digits; every other ASCII
// character is kept (character 127 too). A character outside ASCII becomes the percent-encoded
// bytes of its UTF-8 form.
QString UrlEncode(const QString& text);

// ---- Replies ----
// The identifiers a listing object's text (UTF-8) gives as "id" members, nested ones too, each as
// a record's reading takes it (braces removed), found without parsing the object. False when the
// text holds an escape or an "id" whose value is not plain text: such an object is to be read or
// searched for as text.
bool ListedIdentifiers(QByteArrayView object, QVarLengthArray<QByteArray, 2>* ids);

// The object's text begins with an opening brace, key in double quotes and a colon (no blanks,
// any case).
bool HasRecordKey(const QString& objectText, const QString& key);

// A parsed reply object. A text that is not one JSON object reads every member as empty.
class TNimboObject {
public:
    TNimboObject() = default;
    explicit TNimboObject(const QString& text);
    // The inner object of a listing's record {"<key>":{...}}, when the text begins with the key.
    static TNimboObject Record(const QString& objectText, const QString& key);

    bool IsObject() const { return json_.is_object(); }
    bool Has(const char* name) const;
    // A member as text: a string as it stands, a number or boolean as JSON writes it, JSON null
    // as "null", an object or array as compact JSON; a missing member as "".
    QString Text(const char* name) const;
    // A member as a number ("." or "," as the decimal separator in a string); def when it does
    // not read.
    double Number(const char* name, double def = 0) const;
    // A member's value read as Number reads it; def for JSON null.
    static double NumberOf(const nlohmann::json& value, double def = 0);
    // The member, or nullptr when there is none.
    const nlohmann::json* Find(const char* name) const;
    TDateTime DateTime(const char* name) const { return ReadNimboDateTime(Text(name)); }
    TDateTime Date(const char* name) const { return ReadNimboDate(Text(name)); }
    bool Bool(const char* name) const { return ReadNimboBool(Text(name)); }
    TNimboObject Member(const char* name) const;
    const nlohmann::json& Json() const { return json_; }

private:
    nlohmann::json json_;
};

// The body of an update: one flat JSON object, written in the order of the calls, plain ASCII
// (every character outside ASCII as a \u escape).
class TNimboJsonWriter {
public:
    // A JSON string (texts, numbers written as texts, "1"/"0" flags).
    TNimboJsonWriter& Text(const char* name, const QString& value);
    // A JSON number; a value that is not finite is written as 0.
    TNimboJsonWriter& Number(const char* name, double value);
    TNimboJsonWriter& Integer(const char* name, long long value);
    TNimboJsonWriter& Null(const char* name);
    // The ISO date text, or JSON null for the null date-time.
    TNimboJsonWriter& IsoDateOrNull(const char* name, TDateTime value);
    QByteArray Body() const;

private:
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
};
