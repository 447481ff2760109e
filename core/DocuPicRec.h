#pragma once
// One documentation picture of the current tank; its JPEG is named after ID (PicID2Filename).
#include <QString>

#include "core/DateTime.h"

constexpr int MaxDocuPics = 10000;

struct TDocuPicRec {
    QString note;
    QString ID;
    QString thumbID;
    QString journalID;
    QString UserID;
    bool LocallyDeleted = false;
    bool RequiresNimboUpload = false;
    int HasChanged = 0;               // above 0: changed, waits for upload
    int likeCount = 0;
    TDateTime date = 0;
    TDateTime lastChanged = 0;
    TDateTime created = 0;

    bool operator==(const TDocuPicRec&) const = default;
};
