#pragma once
// A listing of the sync service read as it arrives: its bytes cut into the top-level objects
// written back to back, and each object's record read by nlohmann_json's SAX parser into a flat
// list of its members, without a JSON tree. What is held
// at any time is one object, whatever the size of the listing.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "core/DateTime.h"

// Cuts a listing into its top-level objects as its bytes arrive, in pieces of any size: text
// before the first "{" and blanks or text between and after the objects are dropped, braces
// inside strings (escapes honoured) do not count. Each object is handed to the receiver once it
// is complete (a view valid during the call). A listing is whole only when every brace after the
// first object belongs to an object and the last object is closed: a closing brace of no object
// ends the listing as broken at once, an object still open at its end (a string that never
// closes swallows the rest) makes Finish fail. Whoever reads a listing calls Finish once its
// last byte arrived; what was handed on before a failure is no whole list.
class TNimboListingSplitter {
public:
    // The largest object taken: a longer one ends the listing as one that cannot be read, wherever
    // the pieces of the listing end.
    static constexpr qsizetype kMaxObjectBytes = 8 * 1024 * 1024;

    // The receiver: false stops the listing (Feed then gives false).
    explicit TNimboListingSplitter(std::function<bool(QByteArrayView object)> receiver) : receiver_(std::move(receiver)) {}

    // Takes the next piece; false once the receiver stopped, an object passed the bound or the
    // listing broke.
    bool Feed(QByteArrayView piece);
    // The listing's end: true when it was whole (no failure, no object left open).
    bool Finish();
    bool Stopped() const { return stopped_; }
    bool Overlong() const { return overlong_; }
    // A brace of no object, or an object still open at the end.
    bool Broken() const { return broken_; }
    // The objects handed on so far.
    qsizetype Objects() const { return objects_; }

private:
    bool hand(QByteArrayView object);
    bool failed() const { return stopped_ || overlong_ || broken_; }

    std::function<bool(QByteArrayView)> receiver_;
    QByteArray open_;     // the beginning of an object that continues in the next piece
    int depth_ = 0;
    bool begun_ = false; // an object has been opened
    bool inString_ = false, escaped_ = false, stopped_ = false, overlong_ = false, broken_ = false;
    qsizetype objects_ = 0;
};

// Whether a listed object can name text (a tank's or a record's identifier): its bytes hold it,
// or hold an escape that could spell it. The others can be passed over unread.
inline bool ListedObjectMayName(QByteArrayView object, QByteArrayView text) {
    return object.contains(text) || object.contains(QByteArrayView("\\u"));
}

// The members of one object as the SAX parser hands them over: names and texts in UTF-8, numbers
// as read. A member that is itself an object or an array keeps its compact JSON text.
class TNimboMembers {
public:
    enum class Kind : uint8_t { String, Integer, Unsigned, Real, Bool, Null, Structured };
    struct Member {
        Kind kind = Kind::Null;
        uint32_t nameAt = 0, nameSize = 0, textAt = 0, textSize = 0; // into the members' text
        int64_t integer = 0;
        uint64_t unsignedInteger = 0;
        double real = 0;
        bool flag = false;
    };

    // The members of the record {"<key>":{...}}: the text begins with an opening brace, the key
    // in double quotes (any case) and a colon. False, with no members, when it does not, or when
    // it is not one JSON object whose member of that key is an object.
    bool ReadRecord(QByteArrayView objectText, QLatin1StringView key);
    // The members of a plain object (a listing's header, a reply). False, with no members, when
    // the text is not one JSON object.
    bool ReadObject(QByteArrayView objectText);

    // The text begins with an opening brace, the key in double quotes (any case) and a colon.
    static bool BeginsWithKey(QByteArrayView objectText, QLatin1StringView key);

    bool IsObject() const { return object_; }
    // The member of that name (the last one of the name), nullptr when there is none.
    const Member* Find(const char* name) const;
    // The same with the name compared without regard to case.
    const Member* FindAnyCase(const char* name) const;
    bool Has(const char* name) const { return Find(name) != nullptr; }

    // As TNimboObject reads them: a string as it stands, a number or boolean as JSON writes it,
    // JSON null as "null", an object or array as compact JSON; a missing member as "".
    QString Text(const char* name) const { return TextOf(Find(name)); }
    QString TextOf(const Member* m) const;
    // A member as a number: a JSON number, or a string with "." or "," as the decimal
    // separator; def when it does not read (JSON null included).
    double Number(const char* name, double def = 0) const;
    double NumberOf(const Member& m, double def = 0) const;
    TDateTime DateTime(const char* name) const;
    TDateTime Date(const char* name) const;
    bool Bool(const char* name) const;

private:
    friend class TNimboMembersSax;
    bool read(QByteArrayView text, QLatin1StringView key, bool record);
    std::string text_; // the names and string values, one after another
    std::vector<Member> members_;
    bool object_ = false;
};

// The objects of a listing read on a few worker threads while it arrives (reading is what a large
// listing costs, and each object reads on its own), the records handed to take on the calling
// thread in the listing's order. Batches of objects are copied out of the transfer; at most a few
// are read or waiting at any time, so what is held does not grow with the listing. read(object,
// record, members) -> bool must touch nothing shared.
template <class Rec>
class TListingReadAhead {
public:
    using Read = std::function<bool(QByteArrayView object, Rec& record, TNimboMembers& members)>;
    using Take = std::function<void(Rec& record)>;
    static constexpr int kObjectsPerBatch = 256;

    TListingReadAhead(Read read, Take take) : read_(std::move(read)), take_(std::move(take)) {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        workers_ = static_cast<int>(std::min(4u, cores));
    }
    ~TListingReadAhead() { Finish(); }

    void Add(QByteArrayView object) {
        batch_.starts.push_back(batch_.text.size());
        batch_.text.append(object.data(), object.size());
        if (static_cast<int>(batch_.starts.size()) >= kObjectsPerBatch) submit();
        // The batches read already are taken at once; a full queue waits for its oldest.
        while (!running_.empty() &&
               (static_cast<int>(running_.size()) > 2 * workers_ || running_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            takeFront();
    }
    // Reads and takes what is left.
    void Finish() {
        if (!batch_.starts.empty()) submit();
        while (!running_.empty()) takeFront();
    }

private:
    struct Batch {
        QByteArray text;
        std::vector<qsizetype> starts;
    };
    using Results = std::vector<std::pair<bool, Rec>>;

    void submit() {
        Batch b = std::move(batch_);
        batch_ = Batch();
        batch_.text.reserve(b.text.size());
        running_.push_back(std::async(std::launch::async, [read = read_, b = std::move(b)] {
            Results out(b.starts.size());
            TNimboMembers members;
            for (size_t i = 0; i < b.starts.size(); ++i) {
                const qsizetype end = i + 1 < b.starts.size() ? b.starts[i + 1] : b.text.size();
                out[i].first = read(QByteArrayView(b.text).sliced(b.starts[i], end - b.starts[i]), out[i].second, members);
            }
            return out;
        }));
    }
    void takeFront() {
        Results done = running_.front().get();
        running_.pop_front();
        for (auto& [ok, rec] : done)
            if (ok) take_(rec);
    }

    Read read_;
    Take take_;
    int workers_ = 1;
    Batch batch_;
    std::deque<std::future<Results>> running_;
};
