/*
 * Runs a set of small HTTP servers that play the sync service, the maker's site, three
 * laboratories, a foreign origin and a bare probe socket for the online tests. A test fills
 * accounts, records, switches and queued faults through the public methods, calls Start, and later
 * reads back the journal of requests. A service request passes the account check, reads or changes
 * the in-memory store, and then has its reply bent by the next fault queued for its route. Server
 * threads and the test share this state under mutex_, which is not recursive, so code holding it
 * must not call a method that locks it again. Put keeps the store, the index by change stamp and
 * the kept listing texts in step.
 */
#include "NimboFake.h"

#include "online/Endpoints.h"

#include <QByteArray>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

using nlohmann::ordered_json;

namespace {

// The content type of every JSON reply. With its charset the test server sends it as it is: a
// reply it compresses costs far more time than it saves on the loopback.
const char* const kJsonReply = "application/json; charset=utf-8";

// The service's own table of its six stems (written apart from the client's, so that a wrong
// entry on either side shows).
struct FakeStem {
    // Ends in a slash, so it joins directly with "changed.json", "update.json" and "delete.json"
    // to form a route. The same text is the key for the store, the hooks and the fault queues.
    const char* stem;
    // Goes out as "response" in the first object of a listing, unless the headerWords switch names
    // another word for the stem.
    const char* word;
    // The member name that wraps each record of a listing, as in {"Tank":{...}}.
    const char* key;
    // The member of a delete request's body that carries the identifier; an update uses "id"
    // instead.
    const char* deleteKey;
    const char* lastChangedKey; // the reader's spelling
};
const FakeStem kStems[] = {
    {"tanks/", "tank", "Tank", "tankID", "lastChanged"},
    {"measurements/", "measurement", "Measurement", "measurementID", "lastChanged"},
    {"notes/", "note", "Note", "noteID", "lastchanged"},
    {"journals/", "journal", "Journal", "journalID", "lastchanged"},
    {"animals/", "animal", "Animal", "animalID", "lastchanged"},
    {"pictures/", "picture", "Picture", "pictureID", "lastchanged"},
};

// Identifiers, picture names and the user identifiers of new accounts are folded with this, which
// makes lookups blind to case. The lambda takes unsigned char because toupper is undefined for
// negative char values.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string Header(const httplib::Request& req, const char* name) {
    return req.has_header(name) ? req.get_header_value(name) : std::string();
}

// Gives an empty string for a missing member, a member that is not a string, and a body that
// failed to parse, since a discarded value is not an object. Callers can therefore pass the result
// of a failed parse straight in.
std::string JsonString(const ordered_json& j, const char* name) {
    if (!j.is_object() || !j.contains(name) || !j.at(name).is_string()) return {};
    return j.at(name).get<std::string>();
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years as well, because plain integer division would round towards
    // zero and leave a negative year of the era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March as 0. For 1 January the shifted month is 10, so (153 *
    // 10 + 2) / 5 + 1 - 1 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and the day of the era 135080, so 4 * 146097 + 135080 - 719468 =
    // 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The service's tank listing: the owner as "UserID" and the glass thickness as "glasDicke" (the
// readers' spellings), unless the written keys are echoed; the photo's file names as stored.
void TankListing(ordered_json& listed, bool echo) {
    if (echo) return;
    const std::pair<const char*, const char*> renamed[] = {{"userID", "UserID"}, {"GlassDicke", "glasDicke"}};
    for (const auto& [written, read] : renamed) {
        if (!listed.contains(written)) continue;
        // Copied before the erase, which would destroy the value. The renamed member goes to the
        // end of the object, or overwrites one of that name: a written "userID" replaces the
        // account's "UserID" that the listing handler has put in.
        ordered_json value = listed[written];
        listed.erase(written);
        listed[read] = value;
    }
}

// The service's animal listing: the type identifier as "typeid" (the reader's spelling) unless
// the written keys are echoed; the owner as "UserID" and "lastchanged" as every listing has them.
void AnimalListing(ordered_json& listed, bool echo) {
    if (echo || !listed.contains("typeID")) return;
    ordered_json value = listed["typeID"];
    listed.erase("typeID");
    listed["typeid"] = value;
}

} // namespace

