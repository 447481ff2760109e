/*
 * Records a salting action in the local measurements as an entry with a comment and no values.
 */
#include "salt/SaltingLog.h"

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/Identifiers.h"

QString AppendSaltingComment(AppState& state, const QString& comment) {
    TMeasurementRec rec;
    rec.ID = CreateGuid(true);
    rec.journalID = CreateGuid(true);
    rec.date = LocalTimeToUTC(Now());
    // Copied, not read from the clock again, so both times are equal.
    rec.lastChanged = rec.date;
    rec.comment = comment.left(kMaxCommentLength);
    rec.ChangedLocally = true;
    rec.NeedsUpload = true;
    rec.CommentOnly = true;
    if (!state.LocalMeasurements.append(rec)) return {};
    return rec.ID;
}
