/*
 * Asks the service for the list of one record kind and tests its objects against a single
 * identifier. The kind decides twice: which list is requested, and which reader decodes the
 * objects. Thumbnails share the picture list and differ only in the member that is compared.
 */
#include "online/NimboHeldRecords.h"

#include <QStringList>

#include "core/DateTime.h"
#include "online/NimboAnimals.h"
#include "online/NimboJournals.h"
#include "online/NimboJson.h"
#include "online/NimboPictures.h"
#include "online/NimboTransport.h"

namespace {
// An empty identifier matches nothing, not even another empty one, so a picture without a
// thumbnail is not taken for the one searched.
bool SameId(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

TNimboEntity EntityOf(TNimboRecordKind kind) {
    switch (kind) {
    case TNimboRecordKind::Animal: return TNimboEntity::Animal;
    case TNimboRecordKind::Journal: return TNimboEntity::Journal;
    case TNimboRecordKind::PictureFile:
    case TNimboRecordKind::Thumbnail: break;
    }
    return TNimboEntity::Picture;
}

// A live record of the listing object carries the identifier.
bool LiveRecordNames(TNimboRecordKind kind, const QString& object, const QString& id) {
    switch (kind) {
    case TNimboRecordKind::Animal: {
        TNimboAnimal a;
        // The reader runs first because the deletion mark and identifier mean something only after
        // it has accepted the object.
        return JSON2NimboAnimal(a, object) && !a.deleted && SameId(a.ID, id);
    }
    case TNimboRecordKind::Journal: {
        TNimboJournal j;
        return JSON2NimboJournal(j, object) && !j.deleted && SameId(j.ID, id);
    }
    case TNimboRecordKind::PictureFile:
    case TNimboRecordKind::Thumbnail: {
        TNimboPicture p;
        if (!JSON2NimboPicture(object, p) || p.deleted) return false;
        return SameId(kind == TNimboRecordKind::Thumbnail ? p.thumbID : p.ID, id);
    }
    }
    return false;
}
} // namespace

bool NimboStillHolds(TNimboTransport& transport, const TNimboCredentials& credentials, TNimboRecordKind kind, const QString& ID) {
    const TNimboEntity entity = EntityOf(kind);
    // The account's whole list: everything changed since 1970.
    bool held = false;
    const auto listed = transport.ReadChanges(entity, credentials, EncodeDateTime(1970, 1, 1, 0, 0, 0, 0), [&](QByteArrayView object, qsizetype) {
        // Once a match is found, the short circuit spares the parsing of the remaining objects.
        held = held || LiveRecordNames(kind, QString::fromUtf8(object), ID);
    });
    return !listed.read || held;
}