NimboFake::NimboFake() {
    // The real time until SetClock replaces it; the stamps of stored changes and the dates of
    // replies come from here.
    clock_ = [] { return static_cast<int64_t>(std::time(nullptr)); };
    service_ = std::make_unique<TestServer>(TestServer::Tls::TrustedCa);
    maker_ = std::make_unique<TestServer>(TestServer::Tls::TrustedCa);
    lab1_ = std::make_unique<TestServer>(TestServer::Tls::TrustedCa);
    lab2_ = std::make_unique<TestServer>(TestServer::Tls::TrustedCa);
    other_ = std::make_unique<TestServer>(TestServer::Tls::TrustedCa);
    // The third laboratory is the one server here that speaks plain HTTP; the other five use TLS.
    lab3_ = std::make_unique<TestServer>(TestServer::Tls::None);
    const std::pair<const char*, TestServer*> named[] = {{"service", service_.get()}, {"maker", maker_.get()}, {"lab1", lab1_.get()},
                                                         {"lab2", lab2_.get()},       {"other", other_.get()}, {"lab3", lab3_.get()}};
    // The short names given here are the ones JournalOf compares with, so a test must ask for
    // "lab1" and not for an address.
    for (const auto& [name, server] : named) {
        const std::string n = name;
        server->OnAnswered([this, n](const httplib::Request& req, const httplib::Response&) { record(n, req); });
    }
    const EndpointSettings keys = DefaultEndpoints();
    // Starts with the client's own default keys, so a client with unchanged settings is let in
    // until SetLabKey changes one.
    labKeys_ = {{1, keys.IcpLabKey1.toStdString()}, {2, keys.IcpLabKey2.toStdString()}, {3, keys.IcpLabQueryValue3.toStdString()}};
    hooks_["tanks/"] = TankListing;
    hooks_["animals/"] = AnimalListing;
    // The handlers look up hooks, switches and keys when a request comes in, so the hooks entered
    // further down still take effect.
    routeService();
    routeOthers();
    // The measurement, note and journal listings as the service gives them: the measuring date in
    // the service's own date text, a journal entry's note identifier spelled "noteID".
    const auto serviceDate = [this](ordered_json& listed) {
        if (!listed.contains("date") || !listed["date"].is_string()) return;
        bool ok = false;
        const int64_t seconds = parseDate(listed["date"].get<std::string>(), &ok);
        // A date that cannot be read stays in the listing as it was written.
        if (ok) listed["date"] = DateText(seconds);
    };
    hooks_["measurements/"] = [serviceDate](ordered_json& listed, bool) { serviceDate(listed); };
    hooks_["notes/"] = [serviceDate](ordered_json& listed, bool) { serviceDate(listed); };
    // A picture record as it was written: "id" and "pictureID" with ".jpg", "thumbID" with
    // "_thumb.jpg"; the picture's date in the service's date text. The files lie under uploads/.
    hooks_["pictures/"] = [serviceDate](ordered_json& listed, bool) { serviceDate(listed); };
    hooks_["journals/"] = [serviceDate](ordered_json& listed, bool echo) {
        serviceDate(listed);
        if (echo || !listed.contains("noteid")) return;
        listed["noteID"] = listed["noteid"];
        listed.erase("noteid");
    };
}

// Stops the probe thread before the members go: destroying a std::thread that is still joinable
// ends the program.
NimboFake::~NimboFake() { Stop(); }

// Starts the servers in turn and gives up at the first failure, with its reason in error_. Servers
// already running are left to Stop, which the destructor calls in any case.
bool NimboFake::Start() {
    for (TestServer* s : {service_.get(), maker_.get(), lab1_.get(), lab2_.get(), other_.get(), lab3_.get()})
        if (!s->Start()) {
            error_ = s->Error();
            return false;
        }
    // The probe: a listener that takes each connection and closes it.
    probeSocket_ = ListenOnLoopback(&probePort_);
    if (probeSocket_ < 0) {
        error_ = "the probe listener could not be set up";
        return false;
    }
    // Started last, once the socket is set, because the thread reads probeSocket_ without a lock.
    probeThread_ = std::thread([this] {
        while (!stopping_) {
            pollfd p{probeSocket_, POLLIN, 0};
            // Waits at most 50 ms at a time, so the thread soon sees stopping_ even when nobody
            // connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(probeSocket_, nullptr, nullptr);
            if (c >= 0) {
                // Counted before the close, so a client that has seen its connection end finds it
                // already in the count.
                ++probeConnections_;
                ::close(c);
            }
        }
    });
    return true;
}

void NimboFake::Stop() {
    // The order matters: the flag ends the loop, the join waits for it, and the socket is closed
    // after that. Closed earlier, the thread could poll a descriptor that the system has handed
    // out again.
    stopping_ = true;
    if (probeThread_.joinable()) probeThread_.join();
    if (probeSocket_ >= 0) ::close(probeSocket_);
    // Together with the joinable check, this lets the destructor call Stop again after a test has
    // done so, without closing the descriptor twice.
    probeSocket_ = -1;
    for (TestServer* s : {service_.get(), maker_.get(), lab1_.get(), lab2_.get(), other_.get(), lab3_.get()})
        if (s) s->Stop();
}

QString NimboFake::ServiceRoot() const { return service_->BaseUrl() + QStringLiteral("api/"); }
QString NimboFake::MakerRoot() const { return maker_->BaseUrl(); }
QString NimboFake::OtherOrigin() const { return other_->BaseUrl(); }
// The address without its final slash, since the paths of the laboratories begin with one. A
// number other than 1 or 2 gives the third laboratory.
QString NimboFake::LabRoot(int lab) const {
    QString b = (lab == 1 ? lab1_ : lab == 2 ? lab2_ : lab3_)->BaseUrl();
    b.chop(1);
    return b;
}

// Does not look for an earlier account of the same name; authorised goes through the list in order
// and takes the first match.
void NimboFake::AddAccount(const std::string& user, const std::string& password, const std::string& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.push_back({user, password, userId});
}

// Copies the record into out, which may be null when just its existence matters. On false, out
// keeps what it held. Deleted records are found too, so callers check the deleted flag themselves.
bool NimboFake::Find(const std::string& userId, const std::string& stem, const std::string& id, Record* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto a = store_.find(userId);
    if (a == store_.end()) return false;
    const auto s = a->second.find(stem);
    if (s == a->second.end()) return false;
    const auto r = s->second.find(Upper(id));
    if (r == s->second.end()) return false;
    if (out) *out = r->second;
    return true;
}

