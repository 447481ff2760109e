/*
 * Formats the version table as plain text, one block per version, in German or English. The rows
 * are walked once in table order, and a change in the version cell opens the next block, so the
 * rows of a version must stand together. VersionHistoryText keeps both finished texts for the life
 * of the program.
 */
#include "i18n/VersionHistory.h"

#include "core/TsvTable.h"

extern const TsvTable kTsv_version_history;

namespace {

const QString kSeparator = QString(60, QLatin1Char('-'));

QString ComposeHistory(const char* languageColumn) {
    const TsvTable& t = kTsv_version_history;
    const int versionCol = t.column("version");
    const int dateCol = t.column("date");
    const int textCol = t.column(languageColumn);
    QString out;
    QString current;
    for (int r = 0; r < t.rows; ++r) {
        const QString version = QString::fromUtf8(t.at(r, versionCol).text);
        // A version whose rows are split, such as 2, 1, 2, would get two blocks. The date comes
        // from the row that opens the block; dates on its later rows are not read.
        if (version != current) {
            current = version;
            const QString date = QString::fromUtf8(t.at(r, dateCol).text);
            if (!out.isEmpty()) out += QStringLiteral("\r\n");
            out += kSeparator + QStringLiteral("\r\nVersion ") + version;
            if (!date.isEmpty()) out += QStringLiteral(" (") + date + QLatin1Char(')');
            out += QStringLiteral("\r\n");
        }
        out += QStringLiteral("- ") + QString::fromUtf8(t.at(r, textCol).text) + QStringLiteral("\r\n");
    }
    return out;
}

} // namespace

QString VersionHistoryText(int language) {
    // Both languages are composed on the first call, whichever is asked for.
    static const QString german = ComposeHistory("de");
    static const QString english = ComposeHistory("en");
    return language == 1 ? german : english;
}

QString VersionUpdatedHeader(int language) {
    static const char* const headers[7] = {
        "OrloCalculator wurde auf eine neue Version aktualisiert!",
        "OrloCalculator has been updated to a new version!",
        "Orlo Calculator har uppdaterats till en ny version!",
        "Orlo Calculator a été mis à jour vers une nouvelle version !",
        "OrloCalculator has been updated to a new version!",
        "¡OrloCalculator se ha actualizado a una nueva versión!",
        "OrloCalculator è stato aggiornato a una nuova versione!",
    };
    // Index 1 is the English line, so language 0 or 8 reads it too.
    return QString::fromUtf8(headers[language >= 1 && language <= 7 ? language - 1 : 1]);
}

QString VersionHistoryHeader() { return QStringLiteral("Version History"); }
