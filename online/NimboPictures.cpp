/*
 * Turns the service's picture records into TNimboPicture values and back into JSON, and sends,
 * fetches and deletes the picture files that go with them. Identifiers are held bare on this side:
 * the suffixes are stripped when a record is read and put back when one is written or deleted.
 * Functions that reach the service go through the TNimboTransport they are given. Failures of
 * uploads and deletions are left in its NimboEntityError, so a caller must read or gather that
 * text before the next request replaces it.
 */
#include "online/NimboPictures.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "core/Numbers.h"
#include "core/Pictures.h"
#include "core/ThumbnailsAhead.h"
#include "online/NimboEntities.h"
#include "online/NimboHeldRecords.h"
#include "online/NimboJson.h"
#include "online/NimboTransport.h"
#include "storage/TankFolder.h"
#include "core/ServiceClock.h"

namespace {

const QString kJpg = QStringLiteral(".jpg");
const QString kThumbJpg = QStringLiteral("_thumb.jpg");
const QString kInputFileNotFound = QStringLiteral("InputFile not found");

// An identifier as the service writes it: braces and the file suffix removed.
QString PlainID(const QString& text, const QString& suffix) {
    QString id = RemoveBraces(text);
    // Case is ignored, so "AB12.JPG" and "AB12.jpg" both give "AB12". The suffix has to fit the
    // kind: with ".jpg" alone, "AB12_thumb.jpg" would keep its "_thumb".
    id.remove(suffix, Qt::CaseInsensitive);
    return id;
}

} // namespace

// Writes thumbID just as given, whereas NimboUpdate_Picture adds the thumbnail suffix to it.
QByteArray NimboPictureContent(const QString& note, const QString& journalID, const QString& thumbID, TDateTime date) {
    return TNimboJsonWriter().Text("note", note).Text("journalid", journalID).Text("thumbID", thumbID).IsoDateOrNull("date", date).Body();
}

bool JSON2NimboPicture(const QString& objectText, TNimboPicture& w) {
    TNimboMembers members;
    // The temporary UTF-8 bytes live until the call returns, which is long enough for the view
    // passed on.
    return JSON2NimboPicture(objectText.toUtf8(), w, members);
}

bool JSON2NimboPicture(QByteArrayView objectText, TNimboPicture& w, TNimboMembers& o) {
    const QLatin1StringView key("Picture");
    // Text that fails to read is still accepted when it begins with the key; the fields then take
    // whatever members o yields. On false, w is left untouched.
    if (!o.ReadRecord(objectText, key) && !TNimboMembers::BeginsWithKey(objectText, key)) return false;
    w.ID = PlainID(o.Text("id"), kJpg);
    w.TankID = RemoveBraces(o.Text("tankid"));
    w.journalID = RemoveBraces(o.Text("journalid"));
    w.thumbID = PlainID(o.Text("thumbID"), kThumbJpg);
    w.animalID = RemoveBraces(o.Text("animalid"));
    w.UserID = RemoveBraces(o.Text("UserID"));
    w.lastChanged = o.DateTime("lastchanged");
    w.created = o.DateTime("created");
    w.deleted = o.Bool("deleted");
    w.note = o.Text("note");
    w.date = o.DateTime("date");
    // Rounded before the conversion to int, so 2.6 counts as 3.
    w.like_count = ClampedInt<int>(std::round(o.Number("like_count", 0)));
    return true;
}

namespace {
// The file (its path checked, empty when the check refused it) uploaded under its name.
bool UploadFile(TNimboTransport& t, const TNimboCredentials& login, const QString& file) {
    if (file.isEmpty()) {
        // No request is made for an empty path, so the error has to be set here.
        t.NimboEntityError = kInputFileNotFound;
        return false;
    }
    return t.UploadPicture(login, file);
}
} // namespace

bool Nimbo_UploadPicture(TNimboTransport& t, const TNimboCredentials& login, const QString& dataFolder, const QString& tankID,
                         const QString& ID, bool IsThumbnail) {
    return UploadFile(t, login, PicID2Filename(dataFolder, tankID, ID, IsThumbnail));
}

