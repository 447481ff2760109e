#pragma once
// A loopback fake of the sync service and of the other peers the program talks to, on
// 127.0.0.1 only: the service root (HTTPS), the maker's site (HTTPS), laboratories 1 and 2
// (HTTPS) and 3 (plain HTTP), a second HTTPS origin as a redirect target, and a TCP listener in
// place of the probe host's port 80. It keeps what it receives and lists it back, journals
// every request, and has a switch for every point the service's behaviour is left open.
#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/TestServer.h"

class NimboFake {
public:
    struct Account {
        std::string user, password, userId;
    };
    struct Record {
        nlohmann::ordered_json members = nlohmann::ordered_json::object();
        int64_t lastChanged = 0, created = 0; // the fake's clock, whole seconds
        bool deleted = false;
    };
    struct Request {
        std::string server;        // "service", "maker", "lab1", "lab2", "lab3", "other"
        std::string method, target; // target: path and query as sent
        std::string authorization, contentType, userAgent, accept;
        std::string body;
    };
    enum class Fault {
        WrongEntityId, DateNull, NoDate, EmptyResponse, // a JSON reply with that flaw
        DateUnreadable,                                 // "date":"2024-13-45 99:00:00"
        LowerCaseOk,                                    // "response":"ok"
        InfoNewerNoBlank,                               // "info":"neweravailable" (no trailing blank)
        NotJson, Http500, Http404, Http403,             // another reply (the request carried out)
        Http500NotTaken,                                // HTTP 500 to an update, which is not carried out
        CloseConnection,                                // the connection closed mid-reply
        Delay,                                          // the reply after FaultDelayMs
        RedirectToOther,                                // 302 to the other origin's /landing
        // One listing (changed.json, built whole) spoiled after its first record, the rest as
        // usual: a stray "}" of no object, or an object whose string never closes (so the rest is
        // inside it).
        ListingStrayBrace, ListingOpenString,
    };
    enum class Registration { Accept, NameTaken, BadPassword, Both, NeitherText };

    // What only one entity does: its listing's members (key spellings, picture suffixes) from
    // what was stored; echo is the EchoWrittenKeys switch.
    using ListingHook = std::function<void(nlohmann::ordered_json& listed, bool echo)>;

    NimboFake();
    ~NimboFake();
    NimboFake(const NimboFake&) = delete;
    NimboFake& operator=(const NimboFake&) = delete;

    // Starts every server; false with Error() on failure.
    bool Start();
    void Stop();
    QString Error() const { return error_; }

    // Addresses: the service root ends in "/", the others do not.
    QString ServiceRoot() const;
    QString MakerRoot() const;  // ends in "/"
    QString LabRoot(int lab) const;
    QString OtherOrigin() const; // ends in "/"
    int ProbePort() const { return probePort_; }
    int ProbeConnections() const { return probeConnections_.load(); }

    // ---- State (every call locks) ----
    void AddAccount(const std::string& user, const std::string& password, const std::string& userId);
    // The record stored under stem ("tanks/") and identifier for the account, if any.
    bool Find(const std::string& userId, const std::string& stem, const std::string& id, Record* out) const;
    void Put(const std::string& userId, const std::string& stem, const std::string& id, const Record& r);
    // Forgets every record and picture file of every account.
    void ClearStore();
    QByteArray Picture(const std::string& userId, const std::string& name) const;
    void SetPicture(const std::string& userId, const std::string& name, const QByteArray& bytes);
    std::vector<Request> Journal() const;
    void ClearJournal();
    // The journal entries of one server.
    std::vector<Request> JournalOf(const std::string& server) const;

