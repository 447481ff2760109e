/*
 * Turns the lines of an older measurement text file into records in LocalMeasurements.
 * ImportLegacyMeasurements settles which file to read and passes each line to DecWP, which splits
 * it and hands the fields in ascending order to storeField, where the field's number alone decides
 * its place in the record. DecWP's result then decides whether the line is appended, passed over
 * or reported. Nothing is written to the binary file here: LoadAllMeasurements_Local calls the
 * import while that file is missing, and SaveAllMeasurements_Local creates it later.
 */
#include "storage/LegacyMeasurements.h"

#include <QDir>
#include <QFile>

#include "core/FormatSettings.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/RecordLine.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"

namespace {
// Rows of the text table.
constexpr int kRowTooManyLegacyMeasurements = 2026, kRowUnreadLinesKept = 2033;
} // namespace

QString LegacyMeasurementOldestName(int legacyNumber) { return QStringLiteral("WP_%1.Txt").arg(legacyNumber); }

namespace {

// Slots count from 1 and index the array directly, without a range check; storeField passes 1 to
// 65.
void setSlot(TMeasurementRec& rec, int slot, double value) { rec.Values[static_cast<size_t>(slot)] = value; }
void setFlag(TMeasurementRec& rec, int slot, bool measured) { rec.Measured[static_cast<size_t>(slot)] = measured; }
bool isOne(const QString& t) { return t.trimmed() == QLatin1String("1"); }
int intOrZero(const QString& t) {
    int v = 0;
    return FieldToInt(t, v) ? v : 0;
}

// Field k (1-based) into the record; false on a conversion failure.
bool storeField(int k, const QString& raw, TMeasurementRec& rec) {
    QString t = raw;
    // Either decimal sign becomes the locale's, so files written with a point or a comma both
    // parse. The dates and the comment are left out because their points and commas are part of
    // the text.
    if (k != 1 && k != 17 && k != 20) {
        t.replace(QLatin1Char('.'), LocaleDecimalSeparator());
        t.replace(QLatin1Char(','), LocaleDecimalSeparator());
    }
    if (k == 1) {
        rec.date = CorrectTDateTime(SecureStrToDateTime(t.trimmed()));
    } else if (k >= 2 && k <= 15) {
        setSlot(rec, k - 1, ParseFloatLenient(t));
        if (k == 13) rec.SalinityToolState = 0;
    } else if (k == 16) {
        // Character s belongs to slot s: "101" marks slots 1 and 3, and a short text leaves the
        // remaining slots up to 41 unmeasured.
        for (int s = 1; s <= 41; ++s) setFlag(rec, s, s <= t.size() && t.at(s - 1) == QLatin1Char('1'));
    } else if (k == 17) {
        rec.comment = KeptComment(DecodeLineBreaks(t));
    } else if (k == 18) {
        rec.ID = t.left(255);
    } else if (k == 19) {
        rec.journalID = t.left(255);
    } else if (k == 20) {
        rec.lastChanged = SecureStrToDateTime(t.trimmed());
    } else if (k >= 21 && k <= 47) {
        // Fields 21 to 47 fill slots 15 to 41; an empty one leaves the slot's value untouched.
        if (!t.isEmpty()) setSlot(rec, k - 6, ParseFloatLenient(t));
    } else if (k == 48) {
        // The number is parsed but not kept, yet text that fails to convert still rejects the
        // whole line.
        int discarded = 0;
        if (!FieldToInt(t, discarded)) return false;
    } else if (k == 49) {
        if (!FieldToInt(t, rec.SalinityToolState)) return false;
    } else if (k == 50) {
        rec.RawSalinity = ParseFloatLenient(t);
    } else if (k == 51) {
        rec.RawDensity = ParseFloatLenient(t);
    } else if (k == 52) {
        rec.RawRelDensity = ParseFloatLenient(t);
    } else if (k == 53) {
        rec.RawConductivity = ParseFloatLenient(t);
    } else if (k == 72) {
        rec.NeedsUpload = isOne(t);
    } else if (k == 93) {
        rec.LocallyDeleted = isOne(t);
    } else if ((k >= 54 && k <= 71) || (k >= 73 && k <= 92) || (k >= 94 && k <= 103)) {
        // Pairs of measured flag and value: fields 54.. for slots 42..50, 73.. for 51..60, 94.. for 61..65.
        const int first = k <= 71 ? 54 : k <= 92 ? 73 : 94;
        const int firstSlot = k <= 71 ? 42 : k <= 92 ? 51 : 61;
        // Field 76, for example, gives 51 + (76 - 73) / 2 = 52; the odd distance 3 makes it that
        // slot's value, while field 75 is its flag.
        const int slot = firstSlot + (k - first) / 2;
        if ((k - first) % 2 == 0) setFlag(rec, slot, isOne(t));
        else setSlot(rec, slot, ParseFloatLenient(t));
    } else if (k == 104) {
        // From here on an unreadable number counts as 0 instead of rejecting the line, unlike
        // fields 48 and 49.
        rec.smell = intOrZero(t);
    } else if (k == 105) {
        rec.color = intOrZero(t);
    } else if (k == 106) {
        rec.ICPVendor = intOrZero(t);
    } else if (k == 107) {
        rec.ICPAnalysisID = t.left(255);
    }
    return true;
}

} // namespace

