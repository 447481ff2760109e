#include "online/NimboTransport.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <optional>

#include "core/AppState.h"
#include "core/BusyHook.h"
#include "core/FileWriter.h"
#include "core/Pictures.h"
#include "core/SafePath.h"
#include "core/ServiceClock.h"
#include "i18n/TextTable.h"
#include "online/Endpoints.h"
#include "online/HttpClient.h"
#include "online/NimboJson.h"
#include "online/NimboListing.h"

namespace {

const QByteArray kJson = "application/json";
constexpr int kRowNotAPicture = 4100, kRowNoListing = 4115, kRowListEntryTooLong = 4116, kRowListingNotWhole = 4250;

void LetMessagesThrough() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

// The account of a transport failure: "<class>" "<text>".
QString FailureAccount(const HttpReply& r) {
    return QLatin1Char('"') + HttpFailureName(r.failure) + QStringLiteral("\" \"") + r.errorText + QLatin1Char('"');
}

bool SameUpper(const QString& a, const QString& b) { return a.toUpper() == b.toUpper(); }

} // namespace

void AppendNimboError(QString& errors, const QString& text) {
    if (text.isEmpty()) return;
    if (!errors.isEmpty()) errors += QStringLiteral("\r\n");
    errors += text;
}

namespace {

// The busy cursor of one request, through PaintCircularProgress.
class TRequestBusy {
public:
    explicit TRequestBusy(TNimboTransport& t) : t_(t) { t_.PaintCircularProgress(true); }
    ~TRequestBusy() { t_.PaintCircularProgress(false); }

private:
    TNimboTransport& t_;
};

std::optional<BusyHookScope>& HourGlass() {
    static std::optional<BusyHookScope> shown;
    return shown;
}

int& PassesRunning() {
    static int running = 0;
    return running;
}

} // namespace

QString NimboServerRootFor(bool useTestServer) {
    return useTestServer ? Endpoints().NimboTestRoot : Endpoints().NimboProductionRoot;
}

// ---- Status and pass guard ----

TNimboStatus& TNimboStatus::Instance() {
    static TNimboStatus status;
    return status;
}

void TNimboStatus::PaintNimboStatus(const QString& aText, const QString& aShortText) {
    ShowNimboStatus(aText, aShortText);
    LetMessagesThrough();
}

void TNimboStatus::ShowNimboStatus(const QString& aText, const QString& aShortText) {
    text_ = aText;
    shortText_ = aShortText;
    Q_EMIT statusChanged();
}

QString TNimboStatus::MySetTanksText() const { return text_.isEmpty() ? QString() : QStringLiteral("Nimbo ") + text_; }

namespace {
int& NestedPassesAllowed() {
    static int allowed = 0;
    return allowed;
}
} // namespace

TNimboPassGuard::TNimboPassGuard() : entered_(PassesRunning() == 0) {
    if (!entered_ && NestedPassesAllowed() > 0) {
        // A step of the running pass: it takes the permission for as long as it runs.
        entered_ = nested_ = true;
        --NestedPassesAllowed();
    }
    if (entered_) ++PassesRunning();
}

TNimboPassGuard::~TNimboPassGuard() {
    if (entered_) --PassesRunning();
    if (nested_) ++NestedPassesAllowed();
}

TNimboNestedPass::TNimboNestedPass() { ++NestedPassesAllowed(); }
TNimboNestedPass::~TNimboNestedPass() { --NestedPassesAllowed(); }

bool TNimboPassGuard::PassRunning() { return PassesRunning() > 0; }

// ---- Transport ----

const QByteArray TNimboTransport::kLaboratoryUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/96.0.4664.110 Safari/537.36";

TNimboTransport::TNimboTransport(const TConnectionState& connection) : connection_(connection) {}

bool TNimboTransport::loggedIn() const { return connection_.LoggedIn; }
bool TNimboTransport::basicData() const { return connection_.BasicDataAvailable; }

void TNimboTransport::PaintCircularProgress(bool RotateProgress) {
    if (!loggedIn()) return;
    LetMessagesThrough();
    if (RotateProgress) {
        if (!HourGlass()) HourGlass().emplace();
    } else {
        HourGlass().reset();
    }
    LetMessagesThrough();
}

namespace {

// A request of the service: root + path, the caller's credentials on the request itself, the
// JSON content type (GETs too).
HttpRequest ServiceRequest(const QString& root, const QString& path, const TNimboCredentials& c) {
    HttpRequest r;
    r.url = QUrl(root + path);
    r.contentType = kJson;
    // Credentials go only to the service's own root: nothing else is ever asked with them.
    r.basicAuth = !root.isEmpty() && r.url.toString().startsWith(QUrl(root).toString());
    r.user = c.user;
    r.password = c.password;
    return r;
}

} // namespace

