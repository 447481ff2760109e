#pragma once
// The requests of the sync service on the one HTTP client, how their replies are judged and the
// texts they leave behind; and the laboratory GET. Model code: messages go out through
// ShowMessage, the progress texts through the status object, the busy cursor through the busy
// hooks. One user-interface thread: the passes of the synchronisation take the pass guard, so
// that a window message processed while a reply is awaited never starts a second one.
#include <QByteArray>
#include <QObject>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/DateTime.h"
#include "online/NimboEntities.h"

struct TConnectionState;

// Adds one error text on a line of its own to the texts a pass gathers (nothing for an empty one).
void AppendNimboError(QString& errors, const QString& text);

// Which credentials go with a request is the caller's.
struct TNimboCredentials {
    QString user;
    QString password;
};

// The service's root: the production root, or the test root with the command-line switch
// "UseTestCloudServer". Every service path is appended to it unchanged.
QString NimboServerRootFor(bool useTestServer);

// The progress texts of a synchronisation, for the status labels of the pages that show them.
class TNimboStatus : public QObject {
    Q_OBJECT
public:
    static TNimboStatus& Instance();
    // aText for the main status label and the account tab's, aShortText for the animal and
    // journal pages; then the window messages waiting are processed so that the texts show.
    void PaintNimboStatus(const QString& aText, const QString& aShortText);
    // The same without processing window messages, for a step inside a transfer (the transfer's
    // own loop paints them).
    void ShowNimboStatus(const QString& aText, const QString& aShortText);
    QString Text() const { return text_; }
    QString ShortText() const { return shortText_; }
    // The tank settings' label: "Nimbo " + the text, empty with an empty text.
    QString MySetTanksText() const;
Q_SIGNALS:
    void statusChanged();

private:
    QString text_, shortText_;
};

// Held by every synchronisation pass: a pass begun while another runs (from a window message
// processed inside it) does not start.
class TNimboPassGuard {
public:
    TNimboPassGuard();
    ~TNimboPassGuard();
    TNimboPassGuard(const TNimboPassGuard&) = delete;
    TNimboPassGuard& operator=(const TNimboPassGuard&) = delete;
    // False for the guard of a pass begun while another runs: that pass returns at once.
    bool Entered() const { return entered_; }
    static bool PassRunning();

private:
    bool entered_;
    bool nested_ = false;
};

// Held by a pass around a step that is a pass of its own (the load of all service data runs the
// measurement merges): the next pass guard made while it is held enters, and while that inner
// pass runs nothing else does.
class TNimboNestedPass {
public:
    TNimboNestedPass();
    ~TNimboNestedPass();
    TNimboNestedPass(const TNimboNestedPass&) = delete;
    TNimboNestedPass& operator=(const TNimboNestedPass&) = delete;
};

class TNimboTransport {
public:
    // The connection state (logged in, basic data) is read where it lives.
    explicit TNimboTransport(const TConnectionState& connection);

    QString NimboServerRoot;

    // The texts of the last failures: NimboLastError (login, registration), NimboEntityError
    // (the last update, delete or upload; cleared at the start of each), NimboErrors (what one
    // pass gathered; the passes append to it), and the date of the last accepted reply.
    QString NimboLastError;
    QString NimboEntityError;
    QString NimboErrors;
    TDateTime NimboReplyDate = 0;
    bool NimboReplyDateValid = false;
    // The last delete reached the service and the service refused it (not a failed request, nor a
    // refusal here).
    bool DeleteRefusedByService = false;
    // The last update was refused because the service holds a newer copy ("neweravailable ");
    // its stamp, when the reply carried one that reads, is RefusedCopyStamp.
    bool UpdateRefusedAsOlder = false;
    TDateTime RefusedCopyStamp = 0;

    // A message to the user (a failed GET); nothing when not set.
    std::function<void(const QString&)> ShowMessage;

    // The hourglass of the service requests (only while logged in); window messages are let
    // through before and after.
    void PaintCircularProgress(bool RotateProgress);

