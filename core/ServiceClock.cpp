#include "core/ServiceClock.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <ctime>
#include <map>
#include <mutex>

namespace {

constexpr double kMsPerDay = 86400000.0;

// An unsettled stamp, by its value.
struct TEntry {
    qint64 bootMs = 0, floorMs = 0, settledMs = 0;
    bool settled = false, earlierBoot = false, wholeSecond = false;
};

struct TClock {
    std::mutex mutex;
    qint64 wallOffsetMs = 0;
    QByteArray boot;
    bool bootKnown = false; // boot names the boot the offset below belongs to
    qint64 bootOffsetMs = 0;
    bool trusted = false, guessed = false;
    qint64 stepBackMs = 0;
    std::map<qint64, TEntry> unsettled;
    std::function<qint64()> bootSource;
    std::function<QByteArray()> bootIdSource;
};

TClock& Clock() {
    static TClock clock;
    return clock;
}

qint64 SystemBootMs() {
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0 && clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return 0;
    return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

QByteArray SystemBootId() {
    static const QByteArray id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        const QByteArray text = f.read(64).trimmed();
        // A boot's identity is a UUID; anything else tells nothing.
        for (const char c : text)
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '-')) return QByteArray();
        return text.size() >= 32 ? text : QByteArray();
    }();
    return id;
}

qint64 ToMs(TDateTime t) { return std::llround(t * kMsPerDay); }
TDateTime FromMs(qint64 ms) { return static_cast<double>(ms) / kMsPerDay; }

// The whole second a stamp counts as when a service stamp meets it (core/SyncedRecord.h): a stamp
// between two seconds counts as the later one.
long long CountedSecond(qint64 ms) { return ms >= 0 ? (ms + 999) / 1000 : -((-ms) / 1000); }

// The following run with the clock's mutex held.
qint64 BootMs(const TClock& c) { return c.bootSource ? c.bootSource() : SystemBootMs(); }
QByteArray BootId(const TClock& c) { return c.bootIdSource ? c.bootIdSource() : SystemBootId(); }
qint64 WallMs() { return ToMs(NowUtc()); }

// The difference in use belongs to this boot; a difference of another boot (or of a boot that
// cannot be told) is no longer shown to hold, and the stamps guessed in it can no longer be placed.
void CheckBoot(TClock& c) {
    const QByteArray now = BootId(c);
    if (c.bootKnown && !now.isEmpty() && c.boot == now) return;
    if (c.bootKnown && now.isEmpty() && c.boot.isEmpty()) return; // the same run of an unknown boot
    // What stays of the boot that ended is the difference against the wall clock as it was last
    // kept (wallOffsetMs): the guess of the new boot.
    for (auto& [stamp, e] : c.unsettled)
        if (!e.settled) e.earlierBoot = true;
    c.boot = now;
    c.bootKnown = true;
    c.trusted = c.guessed = false;
}

// The service's present minus the boot clock, guessed from the wall clock when no reply of this
// boot told it.
qint64 BootOffset(TClock& c) {
    CheckBoot(c);
    if (!c.trusted && !c.guessed) {
        c.bootOffsetMs = c.wallOffsetMs + WallMs() - BootMs(c);
        c.guessed = true;
    }
    return c.bootOffsetMs;
}

void Remember(TClock& c, qint64 stampMs, qint64 bootMs, qint64 floorMs, bool wholeSecond) {
    if (c.trusted) return;
    TEntry& e = c.unsettled[stampMs];
    e = TEntry{bootMs, std::max(e.floorMs, floorMs), 0, false, false, wholeSecond};
    while (c.unsettled.size() > kMaxUnsettledStamps) c.unsettled.erase(c.unsettled.begin());
}

qint64 Settled(const TClock& c, qint64 ms) {
    if (c.unsettled.empty()) return ms;
    const auto e = c.unsettled.find(ms);
    return e != c.unsettled.end() && e->second.settled ? e->second.settledMs : ms;
}

} // namespace

void SetBootClockSource(std::function<qint64()> msecsSinceBoot, std::function<QByteArray()> bootId) {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.bootSource = std::move(msecsSinceBoot);
    c.bootIdSource = std::move(bootId);
}