// Stores or replaces a record. The caller sets lastChanged; the index entry is made from it, so a
// stamp changed in any other way would be missed by the listings of changes.
void NimboFake::Put(const std::string& userId, const std::string& stem, const std::string& id, const Record& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = Upper(id);
    auto& records = store_[userId][stem];
    auto& byChange = byChange_[userId][stem];
    // The old index entry goes first, found by the old stamp. If it stayed, a listing of changes
    // would name the record twice.
    if (const auto old = records.find(key); old != records.end()) byChange.erase({old->second.lastChanged, key});
    records[key] = r;
    byChange.insert({r.lastChanged, key});
    // The text kept from an earlier listing describes the replaced record, so the next listing
    // must write it anew.
    listedTexts_[userId][stem].erase(key);
    // Tells a listing being written at this moment that its texts may be out of date and must not
    // be kept.
    ++changes_;
}

// Empties records, index, picture files and listed texts together; accounts, switches, faults and
// the journal stay.
void NimboFake::ClearStore() {
    std::lock_guard<std::mutex> lock(mutex_);
    store_.clear();
    byChange_.clear();
    pictures_.clear();
    listedTexts_.clear();
    ++changes_;
}

// An unknown user, an unknown name and a stored empty file all give an empty array, which the
// download route answers with 404.
QByteArray NimboFake::Picture(const std::string& userId, const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto a = pictures_.find(userId);
    if (a == pictures_.end()) return {};
    const auto p = a->second.find(Upper(name));
    return p == a->second.end() ? QByteArray() : p->second;
}

void NimboFake::SetPicture(const std::string& userId, const std::string& name, const QByteArray& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_[userId][Upper(name)] = bytes;
}

std::vector<NimboFake::Request> NimboFake::Journal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return journal_;
}

std::vector<NimboFake::Request> NimboFake::JournalOf(const std::string& server) const {
    std::vector<Request> out;
    // Journal takes the lock and returns a copy, so this method must not lock as well and the loop
    // runs free of the server threads.
    for (const Request& r : Journal())
        if (r.server == server) out.push_back(r);
    return out;
}

void NimboFake::ClearJournal() {
    std::lock_guard<std::mutex> lock(mutex_);
    journal_.clear();
}

// The change runs with mutex_ held, so it may alter the switches but must not call a method of
// this object that locks.
void NimboFake::Set(const std::function<void(Switches&)>& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    change(switches_);
    // Switches such as the zone offset and the echoed keys shape the listed texts, so the kept
    // ones no longer fit.
    listedTexts_.clear();
    ++changes_;
}

// The kept listing texts stay valid, as they hold the stamps of the records and not the time of
// the listing.
void NimboFake::SetClock(std::function<int64_t()> clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = std::move(clock);
}

int64_t NimboFake::NowSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock runs under mutex_, so a test's clock must not call back into a method that locks.
    return clock_();
}

// Writes seconds since 1970 as "YYYY-MM-DD hh:mm:ss" in the zone of the switches, the reverse of
// parseDate. It locks mutex_ for the offset, so call it without the lock.
std::string NimboFake::DateText(int64_t seconds) const {
    int offset = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        offset = switches_.zoneOffsetSeconds;
    }
    const int64_t t = seconds + offset;
    int64_t days = t / 86400, rest = t % 86400;
    // Division rounds towards zero, so times before 1970 need a borrowed day: -1 gives rest 86399
    // and day -1, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from days (the inverse of DaysFromCivil).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so the last day of a leap year does not count as
    // the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Day 306 gives (5 * 306 + 2) / 153 = 10, which becomes January,
    // with day 306 - 306 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February get back the year that counting from March took away.
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest % 3600 / 60), static_cast<long long>(rest % 60));
    return buf;
}

// Reads seven fields with a blank or a "T" between date and time and ignores what follows them.
// Month and day are checked by range only, so "2024-02-31" counts on to 2 March. When ok comes
// back false, the result is 0 and means nothing.
int64_t NimboFake::parseDate(const std::string& text, bool* ok) const {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    *ok = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s) == 7 && (sep == ' ' || sep == 'T') &&
          mo >= 1 && mo <= 12 && d >= 1 && d <= 31;
    if (!*ok) return 0;
    int offset = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        offset = switches_.zoneOffsetSeconds;
    }
    // The text is in the service's zone, so the offset is taken away: with 3600, "1970-01-01
    // 01:00:00" gives 0.
    return DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s - offset;
}

// Queues the fault count times; a request that takes one uses it up, oldest first. The route is
// the short name the handlers use, such as "tanks/update.json", "users/add.json" or "uploads/",
// without "/api/" or a user name.
void NimboFake::AddFault(const std::string& route, Fault fault, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < count; ++i) faults_[route].push_back(fault);
}

void NimboFake::KeepServiceConnections() {
    // Lets one connection carry up to 1000 requests, and drops it after one second without a new
    // one.
    service_->Http().set_keep_alive_max_count(1000);
    service_->Http().set_keep_alive_timeout(1);
}

void NimboFake::ClearFaults() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
}

