#pragma once
// The ICP laboratories a measurement can be imported from, numbered 1..3 as the records keep them:
// their names, the rule an analysis identifier follows for each, and the requests and report
// addresses built from it.
#include <QString>

constexpr int IcpLabCount = 3;
// The laboratory's display name; empty for a number outside 1..3.
QString IcpLabDisplayName(int vendor);
// The item of the laboratory chooser; empty for a number outside 1..3.
QString IcpLabRadioItem(int vendor);

struct TIcpLabRule {
    int minLength = 0, maxLength = 0; // characters of the identifier, bounds included
    bool digitsOnly = false;
    const char* path = "";            // the request path behind the laboratory's root
    const char* idParameter = "";     // the query name of the identifier
    const char* keyParameter = "";    // the query name of the access key or time value
    int idNameRow = 0;                // the text row that names the identifier
};
// The rule of laboratory 1..3 (a number outside gives laboratory 1's).
const TIcpLabRule& IcpLabRuleOf(int vendor);

// The identifier check of the import form, for the text as typed.
struct TIcpIdCheck {
    bool lengthOk = false;    // minLength <= characters <= maxLength
    bool digitsOk = true;     // laboratory 2: not empty and decimal digits only
    bool onlyNumbers = false; // laboratory 2: not empty and holding another character
    bool accepted() const { return lengthOk && digitsOk; }
};
TIcpIdCheck IcpCheckIdentifier(int vendor, const QString& text);

// The request behind the laboratory's root: its path with the trimmed identifier and the key
// (or time value) each percent-encoded as a query value, so that neither can change the query.
QString IcpRequestCommand(int vendor, const QString& identifier, const QString& key);

// The report page of laboratory 1 at root: root + "/" + language code + "/share/analysis/" +
// the analysis identifier as one percent-encoded path segment. Codes: "de", "fr", "it", else "en".
QString IcpLab1ReportUrl(const QString& root, int language, const QString& analysisId);
// The PDF report of laboratory 2 behind its root: "/api/pdf?id=" + identifier + "&key=" + key +
// "&lang=" + code, the values percent-encoded. Codes: "de", "fr", "es", "it", else "en".
QString IcpLab2PdfCommand(const QString& analysisId, const QString& key, int language);

// Whether the laboratory refused the identifier: by the HTTP status (404 or 403), or, for a
// reply text from elsewhere, by "404 Not Found" or "403 Forbidden" in it (any case).
bool IcpRequestRejected(int httpStatus, const QString& reply);