    // ---- Switches, each with its default ----
    struct Switches {
        bool changedSinceInclusive = true;   // lastChanged >= date (else >)
        int zoneOffsetSeconds = 0;           // the zone of the date texts (UTC)
        bool deleteUnknownOk = true;         // deleting an unknown or deleted identifier: OK (else a refusal)
        bool refuseOlderUpdate = true;       // an update older than the stored copy: "neweravailable "
        // An update of a deleted record brings it back (else the service takes the update, stamps
        // it, and keeps the record deleted).
        bool updateRevivesDeleted = true;
        bool echoWrittenKeys = false;        // listings echo the written keys (else the reader's spellings)
        bool resetReplyNested = true;        // {"response":{"response":..,"message":..}} (else flat)
        Registration registration = Registration::Accept;
        bool serverCheckPresent = true;
        std::string updateFileText = "[Update]\r\nnewversion=1.0.0.0\r\n";
        bool updateFilePresent = true;       // the update control file (else 404)
        // Listings: text before and after the objects, blanks in the record keys, a JSON null
        // member and a string with braces and quotes in every record.
        std::string listingTextBefore, listingTextAfter;
        bool listingBlanksInKey = false, listingNullMember = false, listingTrickyString = false;
        // A listing spoiled: listingSpoil written as it stands before the record listingSpoilAfter
        // (from 0) of a listing that holds it (a stray "}", an object whose string never closes).
        std::string listingSpoil;
        size_t listingSpoilAfter = 0;
        int faultDelayMs = 0;                // bounded to 20 s
        // Listings in the order the records last changed, as the service gives them (else in the
        // order of their identifiers).
        bool listInChangeOrder = false;
        // Listings sent in chunks as they are written, as a service that streams them (else each
        // built whole before it is sent).
        bool streamListings = false;
        // A listing's header word ("response") per stem; the stem's own word when absent.
        std::map<std::string, std::string> headerWords;
    };
    void Set(const std::function<void(Switches&)>& change);
    // The clock: seconds since 1970 (UTC); the system's by default.
    void SetClock(std::function<int64_t()> clock);
    int64_t NowSeconds() const;
    // The fake's date text of a clock value, in the zone of the switch.
    std::string DateText(int64_t seconds) const;

    // The next count requests of route (the path below the root, "measurements/update.json")
    // get the fault.
    void AddFault(const std::string& route, Fault fault, int count = 1);
    // The service keeps a connection open for the next request (for at most a second idle), as a
    // web server does: a test of many requests spends its time on them, not on handshakes. Off by
    // default, so that stopping never waits for an idle connection.
    void KeepServiceConnections();
    // Forgets every fault not yet given.
    void ClearFaults();
    // The records stored under stem for the account, by identifier.
    std::map<std::string, Record> Records(const std::string& userId, const std::string& stem) const;
    void SetListingHook(const std::string& stem, ListingHook hook);
    // A laboratory's reply for an identifier (lab 1 and 2: "id", lab 3: "barcode"); unknown
    // identifiers get 404.
    void SetLabReply(int lab, const std::string& id, int status, const std::string& body);
    // The access key (labs 1 and 2: "key") or time value (lab 3: "doing_wp_cron") a laboratory
    // expects, the built-in values by default: a known identifier asked with another gets 403.
    void SetLabKey(int lab, const std::string& key);
    // Laboratory 2's PDF report of an identifier ("/api/pdf?id=&key=&lang="); unknown identifiers
    // get 404, a wrong key 403.
    void SetLabReport(const std::string& id, const std::string& pdf);

private:
    void routeService();
    void routeOthers();
    bool authorised(const httplib::Request& req, std::string* userId, bool passwordNeeded = true) const;
    bool takeFault(const std::string& route, Fault* fault);
    // The next fault of route when it is that one (it is then taken).
    bool takeFaultIf(const std::string& route, Fault fault);
    // Applies the faults that replace the reply; true when the reply is done.
    bool replaced(Fault fault, httplib::Response& res);
    void record(const std::string& server, const httplib::Request& req);
    int64_t parseDate(const std::string& text, bool* ok) const;

    std::unique_ptr<TestServer> service_, maker_, lab1_, lab2_, other_, lab3_;
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    // userId -> stem -> id -> record
    std::map<std::string, std::map<std::string, std::map<std::string, Record>>> store_;
    // The same records by change stamp (userId -> stem -> {lastChanged, id}), as a service keeps
    // an index for its lists of changes: a listing of what changed lately reads only that.
    std::map<std::string, std::map<std::string, std::set<std::pair<int64_t, std::string>>>> byChange_;
    std::map<std::string, std::map<std::string, QByteArray>> pictures_;
    std::vector<Request> journal_;
    Switches switches_;
    std::function<int64_t()> clock_;
    std::map<std::string, std::deque<Fault>> faults_;
    std::map<std::string, ListingHook> hooks_;
    std::set<std::string> ownHooks_; // stems whose hook a test set
    // Each record's listed text (its object without the record key) as the last listing wrote
    // it, by user, stem and identifier: a listing of ten thousand records writes only what
    // changed since. Forgotten with every change of the record, the switches or the hooks.
    std::map<std::string, std::map<std::string, std::map<std::string, std::shared_ptr<const std::string>>>> listedTexts_;
    uint64_t changes_ = 0;
    std::map<int, std::map<std::string, std::pair<int, std::string>>> lab_;
    std::map<int, std::string> labKeys_;
    std::map<std::string, std::string> labReports_;
    QString error_;
    // The probe listener.
    int probeSocket_ = -1, probePort_ = -1;
    std::thread probeThread_;
    std::atomic<int> probeConnections_{0};
    std::atomic<bool> stopping_{false};
};
