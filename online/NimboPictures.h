#pragma once
// The picture records and picture files of the sync service: the work record a listing object is
// read into, the upload of a picture's file and thumbnail, the picture record, the download of a
// picture file into a tank's folder and the deletion of a picture's service copies. The tank
// photo, the documentation pictures and the animal pictures all use these.
//
// Every identifier that names a file goes through the one path check (PicID2Filename,
// core/SafePath.h) before anything is created, written or deleted.
#include <QString>

#include "core/DateTime.h"
#include "online/NimboListing.h"

class TNimboTransport;
class TThumbnailsAhead;
struct TNimboCredentials;

// A picture as the service lists it; the identifiers without their file suffixes.
struct TNimboPicture {
    QString ID, TankID, thumbID, animalID, UserID, journalID;
    TDateTime created = 0, lastChanged = 0, date = 0;
    bool deleted = false;
    QString note;
    int like_count = 0;
};

// Reads a listing object {"Picture":{...}} into the work record: false, reading nothing, unless
// the text begins with {"Picture": (any case). Braces are removed from the identifiers, ".jpg"
// from "id" and "_thumb.jpg" from "thumbID", wherever they stand and in any case.
bool JSON2NimboPicture(const QString& objectText, TNimboPicture& work);
bool JSON2NimboPicture(QByteArrayView objectText, TNimboPicture& work, TNimboMembers& members);
// What a picture record holds in the form the service keeps it (its note, journal entry, thumbnail
// and date; not its file), for two copies with one stamp.
QByteArray NimboPictureContent(const QString& note, const QString& journalID, const QString& thumbID, TDateTime date);

// The file of picture ID (or of its thumbnail, ID + "_thumb.jpg") in the tank's folder uploaded
// under its name; "InputFile not found" when the file is missing or the name fails the path check.
bool Nimbo_UploadPicture(TNimboTransport& t, const TNimboCredentials& login, const QString& dataFolder, const QString& tankID,
                         const QString& ID, bool IsThumbnail);
// The full picture uploaded, then its thumbnail made from it (longer side 640 pixels, JPEG quality
// 60) in memory and uploaded as the file thumbID + "_thumb.jpg" (no such file is left in the tank's
// folder). Both steps are tried; each failure adds its text to errors and
// makes the result false. pictureUploaded tells whether the full picture's upload succeeded. A
// pass of many pictures hands in the thumbnails it has made ahead.
bool UploadPictureAndThumbnail(TNimboTransport& t, const TNimboCredentials& login, const QString& dataFolder, const QString& tankID,
                               const QString& ID, const QString& thumbID, QString& errors, bool* pictureUploaded = nullptr,
                               TThumbnailsAhead* ahead = nullptr);
// The picture record: all members JSON strings; "date" and "update" ISO texts (null for the null
// date-time); the suffixes only with an identifier.
bool NimboUpdate_Picture(TNimboTransport& t, const TNimboCredentials& login, const QString& pictureID, const QString& tankID,
                         TDateTime update, TDateTime date, const QString& picturePath, const QString& note, const QString& thumbID,
                         const QString& animalID, const QString& journalID);
// The picture file fetched into folder/<pictureID>.jpg (the transport's safe download); the
// error text, empty on success. Without replace an existing file is kept and nothing is fetched;
// with replace the file is fetched again and replaces the one there once it is complete.
void Download_NimboPicture(TNimboTransport& t, const TNimboCredentials& login, const QString& pictureID, const QString& folder,
                           QString& error, bool replace = false);
// The service copy of a picture (ID + ".jpg") or thumbnail (ID + "_thumb.jpg") deleted. A service
// that refuses the deletion counts as having deleted it when its list of the account's pictures
// holds no live copy of it any more (for a thumbnail: no live picture names it), so that a
// deletion repeated after an earlier one went through is done.
bool Delete_Nimbo_picture(TNimboTransport& t, const TNimboCredentials& credentials, const QString& ID, bool IsThumbnail);
