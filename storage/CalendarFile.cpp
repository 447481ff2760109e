#include "storage/CalendarFile.h"

#include <QDir>
#include <QFile>

#include "core/SafePath.h"
#include "core/SelectionSort.h"
#include "i18n/TextTable.h"
#include "storage/RecordLine.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"

namespace {
// Rows of the text table.
constexpr int kRowCalendarNotComplete = 2020, kRowCalendarFileUnreadable = 2024, kRowTooManyTasks = 2029,
              kRowCalendarLineSkipped = 2030;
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
    for (const QString& line : lines) {
        TCalRec task;
        const int r = DecCal(line, task);
        if (r < 0) {
            state.SaveBlocked.Calendar = true;
            if (notices) *notices << UiText(kRowCalendarLineSkipped) + line;
            continue;
        }
        if (r == 0) continue;
        if (list.full()) {
            state.SaveBlocked.Calendar = true;
            if (notices) *notices << UiText(kRowTooManyTasks).arg(path).arg(MaxCalendarTasks);
            break;
        }
        list.append(std::move(task));
    }
    SortCal(state);
    return true;
}