void TNimboTransport::listingNotRead(const QString& account) {
    ++ListingsNotRead;
    const QString text = QStringLiteral("Error encountered during GET: ") + account;
    if (HoldListingNotices) {
        if (!ListingFailures.contains(text)) ListingFailures << text;
    } else if (ShowMessage) {
        ShowMessage(text);
    }
}

TNimboTransport::TListingRead TNimboTransport::ReadChanges(TNimboEntity entity, const TNimboCredentials& login, TDateTime since,
                                                           const std::function<void(QByteArrayView, qsizetype)>& record, qint64 room) {
    const TNimboEntityRow& e = NimboEntity(entity);
    if (!loggedIn()) {
        ++ListingsNotRead;
        return {};
    }
    // Once the service's clock was seen to step back, what it changed since carries stamps up to
    // that much before the dates this computer keeps of its earlier lists: every list is asked
    // for from as much earlier (a record read again merges as the same change).
    const TDateTime asked = since;
    if (const qint64 step = ServiceClockStepBackMs(); step > 0 && since > EncodeDateTime(1970, 1, 2))
        since -= static_cast<double>(step + 2000) / 86400000.0;
    HttpRequest r = ServiceRequest(NimboServerRoot,
                                   UrlEncode(QLatin1String(e.stem) + QStringLiteral("changed.json?date=") + NimboDateTimeText(since)), login);
    TListingRead out;
    bool headerSeen = false, headerOk = false;
    TNimboMembers header;
    TNimboListingSplitter splitter([&](QByteArrayView object) {
        if (!headerSeen) {
            headerSeen = true;
            header.ReadObject(object);
            headerOk = header.Text("response").compare(QLatin1String(e.headerWord), Qt::CaseInsensitive) == 0;
            if (headerOk) {
                out.date = header.DateTime("date");
                // A listing's date is the service's present as well.
                LearnServiceTime(out.date);
            }
            return headerOk;
        }
        record(object, ++out.records);
        return true;
    });
    r.bodyPieces = [&splitter](QByteArrayView piece) { return splitter.Feed(piece); };
    r.maxBodyBytes = room;
    const HttpReply reply = HttpClient::Instance().Send(r);
    if (splitter.Overlong()) {
        listingNotRead(UiText(kRowListEntryTooLong).arg(QLatin1String(e.headerWord)).arg(TNimboListingSplitter::kMaxObjectBytes / (1024 * 1024)));
        return {};
    }
    // A listing that arrived to its end is whole only when its last object closed.
    if (reply.ok) splitter.Finish();
    if (splitter.Broken()) {
        listingNotRead(UiText(kRowListingNotWhole).arg(QLatin1String(e.headerWord)));
        return {};
    }
    if (reply.ok || headerSeen) {
        if (!headerOk) {
            listingNotRead(UiText(kRowNoListing).arg(QLatin1String(e.headerWord)));
            return {};
        }
    }
    if (!reply.ok) {
        listingNotRead(reply.errorText);
        return {};
    }
    out.read = true;
    // The service's present before the date asked: its clock went back by more than this computer
    // saw (the reply's date taught it the step, when it was trusted): asked again from as far
    // before the date as the step now known, or, when that does not reach, the whole list. No
    // change is missed; a record read twice merges as once.
    if (out.date > NullDateTime && out.date < since - 1.0 / 86400.0) {
        const TDateTime step = static_cast<double>(ServiceClockStepBackMs() + 2000) / 86400000.0;
        const TDateTime earlier = asked - step < out.date ? asked - step : EncodeDateTime(1970, 1, 1);
        if (earlier < since) {
            const TListingRead again = ReadChanges(entity, login, earlier, record);
            if (!again.read) return {};
            return {true, again.date, out.records + again.records};
        }
    }
    return out;
}

QStringList TNimboTransport::ReadChangedObjects(TNimboEntity entity, const TNimboCredentials& login, TDateTime since, TListingRead* read) {
    QStringList objects;
    *read = ReadChanges(entity, login, since, [&objects](QByteArrayView object, qsizetype) { objects << QString::fromUtf8(object); }, 0);
    if (!read->read) objects.clear();
    return objects;
}

