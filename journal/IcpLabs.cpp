/*
 * Holds one table row per laboratory and derives from it both the identifier check and the request
 * that fetches an analysis. A laboratory number becomes a table index in IcpLabRuleOf alone, which
 * the check and the request builder both go through. The two report builders stand apart: each is
 * tied to one laboratory and maps the language number itself. The code returns text and flags only
 * and keeps no state; sending is left to the caller, who hands status and reply to
 * IcpRequestRejected.
 */
#include "journal/IcpLabs.h"

#include <QUrl>

#include "i18n/TextTable.h"

namespace {
// Rows of the text table: the laboratories' chooser items.
constexpr int kRowRadioItem1 = 3406;

// Row order is the laboratory number minus one, and the values are positional in the member order
// of TIcpLabRule.
const TIcpLabRule kRules[IcpLabCount] = {
    {3, 8, false, "/api/v1/orlocalculator/get_analysis", "id", "key", 1964},
    {3, 10, true, "/api/get_analysis", "id", "key", 1965},
    {10, 12, false, "/wp-json/vtrs/v1/get_result/", "barcode", "doing_wp_cron", 1983},
};

// Reserved characters are escaped, so "a&b" becomes "a%26b"; the result is plain ASCII, which
// Latin-1 holds without loss.
QString Encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
} // namespace

QString IcpLabDisplayName(int vendor) {
    switch (vendor) {
    case 1: return QStringLiteral("Fauna Marin");
    case 2: return QStringLiteral("ATI");
    case 3: return QStringLiteral("reef zlements");
    default: return {};
    }
}

QString IcpLabRadioItem(int vendor) {
    if (vendor < 1 || vendor > IcpLabCount) return {};
    // The chooser rows must stay consecutive: laboratory 2 reads row 3407.
    return UiText(kRowRadioItem1 + vendor - 1);
}

const TIcpLabRule& IcpLabRuleOf(int vendor) {
    return kRules[vendor >= 1 && vendor <= IcpLabCount ? vendor - 1 : 0];
}

TIcpIdCheck IcpCheckIdentifier(int vendor, const QString& text) {
    const TIcpLabRule& rule = IcpLabRuleOf(vendor);
    TIcpIdCheck c;
    c.lengthOk = text.size() >= rule.minLength && text.size() <= rule.maxLength;
    if (rule.digitsOnly) {
        bool digits = !text.isEmpty();
        // The range test keeps out digits of other scripts, which QChar::isDigit would accept.
        for (const QChar ch : text) digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        c.digitsOk = digits;
        c.onlyNumbers = !text.isEmpty() && !digits;
    }
    return c;
}

QString IcpRequestCommand(int vendor, const QString& identifier, const QString& key) {
    const TIcpLabRule& rule = IcpLabRuleOf(vendor);
    return QString::fromLatin1(rule.path) + QLatin1Char('?') + QString::fromLatin1(rule.idParameter) + QLatin1Char('=') +
           Encoded(identifier.trimmed()) + QLatin1Char('&') + QString::fromLatin1(rule.keyParameter) + QLatin1Char('=') +
           Encoded(key);
}

QString IcpLab1ReportUrl(const QString& root, int language, const QString& analysisId) {
    // Unlike the PDF command, Spanish (6) has no code here and falls to "en".
    const QString code = language == 1 ? QStringLiteral("de") : language == 4 ? QStringLiteral("fr")
                       : language == 7 ? QStringLiteral("it") : QStringLiteral("en");
    return root + QLatin1Char('/') + code + QStringLiteral("/share/analysis/") + Encoded(analysisId);
}

QString IcpLab2PdfCommand(const QString& analysisId, const QString& key, int language) {
    const QString code = language == 1 ? QStringLiteral("de") : language == 4 ? QStringLiteral("fr")
                       : language == 6 ? QStringLiteral("es") : language == 7 ? QStringLiteral("it") : QStringLiteral("en");
    return QStringLiteral("/api/pdf?id=") + Encoded(analysisId) + QStringLiteral("&key=") + Encoded(key) +
           QStringLiteral("&lang=") + code;
}

bool IcpRequestRejected(int httpStatus, const QString& reply) {
    if (httpStatus == 404 || httpStatus == 403) return true;
    return reply.contains(QLatin1String("404 Not Found"), Qt::CaseInsensitive) ||
           reply.contains(QLatin1String("403 Forbidden"), Qt::CaseInsensitive);
}