qint64 ServiceClockOffsetMs() {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    CheckBoot(c);
    // A guess is made of the kept difference: only a reply of this boot tells a new one.
    if (!c.trusted) return c.wallOffsetMs;
    return c.bootOffsetMs + BootMs(c) - WallMs();
}

void SetServiceClockOffsetMs(qint64 offsetMs) {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.wallOffsetMs = offsetMs;
    // Without the proof of its boot the difference is a guess, taken anew from the wall clock.
    if (!c.trusted) c.guessed = false;
}

bool ServiceClockTrusted() {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    CheckBoot(c);
    return c.trusted;
}

void LearnServiceTime(TDateTime serviceNowUtc) {
    if (serviceNowUtc <= NullDateTime) return;
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    CheckBoot(c);
    // The service writes its present cut to the second: half a second is the best guess of the rest.
    const qint64 service = ToMs(serviceNowUtc) + 500;
    const qint64 offset = service - BootMs(c);
    if (!c.trusted) {
        // The first reply of this boot places every stamp guessed before it.
        for (auto& [stamp, e] : c.unsettled) {
            if (e.settled) continue;
            qint64 v = e.earlierBoot ? std::min(stamp, service) : std::max(e.floorMs, e.bootMs + offset);
            if (e.wholeSecond) v = CountedSecond(v) * 1000;
            e.settledMs = v;
            e.settled = true;
        }
    }
    // A reply whose present lies well before what the difference expects: the service's clock
    // went back (a whole second of the date and the time a request takes are no step).
    constexpr qint64 kStepTolerance = 3000;
    if (c.trusted && offset < c.bootOffsetMs - kStepTolerance) c.stepBackMs = std::max(c.stepBackMs, c.bootOffsetMs - offset);
    c.bootOffsetMs = offset;
    c.trusted = true;
    c.guessed = false;
    c.wallOffsetMs = service - WallMs();
}

qint64 ServiceClockStepBackMs() {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.stepBackMs;
}

TDateTime ServiceNowUtc() {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    const qint64 offset = BootOffset(c);
    return FromMs(BootMs(c) + offset);
}

TDateTime EditStamp(TDateTime previous) {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    const qint64 offset = BootOffset(c);
    const qint64 boot = BootMs(c);
    const qint64 now = boot + offset;
    qint64 floor = 0;
    if (previous > NullDateTime) floor = (CountedSecond(Settled(c, ToMs(previous))) + 1) * 1000;
    const qint64 stamp = std::max(now, floor);
    Remember(c, stamp, boot, floor, false);
    return FromMs(stamp);
}

TDateTime DeletionStamp() {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    const qint64 offset = BootOffset(c);
    const qint64 boot = BootMs(c);
    const qint64 stamp = CountedSecond(boot + offset) * 1000;
    Remember(c, stamp, boot, 0, true);
    return FromMs(stamp);
}

TDateTime SettledStamp(TDateTime stamp) {
    if (stamp <= NullDateTime) return stamp;
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    const qint64 ms = ToMs(stamp);
    const qint64 settled = Settled(c, ms);
    return settled == ms ? stamp : FromMs(settled);
}

TServiceClockState ServiceClockState() {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    TServiceClockState s;
    // The difference against the wall clock as it stands now, should a later run need a guess;
    // only a difference learned from a reply tells anything new: a guess keeps what it was made of.
    const bool learnedNow = c.bootKnown && c.trusted && c.boot == BootId(c);
    s.wallOffsetMs = learnedNow ? c.bootOffsetMs + BootMs(c) - WallMs() : c.wallOffsetMs;
    s.boot = c.bootKnown ? c.boot : QByteArray();
    s.trusted = c.bootKnown && c.trusted;
    // A guess is kept only while stamps of this boot were given on it, so that later ones in the
    // same boot follow them; without such stamps the next run guesses anew from the wall clock.
    const bool guessInUse = std::any_of(c.unsettled.begin(), c.unsettled.end(),
                                        [](const auto& entry) { return !entry.second.settled && !entry.second.earlierBoot; });
    s.guessed = c.bootKnown && c.guessed && guessInUse;
    s.bootOffsetMs = s.trusted || s.guessed ? c.bootOffsetMs : 0;
    s.stepBackMs = c.stepBackMs;
    for (const auto& [stamp, e] : c.unsettled) s.unsettled.push_back({stamp, e.bootMs, e.floorMs, e.settledMs, e.settled, e.earlierBoot, e.wholeSecond});
    return s;
}