void TNimboTransport::takeReplyDate(const TNimboObject& reply) {
    const QString text = reply.Text("date").trimmed();
    NimboReplyDateValid = false;
    if (text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return;
    const TDateTime d = ReadNimboDateTime(text);
    // A date that does not read is no date of the service: the record keeps its own.
    if (d == NullDateTime) return;
    NimboReplyDate = d;
    NimboReplyDateValid = true;
    // An accepted request's date is the service's present: edits are stamped in its time.
    LearnServiceTime(d);
}

bool TNimboTransport::post(const QString& path, const TNimboCredentials& c, const QByteArray& contentType, const QByteArray& body,
                           const QString& exceptionPhrase, QString* replyText) {
    HttpRequest r = ServiceRequest(NimboServerRoot, path, c);
    r.method = "POST";
    r.contentType = contentType;
    r.body = body;
    const HttpReply reply = HttpClient::Instance().Send(r);
    if (!reply.ok) {
        NimboEntityError = exceptionPhrase + FailureAccount(reply);
        return false;
    }
    *replyText = QString::fromUtf8(reply.body);
    return true;
}

bool TNimboTransport::Update(TNimboEntity entity, const TNimboCredentials& login, const QString& entityId, const QByteArray& body) {
    const TNimboEntityRow& e = NimboEntity(entity);
    TRequestBusy busy(*this);
    NimboEntityError.clear();
    NimboReplyDateValid = false;
    UpdateRefusedAsOlder = false;
    RefusedCopyStamp = 0;
    QString text;
    if (!post(QLatin1String(e.stem) + QStringLiteral("update.json"), login, kJson, body,
              QStringLiteral("Exception posting an %1: ").arg(QLatin1String(e.updateWord)), &text))
        return false;
    const TNimboObject o(text);
    const bool upperBoth = entity == TNimboEntity::Tank || entity == TNimboEntity::Picture;
    const QString id = upperBoth ? entityId.toUpper() : entityId;
    const bool accepted = SameUpper(o.Text("response"), QStringLiteral("OK")) && o.Text("entityID").toUpper() == id &&
                          o.Text("info").toUpper() != QLatin1String("NEWERAVAILABLE ");
    if (!accepted) {
        NimboEntityError = QStringLiteral("Error responded updating an %1: ").arg(QLatin1String(e.replyWord)) + text;
        if (SameUpper(o.Text("response"), QStringLiteral("OK")) && o.Text("entityID").toUpper() == id) {
            UpdateRefusedAsOlder = true;
            const TDateTime copy = ReadNimboDateTime(o.Text("date").trimmed());
            if (copy != NullDateTime) RefusedCopyStamp = copy;
        }
        return false;
    }
    takeReplyDate(o);
    return true;
}

bool TNimboTransport::Delete(TNimboEntity entity, const TNimboCredentials& credentials, const QString& id, const QString& suffix) {
    const TNimboEntityRow& e = NimboEntity(entity);
    NimboEntityError.clear();
    NimboReplyDateValid = false;
    DeleteRefusedByService = false;
    if (entity == TNimboEntity::Tank) {
        if (id.size() < e.shortestDeleteId || !loggedIn()) {
            NimboEntityError = QLatin1String(e.refusalText);
            return false;
        }
    } else {
        if (!loggedIn() || !basicData()) return false;
        if (id.size() < e.shortestDeleteId) {
            NimboEntityError = QLatin1String(e.refusalText);
            return false;
        }
    }
    TRequestBusy busy(*this);
    const QString sent = id + suffix;
    QString text;
    if (!post(QLatin1String(e.stem) + QStringLiteral("delete.json"), credentials, kJson, TNimboJsonWriter().Text(e.deleteKey, sent).Body(),
              QStringLiteral("Exception deleting an %1: ").arg(QLatin1String(e.deleteWord)), &text))
        return false;
    const TNimboObject o(text);
    const QString expected = entity == TNimboEntity::Picture ? sent.toUpper() : sent;
    if (!SameUpper(o.Text("response"), QStringLiteral("OK")) || o.Text("entityID").toUpper() != expected) {
        NimboEntityError = QStringLiteral("Error responded deleting an %1: ").arg(QLatin1String(e.deleteWord)) + text;
        DeleteRefusedByService = true;
        return false;
    }
    takeReplyDate(o);
    return true;
}

bool TNimboTransport::UploadPicture(const TNimboCredentials& login, const QString& filePath) {
    NimboEntityError.clear();
    NimboReplyDateValid = false;
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        NimboEntityError = QStringLiteral("InputFile not found");
        return false;
    }
    const QByteArray data = file.readAll();
    file.close();
    return UploadPictureData(login, QFileInfo(filePath).fileName(), data);
}