    // How a listing read as it arrived went: read when its header was the entity's and the whole
    // body arrived as a whole list (every brace in place, the last object closed); the header's
    // date; how many records were handed on.
    struct TListingRead {
        bool read = false;
        TDateTime date = 0;
        qsizetype records = 0;
    };
    // The list of changes of one entity since a date, read as it arrives: the header checked, then
    // each object after it handed to record(object, n) (n from 1) while the reply comes in; nothing
    // of the body is kept. record runs inside the transfer: it processes no window messages and
    // sends no request. A reply that is no listing of the entity (no header, another word), or
    // that stops being a list (a brace of no object), ends the transfer. Every listing not read counts in ListingsNotRead and is told: at once through
    // ShowMessage ("Error encountered during GET: " and its account), or, while the notices are
    // held, kept in ListingFailures.
    TListingRead ReadChanges(TNimboEntity entity, const TNimboCredentials& login, TDateTime since,
                             const std::function<void(QByteArrayView object, qsizetype n)>& record);
    // The same for a listing small enough to be held (the tanks): its objects after the header.
    QStringList ReadChangedObjects(TNimboEntity entity, const TNimboCredentials& login, TDateTime since, TListingRead* read);
    int ListingsNotRead = 0;
    bool HoldListingNotices = false;
    QStringList ListingFailures; // each distinct account once

    // Posts body to the entity's stem + "update.json". entityId is what the reply's "entityID"
    // must be (upper-cased on both sides for tanks and pictures).
    bool Update(TNimboEntity entity, const TNimboCredentials& login, const QString& entityId, const QByteArray& body);
    // Posts {"<delete key>":"<id + suffix>"} to the entity's stem + "delete.json" (suffix: a
    // picture's ".jpg" or "_thumb.jpg"). Refused without a request by the entity's length rule
    // and while not logged in (every entity but tanks also without the basic data).
    bool Delete(TNimboEntity entity, const TNimboCredentials& credentials, const QString& id, const QString& suffix = QString());
    // The multipart upload of a picture file to "pictures/uplpic.json?PictureID=" + its name.
    bool UploadPicture(const TNimboCredentials& login, const QString& filePath);
    // The same for the bytes of a file of that name made in memory (a thumbnail).
    bool UploadPictureData(const TNimboCredentials& login, const QString& name, const QByteArray& data);
    // Fetches root + "uploads/" + id + ".jpg" (the identifier percent-encoded as one segment)
    // into folder/<id>.jpg. The identifier must be a plain name whose file stays inside the
    // folder. The bytes go into a temporary file made new in the folder (nothing existing, no
    // link followed), which takes the target's name only when the transfer is complete and the
    // file is a whole picture that decodes (core/Pictures.h); a failed transfer, or one that
    // brought something else (an error page), leaves no file. Without replace an existing target sends nothing and stays; with
    // replace a regular file there is replaced, anything else (a link, a folder) is refused. The
    // folder is created. The empty text on success, else what went wrong.
    QString DownloadPicture(const TNimboCredentials& login, const QString& folder, const QString& id, bool replace = false);

    // The laboratory GET of serverUrl + command, with the given (empty) credentials and the
    // laboratory's user agent. A failure gives its text as the reply (an HTTP error its status
    // line, "404 Not Found"); httpStatus, when given, gets the status of the last response (0
    // without one).
    static QString AskICPServer4Response(const QString& user, const QString& password, const QString& serverUrl,
                                         const QString& command, int* httpStatus = nullptr);
    static const QByteArray kLaboratoryUserAgent;

private:
    bool loggedIn() const;
    bool basicData() const;
    // Posts body to root + path; a transport failure sets NimboEntityError to the phrase and
    // the failure's account and gives false.
    bool post(const QString& path, const TNimboCredentials& c, const QByteArray& contentType, const QByteArray& body,
              const QString& exceptionPhrase, QString* replyText);
    void listingNotRead(const QString& account);
    // Reads an accepted reply's "date" into NimboReplyDate.
    void takeReplyDate(const class TNimboObject& reply);
    const TConnectionState& connection_;
};