int DecWP(const QString& line, TMeasurementRec& rec) {
    constexpr int kFields = 107; // those past it are ignored
    const auto fields = SplitRecordLine(line, kFields);
    if (!fields) return 0;
    rec.LocallyDeleted = false;
    for (int k = 1; k <= fields->size(); ++k)
        if (!storeField(k, fields->at(k - 1), rec)) return -1;
    // Done after all fields, so that a line that ends early or has these fields empty still gets
    // identifiers.
    if (rec.ID.isEmpty()) rec.ID = CreateGuid(true);
    if (rec.journalID.isEmpty()) rec.journalID = CreateGuid(true);
    if (rec.lastChanged < NullDateTime) rec.lastChanged = Now();
    return 1;
}

int ImportLegacyMeasurements(AppState& state, const QString& tankFolder, int legacyNumber, QStringList* notices) {
    auto& list = state.LocalMeasurements;
    list.clear();
    if (!EnsureFolder(tankFolder)) return 0;
    const QString current = QDir(tankFolder).filePath(LegacyMeasurementFileName);
    const QString oldest = SafeChildPath(state.DataFolder, LegacyMeasurementOldestName(legacyNumber));
    // Moved only while the tank folder has no such file, so a file already there wins. If the move
    // fails, the next check ends the import with 0.
    if (!oldest.isEmpty() && QFileInfo::exists(oldest) && !QFileInfo::exists(current)) QFile::rename(oldest, current);
    if (!QFileInfo::exists(current)) return 0;
    state.ForceLocalSave = false;
    QStringList lines;
    if (!ReadTextFileLines(current, lines)) {
        if (notices) *notices << QStringLiteral("Error importing waterparameters");
        return -1;
    }
    bool unread = false;
    for (const QString& line : lines) {
        TMeasurementRec rec; // every line starts from a cleared record
        const int r = DecWP(line, rec);
        if (r < 0) {
            if (notices) *notices << QStringLiteral("Error importing this line") + line;
            unread = true;
            continue;
        }
        if (r == 0) continue;
        // Tested after decoding, so a file with exactly MaxMeasurements usable lines passes.
        // Beyond that, saving is blocked: a binary file with the shortened list would be loaded in
        // place of this text file from then on.
        if (list.full()) {
            if (notices) *notices << UiText(kRowTooManyLegacyMeasurements).arg(current).arg(MaxMeasurements);
            state.SaveBlocked.Measurements = true;
            break;
        }
        rec.CommentOnly = rec.CommentOnlyImported = IsCommentOnly(rec);
        // With this and ForceLocalSave off, the import by itself gives SaveAllMeasurements_Local
        // nothing to write.
        rec.ChangedLocally = false;
        list.append(rec);
        // Only counted up here; LoadAndMergeMeasurements sets it to 0 beforehand and later
        // compares it with MeasurementsNotMerged.
        ++state.MeasurementsLoadedLocally;
    }
    // The text file goes once the measurements live in the binary file; lines that could not be
    // read would go with it, so a copy of the file is kept beside it.
    if (unread) {
        const QString kept = KeepUnreadCopy(current);
        if (!kept.isEmpty() && notices) *notices << UiText(kRowUnreadLinesKept).arg(kept);
    }
    return list.count();
}