bool TNimboTransport::UploadPictureData(const TNimboCredentials& login, const QString& name, const QByteArray& data) {
    NimboEntityError.clear();
    NimboReplyDateValid = false;
    TRequestBusy busy(*this);
    const QByteArray boundary = "OrloPart" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The file name in the part's header: quotes and line breaks cannot end it early.
    QByteArray partName = name.toUtf8();
    partName.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    const QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"" + partName +
                            "\"\r\nContent-Type: image/jpg\r\n\r\n" + data + "\r\n--" + boundary + "--\r\n";
    QString text;
    // The name is one query value: "&", "=", "#" or "+" in it cannot add a parameter of its own.
    const QString query = QStringLiteral("pictures/uplpic.json?PictureID=") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (!post(query, login, "multipart/form-data; boundary=" + boundary, body,
              QStringLiteral("Exception uploading an image to Nimbo: "), &text))
        return false;
    const TNimboObject o(text);
    const bool accepted = SameUpper(o.Text("response"), QStringLiteral("OK")) && SameUpper(o.Text("entityID"), name) &&
                          SameUpper(o.Text("entityType"), QStringLiteral("picturedata")) && SameUpper(o.Text("type"), QStringLiteral("u"));
    if (!accepted) {
        NimboEntityError = QStringLiteral("Error responded updating an Nimbo-picture: ") + text;
        return false;
    }
    takeReplyDate(o);
    return true;
}

QString TNimboTransport::DownloadPicture(const TNimboCredentials& login, const QString& folder, const QString& id, bool replace) {
    const QString name = id + QStringLiteral(".jpg");
    const QString path = SafeChildPath(folder, name);
    const QString shown = path.isEmpty() ? folder + QLatin1Char('/') + name : path;
    const QString inUse = QStringLiteral("File: %1 is in use and can't be created/overwritten").arg(shown);
    if (!IsPlainName(id) || !QDir().mkpath(folder)) return inUse;
    const QString target = SafeChildPath(folder, name);
    if (target.isEmpty()) return inUse;
    const QFileInfo existing(target);
    const bool present = existing.exists() || existing.isSymLink();
    if (present && !replace) return QStringLiteral("File: %1 already exists and won't be created/overwritten").arg(target);
    if (present && (existing.isSymLink() || !existing.isFile())) return inUse;
    // Written beside the target under a name of its own, made new: nothing that exists is opened
    // or followed.
    FileWriter part(target);
    if (!part.open()) return inUse;
    const HttpRequest r = ServiceRequest(NimboServerRoot, QStringLiteral("uploads/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                                                              QStringLiteral(".jpg"), login);
    const HttpReply reply = HttpClient::Instance().Download(r, part);
    if (!reply.ok) return QStringLiteral("Picture couldn't be downloaded: ") + FailureAccount(reply);
    // Only a whole picture takes the name: an error page or a short reply that came as 2xx never
    // replaces a picture (and goes with the temporary file).
    QString notAPicture;
    const auto wholePicture = [&](const QString& written) {
        if (!IsCompletePicture(written)) notAPicture = UiText(kRowNotAPicture).arg(QFileInfo(written).size());
        return notAPicture;
    };
    // Without replace the picture takes the name only while it is still free: a file made
    // meanwhile is not overwritten. rename(2) puts the complete file in place at once; a link at
    // the target is replaced, never followed.
    if (part.commit(replace ? FileWriter::Placement::Replace : FileWriter::Placement::OnlyIfFree, wholePicture)) return {};
    if (!notAPicture.isEmpty())
        return QStringLiteral("Picture couldn't be downloaded: ") + QStringLiteral("\"NotAPicture\" \"") + notAPicture + QLatin1Char('"');
    if (!replace && QFileInfo(target).exists())
        return QStringLiteral("File: %1 already exists and won't be created/overwritten").arg(target);
    return inUse;
}

QString TNimboTransport::AskICPServer4Response(const QString& user, const QString& password, const QString& serverUrl,
                                               const QString& command, int* httpStatus) {
    HttpRequest r;
    r.url = QUrl(serverUrl + command);
    r.contentType = kJson;
    r.basicAuth = true;
    r.user = user;
    r.password = password;
    // The command carries the laboratory's access key: it goes to no other origin.
    r.carriesSecret = true;
    r.headers = {{"User-Agent", kLaboratoryUserAgent}};
    const HttpReply reply = HttpClient::Instance().Send(r);
    if (httpStatus != nullptr) *httpStatus = reply.status;
    if (reply.ok) return QString::fromUtf8(reply.body);
    if (reply.failure == HttpFailure::Status) {
        const QString line = QString::number(reply.status) + (reply.reason.isEmpty() ? QString() : QLatin1Char(' ') + QString::fromLatin1(reply.reason));
        return line + QStringLiteral(" (") + reply.errorText + QLatin1Char(')');
    }
    return reply.errorText;
}
