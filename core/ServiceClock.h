#pragma once
// The sync service's clock as this computer knows it. A computer's clock can be minutes off the
// service's; the change stamps of edits are taken in the service's time, so that the edit made
// later (by the service's clock) is the newer one on every installation. The difference is learned
// from the dates of the service's replies (its present in whole seconds) and kept with the
// settings, so that an edit made offline after a restart is stamped in the service's time too.
// Process-wide, like the clock source of core/Clock.h.
#include <QtGlobal>

#include "core/DateTime.h"

// The service's clock minus this computer's, in milliseconds (0 until a reply told it).
qint64 ServiceClockOffsetMs();
// Puts back a difference kept from an earlier run.
void SetServiceClockOffsetMs(qint64 offsetMs);
// A date of the service's present (UTC, whole seconds, as its replies write it), read now.
void LearnServiceTime(TDateTime serviceNowUtc);
// The present moment in the service's time (UTC).
TDateTime ServiceNowUtc();
// The change stamp of a user's edit of a record whose copy carries the stamp previous (0 for a
// new record): the service's present, and always at least a whole second later than what previous
// counts as, so that an edit is newer than the copy it edits whatever the clocks say.
TDateTime EditStamp(TDateTime previous);
// The moment of a deletion made here now, in the service's time: the whole second it counts as
// when a service stamp meets it (a moment between two seconds counts as the later one).
TDateTime DeletionStamp();
