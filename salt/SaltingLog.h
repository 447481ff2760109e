#pragma once
// The documentation of a salting action in the current tank's log: a comment-only measurement.
#include <QString>

struct AppState;

// The longest comment a measurement record holds.
constexpr int kMaxCommentLength = 255;

// Appends a comment-only record dated now (in UTC, as every record) with two new identifiers, no
// value measured, flagged as changed locally and to be uploaded. The new record's identifier,
// empty when the list is full (nothing added).
QString AppendSaltingComment(AppState& state, const QString& comment);
