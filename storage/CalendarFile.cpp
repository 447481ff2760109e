#include "storage/CalendarFile.h"

#include <QDir>
#include <QFile>

#include "core/SafePath.h"
#include "core/SelectionSort.h"
#include "i18n/TextTable.h"
#include "storage/RecordLine.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"
#include "storage/UnreadCopy.h"

namespace {
// Rows of the text table.
constexpr int kRowCalendarNotComplete = 2020, kRowCalendarFileUnreadable = 2024, kRowCalendarLineNotRead = 4000,
              kRowTasksBeyondLimit = 4001, kRowCalendarCopyKept = 4002,
              kRowMoreLinesNotRead = 4003;
// The notice names this many unreadable lines, and counts the others.
constexpr int kNamedLines = 10;
} // namespace

QString CalendarOldestName(int legacyNumber) { return QStringLiteral("Cal_%1.Txt").arg(legacyNumber); }

QString EncCal(const TCalRec& task) {
    return FrameField(DateToField(task.date)) + FrameField(BoolToIniStr(task.DoneMode)) + FrameField(EncodeRecordText(task.Comment)) +
           FrameField(IntToField(task.NextDateInXDays)) + FrameField(BoolToIniStr(task.SaveAsComment));
}

int DecCal(const QString& line, TCalRec& task) {
    // The calendar line's own loop: no minimum length, fields taken while a closing mark is found.
    RecordFieldWalker walker(line);
    int k = 0;
    bool reachedText = false;
    bool closeFound = true;
    do {
        QStringView field;
        closeFound = walker.step(field);
        const QString text = field.toString();
        ++k;
        switch (k) {
        case 1: task.date = SecureStrToDateTime(text); break;
        case 2: task.DoneMode = ReadBoolExact(text); break;
        case 3: task.Comment = DecodeRecordText(text); reachedText = true; break;
        case 4:
            if (!text.isEmpty() && !FieldToInt(text, task.NextDateInXDays)) return -1;
            break;
        case 5: task.SaveAsComment = ReadBoolExact(text); break;
        }
    } while (closeFound && k < 5 && walker.restSize() > 0);
    if (k < 4) task.NextDateInXDays = 0;
    if (k < 5) task.SaveAsComment = false;
    return reachedText ? 1 : 0;
}

bool SaveCal(AppState& state, const QString& tankFolder, QString* error) {
    if (state.SaveBlocked.Calendar) {
        if (error) *error = UiText(kRowCalendarNotComplete);
        return false;
    }
    QStringList lines;
    for (const TCalRec& t : state.LocalCalendar) lines << EncCal(t);
    return WriteTextFileLines(QDir(tankFolder).filePath(CalendarFileName), lines, error);
}

void SortCal(AppState& state) {
    SelectionSortOrder(state.LocalCalendar, [](const TCalRec& t) { return t.date; });
}

bool LoadCal(AppState& state, const QString& tankFolder, int legacyNumber, QStringList* notices) {
    if (state.IsFirstStart) return false;
    auto& list = state.LocalCalendar;
    list.clear();
    state.SaveBlocked.Calendar = false;
    EnsureFolder(tankFolder);
    const QString path = QDir(tankFolder).filePath(CalendarFileName);
    const QString oldest = SafeChildPath(state.DataFolder, CalendarOldestName(legacyNumber));
    if (!oldest.isEmpty() && QFileInfo::exists(oldest) && !QFileInfo::exists(path)) QFile::rename(oldest, path);
    if (!QFileInfo::exists(path)) return false;
    QStringList lines;
    QString error;
    if (!ReadTextFileLines(path, lines, &error)) {
        state.SaveBlocked.Calendar = true;
        if (notices) *notices << UiText(kRowCalendarFileUnreadable).arg(path, error);
        return false;
    }
    // What cannot be read is skipped and told by its line; the file as it was is kept beside it,
    // and the calendar goes on with what was read. Only when no copy can be made is the file
    // left as it is (nothing saved over it).
    QStringList skipped;
    int unnamed = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TCalRec task;
        const int r = DecCal(lines[i], task);
        if (r < 0) {
            if (skipped.size() < kNamedLines) skipped << UiText(kRowCalendarLineNotRead).arg(QString::number(i + 1), path, lines[i]);
            else ++unnamed;
            continue;
        }
        if (r == 0) continue;
        if (list.full()) {
            skipped << UiText(kRowTasksBeyondLimit).arg(path, QString::number(MaxCalendarTasks));
            break;
        }
        list.append(std::move(task));
    }
    if (unnamed > 0) skipped << UiText(kRowMoreLinesNotRead).arg(unnamed);
    if (!skipped.isEmpty()) {
        const QString kept = KeepUnreadCopy(path);
        if (kept.isEmpty()) {
            state.SaveBlocked.Calendar = true;
            skipped << UiText(kRowCalendarNotComplete);
        } else {
            skipped << UiText(kRowCalendarCopyKept).arg(kept);
        }
        if (notices) *notices << skipped.join(QStringLiteral("\r\n"));
    }
    SortCal(state);
    // With the copy kept, the file holds what the calendar shows: the next load reads it whole.
    if (!skipped.isEmpty() && !state.SaveBlocked.Calendar) {
        QString saveError;
        if (!SaveCal(state, tankFolder, &saveError) && notices) *notices << saveError;
    }
    return true;
}
