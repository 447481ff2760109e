#pragma once
// The copy of a file kept beside it before what could not be read of it is dropped: the lines
// that do not read as records, or the lines of a damaged file (a NUL, bytes that do not decode).
#include <QList>
#include <QString>
#include <functional>

// Copies the file to the first name beside it that is free: path + ".unread", then ".unread2",
// ".unread3" ... A copy already there with the same bytes is used again. The copy's path; empty
// when none could be made.
QString KeepUnreadCopy(const QString& path);

// A damaged list file (its damaged lines counted from 0): its copy is kept (KeepUnreadCopy) and
// the user is told, the first time in a run that the file is found damaged. False, and the
// reason in error, when no copy could be made: then nothing may be written over the file.
bool KeepDamagedFile(const QString& path, const QList<qsizetype>& damagedLines, QString* error = nullptr);

// False (the reason in error) when the file is there but cannot be read whole: unreadable, or
// damaged with no copy kept. A list without a save block of its own is then not written over it.
bool MayWriteOver(const QString& path, QString* error = nullptr);

// Where the notices of damaged files go (the window's notices); none: they are dropped.
void SetDamagedFileNotices(std::function<void(const QString&)> sink);

// "3, 7, 12" for the lines of indexes 2, 6 and 11: at most the first ten, then "…".
QString DamagedLineNumbers(const QList<qsizetype>& damagedLines);
