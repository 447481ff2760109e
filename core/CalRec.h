#pragma once
// One task of the current tank's calendar.
#include <QString>

#include "core/DateTime.h"

constexpr int MaxCalendarTasks = 10000;

struct TCalRec {
    TDateTime date = 0;
    QString Comment;
    bool DoneMode = false;
    int NextDateInXDays = 0;          // repeat interval in days, 0 = once
    bool SaveAsComment = false;       // saved as a comment measurement when done

    bool operator==(const TCalRec&) const = default;
};