// A copy, keyed by the identifiers in upper case, with deleted records included.
std::map<std::string, NimboFake::Record> NimboFake::Records(const std::string& userId, const std::string& stem) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto a = store_.find(userId);
    if (a == store_.end()) return {};
    const auto s = a->second.find(stem);
    return s == a->second.end() ? std::map<std::string, Record>{} : s->second;
}

// Replaces the stem's built-in hook, so its renamed keys and rewritten dates are gone unless the
// new hook does that work. The hook is called without mutex_ held and may use DateText.
void NimboFake::SetListingHook(const std::string& stem, ListingHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hooks_[stem] = std::move(hook);
    // A test's hook may list a record differently each time: its listings are written anew.
    ownHooks_.insert(stem);
    listedTexts_.clear();
    ++changes_;
}

void NimboFake::SetLabKey(int lab, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    labKeys_[lab] = key;
}

void NimboFake::SetLabReport(const std::string& id, const std::string& pdf) {
    std::lock_guard<std::mutex> lock(mutex_);
    labReports_[id] = pdf;
}

// Sets status and body for one identifier at one laboratory. An identifier without an entry gets
// 404, and the entry is served only with the right key.
void NimboFake::SetLabReply(int lab, const std::string& id, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    lab_[lab][id] = {status, body};
}

// Builds the entry before taking the lock, so a server thread holds mutex_ just for the append.
void NimboFake::record(const std::string& server, const httplib::Request& req) {
    Request r;
    r.server = server;
    r.method = req.method;
    r.target = req.target;
    r.authorization = Header(req, "Authorization");
    r.contentType = Header(req, "Content-Type");
    r.userAgent = Header(req, "User-Agent");
    r.accept = Header(req, "Accept");
    r.body = req.body;
    // A multipart body is taken apart by the server: its parts, one line each.
    for (const auto& [name, part] : req.files)
        r.body += "part " + name + " " + part.content_type + " " + part.filename + " " + std::to_string(part.content.size()) + " bytes\n";
    std::lock_guard<std::mutex> lock(mutex_);
    journal_.push_back(std::move(r));
}

// Checks Basic credentials against the accounts and gives the matching user identifier. With
// passwordNeeded false, the user name alone is enough. userId may be null and is left as it was on
// failure.
bool NimboFake::authorised(const httplib::Request& req, std::string* userId, bool passwordNeeded) const {
    const std::string auth = Header(req, "Authorization");
    if (auth.rfind("Basic ", 0) != 0) return false;
    const QByteArray plain = QByteArray::fromBase64(QByteArray::fromStdString(auth.substr(6)));
    // Splits at the first colon, since a password may contain colons but a user name may not.
    const qsizetype colon = plain.indexOf(':');
    if (colon < 0) return false;
    const std::string user = plain.left(colon).toStdString(), password = plain.mid(colon + 1).toStdString();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Account& a : accounts_)
        if (a.user == user && (!passwordNeeded || a.password == password)) {
            if (userId) *userId = a.userId;
            return true;
        }
    return false;
}

// Takes the oldest fault of the route, whatever its kind, so a caller that cannot apply it still
// uses it up.
bool NimboFake::takeFault(const std::string& route, Fault* fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(route);
    if (it == faults_.end() || it->second.empty()) return false;
    *fault = it->second.front();
    it->second.pop_front();
    return true;
}

// Takes the next fault only if it is the given kind. Another kind stays queued for the later
// takeFault of the same request.
bool NimboFake::takeFaultIf(const std::string& route, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = faults_.find(route);
    if (it == faults_.end() || it->second.empty() || it->second.front() != fault) return false;
    it->second.pop_front();
    return true;
}

