#pragma once
// One measurement of the current tank, as the journal, the measurement file and the sync service
// see it. Dates are TDateTime; the measurement date is UTC for records of the entry form and the
// import, local time for comment-only appends. Values are in the journal's storage units (mg/l,
// alkalinity in dKH, temperature in °C).
#include <QByteArray>
#include <QString>
#include <array>

#include "core/DateTime.h"

// Water-parameter slots 1..68 (slot 1 NO2, 2 NO3, 5 PO4, 7 NH4, 12 salinity).
constexpr int MeasurementSlots = 68;
constexpr int MaxMeasurements = 10000;

struct TMeasurementRec {
    QString ID;                       // extended GUID; also the record's identifier on the service
    QString journalID;                // the record's journal entry on the service
    TDateTime lastChanged = 0;        // last change, UTC (the present at a local edit, or the service's reply date)
    bool NeedsUpload = false;         // must be sent to the service
    bool ChangedLocally = false;      // changed since the file was last written
    bool LocallyDeleted = false;      // deleted by the user: kept in the list and the file, shown nowhere
    bool CommentOnly = false;         // no measured value among slots 1..41
    bool CommentOnlyImported = false; // the service holds the record as a note
    TDateTime date = 0;               // when the measurement was taken
    QString comment;
    int smell = 0;                    // from a laboratory reply
    int color = 0;                    // from a laboratory reply
    int ICPVendor = 0;                // 0 not imported, 1..3 the ICP laboratory
    QString ICPAnalysisID;
    std::array<double, MeasurementSlots + 1> Values{}; // index 1..68
    std::array<bool, MeasurementSlots + 1> Measured{}; // index 1..68
    int SalinityToolState = 0;        // 0 psu, 1 density, 2 relative density, 3 conductivity
    double RawSalinity = 0;
    double RawDensity = 0;
    double RawRelDensity = 0;
    double RawConductivity = 0;
    double SalinityPsu = 0;           // psu computed from the raw reading, for charts
    // The reserved and padding bytes of the record as the measurement file held them, kept so that
    // a rewrite leaves them as they were; empty when they are all zero (every new record).
    QByteArray ReservedBytes;

    bool operator==(const TMeasurementRec&) const = default;
};

// A comment holds at most 255 characters as the user sees them (a letter with its combining
// marks, an emoji with its modifiers and joiners: one character each), in at most
// MaxCommentUtf8Bytes bytes of UTF-8, the room the measurement file keeps for the whole comment.
constexpr int MaxCommentChars = 255;
constexpr int MaxCommentUtf8Bytes = 2422;
// The comment as a measurement keeps it, in memory, in the file and on the service alike: cut
// between two characters to those bounds, and a lone half of a surrogate pair (which no UTF-8
// text can hold) as U+FFFD.
QString KeptComment(const QString& text);

// True when none of the measured flags of slots 1..41 is set (slots 42 and up are not looked at).
bool IsCommentOnly(const TMeasurementRec& rec);