void SetServiceClockState(const TServiceClockState& s) {
    TClock& c = Clock();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.wallOffsetMs = s.wallOffsetMs;
    c.boot = s.boot;
    c.bootKnown = s.trusted || s.guessed || !s.boot.isEmpty();
    c.bootOffsetMs = s.bootOffsetMs;
    c.trusted = s.trusted;
    c.guessed = s.guessed;
    c.stepBackMs = std::max<qint64>(s.stepBackMs, 0);
    c.unsettled.clear();
    for (const TServiceClockState::TUnsettled& u : s.unsettled)
        c.unsettled[u.stampMs] = TEntry{u.bootMs, u.floorMs, u.settledMs, u.settled, u.earlierBoot, u.wholeSecond};
}

void ResetServiceClock() { SetServiceClockState(TServiceClockState{}); }

// "1;<boot>;<flags>;<boot offset>;<wall offset>;<step back>;<stamp>,<boot ms>,<floor>,<settled>,<flags> ..."
QString ServiceClockStateText() {
    const TServiceClockState s = ServiceClockState();
    QStringList parts;
    parts << QStringLiteral("1") << QString::fromLatin1(s.boot)
          << QString::fromLatin1(s.trusted ? "t" : s.guessed ? "g" : "-") << QString::number(s.bootOffsetMs)
          << QString::number(s.wallOffsetMs) << QString::number(s.stepBackMs);
    QStringList entries;
    for (const TServiceClockState::TUnsettled& u : s.unsettled) {
        QString flags;
        if (u.settled) flags += QLatin1Char('s');
        if (u.earlierBoot) flags += QLatin1Char('e');
        if (u.wholeSecond) flags += QLatin1Char('w');
        if (flags.isEmpty()) flags = QStringLiteral("-");
        entries << QStringLiteral("%1,%2,%3,%4,%5")
                       .arg(u.stampMs)
                       .arg(u.bootMs)
                       .arg(u.floorMs)
                       .arg(u.settledMs)
                       .arg(flags);
    }
    parts << entries.join(QLatin1Char(' '));
    return parts.join(QLatin1Char(';'));
}

bool ReadServiceClockStateText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 7 || parts[0] != QLatin1String("1")) return false;
    TServiceClockState s;
    s.boot = parts[1].toLatin1();
    for (const QChar ch : parts[1])
        if (!(ch.isDigit() || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F')) ||
              ch == QLatin1Char('-')))
            return false;
    const QString& flags = parts[2];
    if (flags != QLatin1String("t") && flags != QLatin1String("g") && flags != QLatin1String("-")) return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    s.bootOffsetMs = parts[3].toLongLong(&ok1);
    s.wallOffsetMs = parts[4].toLongLong(&ok2);
    s.stepBackMs = parts[5].toLongLong(&ok3);
    if (!ok1 || !ok2 || !ok3 || s.stepBackMs < 0) return false;
    s.trusted = flags == QLatin1String("t");
    s.guessed = flags == QLatin1String("g");
    for (const QString& entry : parts[6].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(','));
        if (f.size() != 5) return false;
        TServiceClockState::TUnsettled u;
        bool ok[4] = {};
        u.stampMs = f[0].toLongLong(&ok[0]);
        u.bootMs = f[1].toLongLong(&ok[1]);
        u.floorMs = f[2].toLongLong(&ok[2]);
        u.settledMs = f[3].toLongLong(&ok[3]);
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || u.floorMs < 0) return false;
        u.settled = f[4].contains(QLatin1Char('s'));
        u.earlierBoot = f[4].contains(QLatin1Char('e'));
        u.wholeSecond = f[4].contains(QLatin1Char('w'));
        s.unsettled.push_back(u);
        if (s.unsettled.size() > kMaxUnsettledStamps) s.unsettled.erase(s.unsettled.begin());
    }
    // A state of a boot that cannot be told is no proof of anything.
    if (s.boot.isEmpty()) s.trusted = s.guessed = false;
    SetServiceClockState(s);
    // A kept state of another boot loses its trust here (CheckBoot).
    {
        TClock& c = Clock();
        std::lock_guard<std::mutex> lock(c.mutex);
        CheckBoot(c);
    }
    return true;
}
