#pragma once
// What the sync service still holds: after it refused a deletion, the account's whole list of that
// kind tells whether the record is still there live (then the deletion is still to be made) or
// gone already (then there is nothing left to delete).
#include <QString>

#include "storage/TankSyncServices.h"

class TNimboTransport;
struct TNimboCredentials;

// True when a live record of that kind carries the identifier (a thumbnail: a live picture names
// it as its thumbnail), and when the whole list cannot be read: then nothing is known.
bool NimboStillHolds(TNimboTransport& transport, const TNimboCredentials& credentials, TNimboRecordKind kind, const QString& ID);