// True means the reply is finished and the caller must add nothing; false means the caller goes on
// with its normal answer.
bool NimboFake::replaced(Fault fault, httplib::Response& res) {
    switch (fault) {
    case Fault::NotJson:
        // Leaves the status alone, so the page arrives as a success and the client can notice it
        // only by its content.
        res.set_content("<html>Service temporarily unavailable</html>", "text/html");
        return true;
    case Fault::Http500:
    case Fault::Http500NotTaken:
    case Fault::Http404:
    case Fault::Http403:
        res.status = fault == Fault::Http500 || fault == Fault::Http500NotTaken ? 500 : fault == Fault::Http404 ? 404 : 403;
        res.set_content("{\"response\":\"ERROR\"}", kJsonReply);
        return true;
    case Fault::CloseConnection:
        // The headers promise a body that never comes: the connection closes mid-reply.
        res.set_content_provider(
            4096, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
        return true;
    case Fault::RedirectToOther:
        // Points at the "/landing" page of the other server, whose journal shows whether the
        // client followed.
        res.status = 302;
        res.set_header("Location", other_->BaseUrl().toStdString() + "landing");
        return true;
    case Fault::Delay: {
        int ms = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Read under the lock but slept outside it, so other requests are not held up. The
            // delay is kept between 0 and 20 seconds.
            ms = std::clamp(switches_.faultDelayMs, 0, 20000);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // The normal answer still follows, just later.
        return false;
    }
    default:
        // Faults that alter single members of a reply are left to the caller.
        return false;
    }
}

void NimboFake::routeService() {
    httplib::Server& http = service_->Http();
    const std::string root = "/api/";

    // Every reply of the service, with the faults of its route applied.
    const auto answer = [this](const std::string& route, httplib::Response& res, ordered_json j) {
        Fault f{};
        if (takeFault(route, &f)) {
            if (replaced(f, res)) return;
            // These change the finished JSON, after the handler has done its work, so the store
            // already holds the change when the reply looks wrong.
            switch (f) {
            case Fault::WrongEntityId: j["entityID"] = "NOT-THE-ONE-SENT"; break;
            case Fault::DateNull: j["date"] = "null"; break;
            case Fault::NoDate: j.erase("date"); break;
            // Month 13 makes this fail a range check like the one in parseDate.
            case Fault::DateUnreadable: j["date"] = "2024-13-45 99:00:00"; break;
            case Fault::EmptyResponse:
                // The login's answer lies in "return".
                if (j.contains("return")) j["return"]["response"] = "";
                else j["response"] = "";
                break;
            case Fault::LowerCaseOk: j["response"] = "ok"; break;
            // The normal text of a refused update ends in a blank; here it is missing.
            case Fault::InfoNewerNoBlank: j["info"] = "neweravailable"; break;
            default: break;
            }
        }
        res.set_content(j.dump(), kJsonReply);
    };
    // Leaves the fault queue alone, so a fault waits for the next request with a valid account.
    const auto refuseAuth = [](httplib::Response& res) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"fake\"");
        res.set_content("{\"response\":\"ERROR\",\"info\":\"unauthorized\"}", kJsonReply);
    };

    // ---- Accounts ----
    http.Post(root + "users/login.json", [this, answer](const httplib::Request& req, httplib::Response& res) {
        std::string userId;
        const ordered_json body = ordered_json::parse(req.body, nullptr, false);
        // The credentials are checked from the header; the body needs a "password" that is a
        // non-empty string. A failed login is told in the JSON and not by the status.
        const bool ok = authorised(req, &userId) && JsonString(body, "password").size() > 0;
        ordered_json inner = {{"response", ok ? "OK" : "ERROR"}, {"id", ok ? userId : ""}, {"errortext", {{"login", ok ? "" : "Wrong user name or password"}}}};
        answer("users/login.json", res, {{"return", inner}});
    });
    http.Post(R"(/api/users/add/([^/]+)\.json)", [this, answer](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        Registration mode;
        bool taken = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mode = switches_.registration;
            for (const Account& a : accounts_) taken = taken || a.user == name;
        }
        // The other modes answer as they are set, whether or not the name exists.
        if (mode == Registration::Accept && taken) mode = Registration::NameTaken;
        ordered_json j;
        switch (mode) {
        case Registration::Accept: {
            // The new account's password comes from the Authorization header. The min keeps substr
            // within a missing or short header, where a start past the end would throw.
            const QByteArray plain = QByteArray::fromBase64(QByteArray::fromStdString(Header(req, "Authorization").substr(std::min<size_t>(6, Header(req, "Authorization").size()))));
            const qsizetype colon = plain.indexOf(':');
            // Outside the locked block above, because AddAccount locks too. The name "anna" gets
            // the user identifier "U-ANNA".
            AddAccount(name, colon < 0 ? std::string() : plain.mid(colon + 1).toStdString(), "U-" + Upper(name));
            j = {{"response", "OK"}, {"username", name}};
            break;
        }
        case Registration::NameTaken: j = {{"response", "ERROR"}, {"errortext", {{"username", "This user name is already taken"}}}}; break;
        case Registration::BadPassword: j = {{"response", "ERROR"}, {"errortext", {{"password", "The password is too short"}}}}; break;
        case Registration::Both:
            j = {{"response", "ERROR"}, {"errortext", {{"username", "This user name is already taken"}, {"password", "The password is too short"}}}};
            break;
        case Registration::NeitherText: j = {{"response", "ERROR"}}; break;
        }
        answer("users/add.json", res, j);
    });
    http.Get(R"(/api/users/forgot/([^/]+)\.json)", [this, answer](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.matches[1];
        bool known = false, nested = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            nested = switches_.resetReplyNested;
            for (const Account& a : accounts_) known = known || a.user == id;
        }
        const ordered_json inner = known ? ordered_json{{"response", "OK"}, {"message", "A mail with instructions was sent"}}
                                         : ordered_json{{"response", "ERROR"}, {"message", "Unknown user"}};
        // Nested, the outcome sits one level down, as {"response":{"response":"OK",...}};
        // otherwise the inner object is the whole reply.
        answer("users/forgot.json", res, nested ? ordered_json{{"response", inner}} : inner);
    });

    // ---- The six stems ----
    for (const FakeStem& st : kStems) {
        // Held as strings so that the handlers, which live longer than this loop, capture their
        // own copies.
        const std::string stem = st.stem;
        const std::string word = st.word, key = st.key, deleteKey = st.deleteKey, lastKey = st.lastChangedKey;

        // Lists what changed since "date" in three steps: gather under one lock, write missing
        // texts without it, then send them whole or in pieces. It does not go through answer, so
        // only the replacing faults and the two listing faults have an effect here.
        http.Get(root + stem + "changed.json", [=, this](const httplib::Request& req, httplib::Response& res) {
            std::string userId;
            if (!authorised(req, &userId)) return refuseAuth(res);
            bool ok = false;
            const int64_t since = parseDate(req.get_param_value("date"), &ok);
            // Read before the records are gathered, so that with a clock that runs forward the
            // date sent is no later than the state listed.
            const int64_t now = NowSeconds();
            Switches sw;
            ListingHook hook;
            // The records listed, each with its listed text when one is kept from an earlier
            // listing (else with the record, to write it).
            struct Listed {
                std::string id;
                int64_t lastChanged = 0;
                // Shared, so the text lives on here when another thread clears the kept texts
                // during this listing.
                std::shared_ptr<const std::string> text;
                Record record;
            };
            std::vector<Listed> records;
            uint64_t changes = 0;
            bool keepTexts = true;
            {
                // Switches, change counter, hook and records are taken under one lock and so
                // belong to the same moment.
                std::lock_guard<std::mutex> lock(mutex_);
                sw = switches_;
                changes = changes_;
                keepTexts = ownHooks_.count(stem) == 0;
                if (auto h = hooks_.find(stem); h != hooks_.end()) hook = h->second;
                auto& kept = listedTexts_[userId][stem];
                const auto list = [&](const std::string& id, const Record& r) {
                    Listed l{id, r.lastChanged, nullptr, {}};
                    // Copies the record only when no text is kept, which spares unchanged records
                    // both the copy and the writing.
                    if (auto t = kept.find(id); keepTexts && t != kept.end()) l.text = t->second;
                    else l.record = r;
                    records.push_back(std::move(l));
                };
                if (auto a = store_.find(userId); a != store_.end())
                    if (auto s = a->second.find(stem); s != a->second.end()) {
                        // A missing or unreadable date lists the whole stem, deleted records
                        // included.
                        if (!ok) {
                            for (const auto& [id, r] : s->second) list(id, r);
                        } else {
                            // What changed since, from the index by change stamp, in the order
                            // of the identifiers.
                            const auto& byChange = byChange_[userId][stem];
                            std::vector<std::string> ids;
                            // The empty identifier sorts before the others of the same stamp. For
                            // since 100 the inclusive start is (100, empty) and takes in stamp
                            // 100, while the exclusive start (101, empty) leaves it out.
                            for (auto c = byChange.lower_bound({sw.changedSinceInclusive ? since : since + 1, std::string()}); c != byChange.end(); ++c)
                                ids.push_back(c->second);
                            // The index yields stamp order; sorting gives the order the full
                            // listing has from the map.
                            std::sort(ids.begin(), ids.end());
                            for (const std::string& id : ids) list(id, s->second.at(id));
                        }
                    }
            }
            // Records with the same stamp keep their identifier order, because the sort is stable.
            if (sw.listInChangeOrder)
                std::stable_sort(records.begin(), records.end(), [](const Listed& x, const Listed& y) { return x.lastChanged < y.lastChanged; });
            Fault f{};
            const bool faulted = takeFault(stem + "changed.json", &f);
            if (faulted && replaced(f, res)) return;
            const bool strayBrace = faulted && f == Fault::ListingStrayBrace, openString = faulted && f == Fault::ListingOpenString;
            // Changes only the word in the header object; the key around the records stays.
            const auto own = sw.headerWords.find(stem);
            const std::string header = own == sw.headerWords.end() ? word : own->second;
            std::vector<const Listed*> written;
            for (Listed& l : records) {
                if (l.text) continue;
                const Record& r = l.record;
                ordered_json listed = r.members;
                // Set after the written members are copied, so the service's own stamp wins over
                // one the client sent under the same name.
                listed[lastKey] = DateText(r.lastChanged);
                listed["created"] = DateText(r.created);
                listed["deleted"] = r.deleted ? "1" : "0";
                if (sw.listingNullMember) listed["nothing"] = nullptr;
                // Braces, quotes and the record key inside a string value: a reader that counts
                // braces without following strings loses its place here.
                if (sw.listingTrickyString) listed["trap"] = "}{\"" + key + "\":{ \\\" {{";
                // The account's user identifier, as the service adds it to every record it lists.
                if (!listed.contains("UserID")) listed["UserID"] = userId;
                // Runs last, so it sees the members added above. It must stay outside the lock, as
                // the built-in date hooks lock mutex_ themselves.
                if (hook) hook(listed, sw.echoWrittenKeys);
                l.text = std::make_shared<const std::string>(listed.dump());
                // The pointers stay good because the list is not resized from here on, and it is
                // moved only after they have been used.
                written.push_back(&l);
            }
            // What was written is kept for the next listing, unless something changed meanwhile.
            if (!written.empty() && keepTexts) {
                std::lock_guard<std::mutex> lock(mutex_);
                // An equal counter proves that no record, switch or hook has changed since the
                // gathering. Otherwise an old text could be put back after Put had removed it.
                if (changes == changes_) {
                    auto& kept = listedTexts_[userId][stem];
                    for (const Listed* l : written) kept[l->id] = l->text;
                }
            }
            const std::string open = sw.listingBlanksInKey ? "{ \"" + key + "\" :" : "{\"" + key + "\":";
            // A listing is a run of separate objects without commas, first this header and then
            // one object for each record, so the body as a whole is not one JSON value.
            std::string out = sw.listingTextBefore + ordered_json{{"response", header}, {"date", DateText(now)}}.dump();
            if (sw.streamListings) {
                // Owns all it sends, since the provider is still called after this handler has
                // returned.
                struct Stream {
                    std::vector<Listed> records;
                    std::string head, open, after, spoil;
                    size_t spoilAfter = 0, next = 0;
                    bool headSent = false, afterSent = false;
                };
                auto st = std::make_shared<Stream>(
                    Stream{std::move(records), std::move(out), open, sw.listingTextAfter, sw.listingSpoil, sw.listingSpoilAfter});
                res.set_chunked_content_provider(kJsonReply, [st](size_t, httplib::DataSink& sink) {
                    if (!st->headSent) {
                        st->headSent = true;
                        return sink.write(st->head.data(), st->head.size());
                    }
                    std::string piece;
                    // Sends up to 64 records in a chunk, so a long listing reaches the client in
                    // several parts. The spoil text goes before the record with index spoilAfter,
                    // and is not sent if there are too few records.
                    for (int k = 0; k < 64 && st->next < st->records.size(); ++k, ++st->next) {
                        if (st->next == st->spoilAfter) piece += st->spoil;
                        piece += st->open;
                        piece += *st->records[st->next].text;
                        piece += '}';
                    }
                    if (!piece.empty()) return sink.write(piece.data(), piece.size());
                    // Sent once, in a call of its own after the last record; the call after that
                    // ends the stream.
                    if (!st->afterSent && !st->after.empty()) {
                        st->afterSent = true;
                        return sink.write(st->after.data(), st->after.size());
                    }
                    sink.done();
                    return true;
                });
                return;
            }
            size_t size = out.size() + sw.listingTextAfter.size();
            // The 1 is for the closing brace of the wrapping object. Reserving the sum avoids
            // growing the text again and again.
            for (const Listed& l : records) size += open.size() + l.text->size() + 1;
            out.reserve(size + sw.listingSpoil.size());
            size_t n = 0;
            for (size_t k = 0; k < records.size(); ++k) {
                const Listed& l = records[k];
                if (k == sw.listingSpoilAfter) out += sw.listingSpoil;
                out += open;
                out += *l.text;
                out += '}';
                // Both faults strike right after the first record, so the records behind it show
                // how the reader recovers.
                if (++n == 1 && strayBrace) out += '}';
                if (n == 1 && openString) out += open + "{\"note\":\"never closed ";
            }
            // With no records, the damage follows the header directly.
            if (records.empty() && (strayBrace || openString)) out += strayBrace ? std::string("}") : open + "{\"note\":\"never closed ";
            out += sw.listingTextAfter;
            res.set_content(std::move(out), kJsonReply);
        });

        http.Post(root + stem + "update.json", [=, this](const httplib::Request& req, httplib::Response& res) {
            std::string userId;
            if (!authorised(req, &userId)) return refuseAuth(res);
            // Taken before anything is stored, so the record stays as it was. A plain Http500 is
            // applied by answer after Put: the client sees an error although the change was taken.
            if (takeFaultIf(stem + "update.json", Fault::Http500NotTaken)) {
                replaced(Fault::Http500NotTaken, res);
                return;
            }
            const ordered_json body = ordered_json::parse(req.body, nullptr, false);
            const std::string id = JsonString(body, "id");
            const int64_t now = NowSeconds();
            if (!body.is_object() || id.empty()) {
                answer(stem + "update.json", res, {{"response", "ERROR"}, {"entityID", id}, {"info", "no record"}, {"date", DateText(now)}});
                return;
            }
            Record stored;
            const bool exists = Find(userId, stem, id, &stored);
            bool updateOk = false;
            // The client's own stamp. Without a readable one the update is not refused as older.
            const int64_t update = parseDate(JsonString(body, "update"), &updateOk);
            bool refuse = false, revive = true;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                refuse = switches_.refuseOlderUpdate;
                revive = switches_.updateRevivesDeleted;
            }
            // Strictly older: with a stored stamp of 200, an update of 150 is refused and one of
            // 200 is taken. The refusal still says "OK" and is told by its info text and the
            // stored date.
            if (exists && refuse && updateOk && update < stored.lastChanged) {
                answer(stem + "update.json", res,
                       {{"response", "OK"}, {"entityID", Upper(id)}, {"info", "neweravailable "}, {"date", DateText(stored.lastChanged)}});
                return;
            }
            Record r;
            // The body replaces the stored members as a whole; a member the client leaves out is
            // gone.
            r.members = body;
            // The service's time, not the client's "update", so later listings go by one clock.
            r.lastChanged = now;
            r.created = exists ? stored.created : now;
            r.deleted = JsonString(body, "deleted") == "1";
            // With the switch off, a deleted record takes the new members but stays deleted, in
            // the flag and in the member alike.
            if (exists && stored.deleted && !revive) {
                r.deleted = true;
                r.members["deleted"] = "1";
            }
            Put(userId, stem, id, r);
            answer(stem + "update.json", res, {{"response", "OK"}, {"entityID", Upper(id)}, {"info", ""}, {"date", DateText(now)}});
        });

        http.Post(root + stem + "delete.json", [=, this](const httplib::Request& req, httplib::Response& res) {
            std::string userId;
            if (!authorised(req, &userId)) return refuseAuth(res);
            const ordered_json body = ordered_json::parse(req.body, nullptr, false);
            const std::string id = JsonString(body, deleteKey.c_str());
            const int64_t now = NowSeconds();
            // Deleting a picture entry removes its file ("<id>.jpg", "<thumb>_thumb.jpg") too.
            if (stem == "pictures/" && !id.empty()) {
                std::lock_guard<std::mutex> lock(mutex_);
                // Done whether or not the record exists. The identifier must be the file's name
                // with its ending, since SetPicture stored it under that.
                if (auto a = pictures_.find(userId); a != pictures_.end()) a->second.erase(Upper(id));
            }
            Record stored;
            const bool live = !id.empty() && Find(userId, stem, id, &stored) && !stored.deleted;
            bool unknownOk = true;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                unknownOk = switches_.deleteUnknownOk;
            }
            // Unknown and already deleted records are treated alike, and nothing is stored, so an
            // old deletion keeps its stamp and is not listed as new.
            if (!live) {
                if (unknownOk) answer(stem + "delete.json", res, {{"response", "OK"}, {"entityID", Upper(id)}, {"date", DateText(now)}});
                else answer(stem + "delete.json", res, {{"response", "ERROR"}, {"entityID", Upper(id)}, {"info", "not found"}});
                return;
            }
            // The record stays in the store as deleted with a new stamp, so the next listing of
            // changes tells other clients about it.
            stored.deleted = true;
            stored.lastChanged = now;
            stored.members["deleted"] = "1";
            Put(userId, stem, id, stored);
            answer(stem + "delete.json", res, {{"response", "OK"}, {"entityID", Upper(id)}, {"date", DateText(now)}});
        });
    }

    // ---- Picture files ----
    http.Post(root + "pictures/uplpic.json", [this, answer, refuseAuth](const httplib::Request& req, httplib::Response& res) {
        std::string userId;
        if (!authorised(req, &userId)) return refuseAuth(res);
        const std::string name = req.get_param_value("PictureID");
        const int64_t now = NowSeconds();
        // Needs both the name and a part called "picture"; otherwise nothing is stored.
        if (name.empty() || !req.has_file("picture")) {
            answer("pictures/uplpic.json", res, {{"response", "ERROR"}, {"entityID", name}, {"info", "no picture part"}});
            return;
        }
        const httplib::MultipartFormData part = req.get_file_value("picture");
        SetPicture(userId, name, QByteArray::fromStdString(part.content));
        answer("pictures/uplpic.json", res,
               {{"response", "OK"}, {"entityID", name}, {"entityType", "picturedata"}, {"type", "u"}, {"date", DateText(now)}});
    });
    http.Get(R"(/api/uploads/([^/]+))", [this, refuseAuth](const httplib::Request& req, httplib::Response& res) {
        std::string userId;
        if (!authorised(req, &userId)) return refuseAuth(res);
        Fault f{};
        // A fault that does not replace the reply, such as Delay, is used up here and the file
        // still goes out.
        if (takeFault("uploads/", &f) && replaced(f, res)) return;
        const QByteArray bytes = Picture(userId, req.matches[1]);
        if (bytes.isEmpty()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(bytes.toStdString(), "image/jpeg");
    });
}

