#pragma once
// "MyAppointments.Txt": the tank's calendar, one line of five fields per task (date, done flag,
// text, repeat days, saved-as-comment flag) with nothing between the fields.
#include <QString>
#include <QStringList>

#include "core/AppState.h"

inline const QString CalendarFileName = QStringLiteral("MyAppointments.Txt");
// The older place: "Cal_<n>.Txt" in the data folder, n the tank's position counted from 1.
QString CalendarOldestName(int legacyNumber);

QString EncCal(const TCalRec& task);
// 1 when the line reached its text field (a task), 0 when it did not, -1 when the repeat field
// holds neither nothing nor an integer.
int DecCal(const QString& line, TCalRec& task);

// Writes tasks 1..count as the whole file (an empty file for none). False with the reason when it
// cannot be written or when the file was not read completely (the file is then left as it is).
bool SaveCal(AppState& state, const QString& tankFolder, QString* error = nullptr);
// Moves the older file into the tank folder when there is none there, reads the file into
// LocalCalendar and sorts it by date. A line that fails is skipped, and so are the tasks after the
// first 10,000; the notice names each such line and the copy of the file as it was that is kept
// beside it (KeepUnreadCopy), and the calendar is saved as usual from then on. Only when no copy
// can be made is the list not saved over the file until the next load. Returns false when there
// is no file or during the first-start wizard.
bool LoadCal(AppState& state, const QString& tankFolder, int legacyNumber, QStringList* notices = nullptr);
void SortCal(AppState& state);