bool UploadPictureAndThumbnail(TNimboTransport& t, const TNimboCredentials& login, const QString& dataFolder, const QString& tankID,
                               const QString& ID, const QString& thumbID, QString& errors, bool* pictureUploaded,
                               TThumbnailsAhead* ahead) {
    bool result = true;
    // Gathers the error at once, since the thumbnail's step may overwrite it, and lets the work go
    // on: a failed photo doesn't stop the thumbnail.
    const auto failed = [&] {
        AppendNimboError(errors, t.NimboEntityError);
        result = false;
    };
    const QString photo = PicID2Filename(dataFolder, tankID, ID);
    const bool uploaded = UploadFile(t, login, photo);
    if (!uploaded) failed();
    // Tells of the full-size file alone, so it can be true while the function returns false over
    // the thumbnail.
    if (pictureUploaded) *pictureUploaded = uploaded;
    const QString thumb = PicID2Filename(dataFolder, tankID, thumbID, true);
    // The thumbnail is made in memory and sent from there: no file of it is written, and none
    // is left in the tank's folder.
    QByteArray thumbnail;
    if (!photo.isEmpty() && !thumb.isEmpty())
        thumbnail = ahead ? ahead->Take(photo) : JpegThumbnail(photo, kThumbnailMaxSize, kThumbnailQuality);
    if (!thumbnail.isEmpty()) {
        // The path only supplies the name to send under. A thumbnail file left at that path is
        // removed even when the sending fails.
        if (!t.UploadPictureData(login, QFileInfo(thumb).fileName(), thumbnail)) failed();
        if (QFileInfo::exists(thumb)) QFile::remove(thumb);
    } else {
        t.NimboEntityError = kInputFileNotFound;
        failed();
    }
    return result;
}

bool NimboUpdate_Picture(TNimboTransport& t, const TNimboCredentials& login, const QString& pictureID, const QString& tankID,
                         TDateTime update, TDateTime date, const QString& picturePath, const QString& note, const QString& thumbID,
                         const QString& animalID, const QString& journalID) {
    // An empty identifier stays empty instead of becoming a bare ".jpg"; "AB12" becomes
    // "AB12.jpg".
    const QString id = pictureID.isEmpty() ? QString() : pictureID + kJpg;
    TNimboJsonWriter w;
    w.Text("tankid", tankID).Text("id", id).Text("pictureID", id);
    w.Text("thumbID", thumbID.isEmpty() ? QString() : thumbID + kThumbJpg);
    w.Text("journalid", journalID).Text("animalid", animalID).Text("note", note).Text("picture", picturePath);
    w.IsoDateOrNull("date", date).IsoDateOrNull("update", SettledStamp(update));
    return t.Update(TNimboEntity::Picture, login, id, w.Body());
}

void Download_NimboPicture(TNimboTransport& t, const TNimboCredentials& login, const QString& pictureID, const QString& folder,
                           QString& error, bool replace) {
    // Replaces the caller's text rather than appending to it, unlike the errors of
    // UploadPictureAndThumbnail.
    error = t.DownloadPicture(login, folder, pictureID, replace);
}

bool Delete_Nimbo_picture(TNimboTransport& t, const TNimboCredentials& credentials, const QString& ID, bool IsThumbnail) {
    if (t.Delete(TNimboEntity::Picture, credentials, ID, IsThumbnail ? kThumbJpg : kJpg)) return true;
    // Only a service that answered and refused is asked what it still holds; a failed request or a
    // deletion refused here stays a failure.
    if (!t.DeleteRefusedByService) return false;
    // Kept aside because the question to the service uses the same transport and could replace the
    // error.
    const QString refusal = t.NimboEntityError;
    if (NimboStillHolds(t, credentials, IsThumbnail ? TNimboRecordKind::Thumbnail : TNimboRecordKind::PictureFile, ID)) {
        t.NimboEntityError = refusal;
        return false;
    }
    // What the service no longer holds counts as deleted, so the refusal must not linger as an
    // error.
    t.NimboEntityError.clear();
    return true;
}