void NimboFake::routeOthers() {
    maker_->Http().Get("/KorviWin/ServerCheck.txt", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (switches_.serverCheckPresent) res.set_content("OK", "text/plain");
        else res.status = 404;
    });
    maker_->Http().Get("/KorviWin/WU_Korvi.inf", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (switches_.updateFilePresent) res.set_content(switches_.updateFileText, "text/plain");
        else res.status = 404;
    });
    other_->Http().Get("/landing", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"response\":\"elsewhere\"}", kJsonReply);
    });
    // Builds the handler for one laboratory. The parameter names are captured as pointers, which
    // is fine for the string literals passed below.
    const auto lab = [this](int n, const char* idParam, const char* keyParam) {
        return [this, n, idParam, keyParam](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.get_param_value(idParam);
            std::lock_guard<std::mutex> lock(mutex_);
            const auto& replies = lab_[n];
            const auto it = replies.find(id);
            // Checked before the key, so a wrong key gives 403 only for an identifier that is
            // known.
            if (it == replies.end()) {
                res.status = 404;
                res.set_content("{\"message\":\"unknown\"}", kJsonReply);
                return;
            }
            if (req.get_param_value(keyParam) != labKeys_[n]) {
                res.status = 403;
                res.set_content("{\"message\":\"forbidden\"}", kJsonReply);
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, kJsonReply);
        };
    };
    lab1_->Http().Get("/api/v1/orlocalculator/get_analysis", lab(1, "id", "key"));
    lab2_->Http().Get("/api/get_analysis", lab(2, "id", "key"));
    // The third laboratory takes the identifier as "barcode" and its key as "doing_wp_cron".
    lab3_->Http().Get("/wp-json/vtrs/v1/get_result/", lab(3, "barcode", "doing_wp_cron"));
    lab2_->Http().Get("/api/pdf", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = labReports_.find(req.get_param_value("id"));
        if (it == labReports_.end()) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // The reports share the key of the second laboratory, so SetLabKey(2, ...) changes both
        // routes.
        if (req.get_param_value("key") != labKeys_[2]) {
            res.status = 403;
            res.set_content("forbidden", "text/plain");
            return;
        }
        res.set_content(it->second, "application/pdf");
    });
}
