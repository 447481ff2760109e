#include "core/ServiceClock.h"

#include <atomic>
#include <cmath>

namespace {

constexpr double kMsPerDay = 86400000.0;

std::atomic<qint64>& Offset() {
    static std::atomic<qint64> offset{0};
    return offset;
}

// The whole second a stamp counts as when a service stamp meets it (core/SyncedRecord.h): a stamp
// between two seconds counts as the later one.
long long CountedSecond(TDateTime stamp) {
    const long long ms = std::llround(stamp * kMsPerDay);
    return ms >= 0 ? (ms + 999) / 1000 : -((-ms) / 1000);
}

} // namespace

qint64 ServiceClockOffsetMs() { return Offset().load(); }

void SetServiceClockOffsetMs(qint64 offsetMs) { Offset().store(offsetMs); }

void LearnServiceTime(TDateTime serviceNowUtc) {
    if (serviceNowUtc <= NullDateTime) return;
    // The service writes its present cut to the second: half a second is the best guess of the rest.
    const qint64 service = std::llround(serviceNowUtc * kMsPerDay) + 500;
    const qint64 here = std::llround(NowUtc() * kMsPerDay);
    Offset().store(service - here);
}

TDateTime ServiceNowUtc() { return NowUtc() + static_cast<double>(ServiceClockOffsetMs()) / kMsPerDay; }

TDateTime EditStamp(TDateTime previous) {
    const TDateTime now = ServiceNowUtc();
    if (previous <= NullDateTime) return now;
    const TDateTime later = static_cast<double>((CountedSecond(previous) + 1) * 1000) / kMsPerDay;
    return now >= later ? now : later;
}

TDateTime DeletionStamp() { return static_cast<double>(CountedSecond(ServiceNowUtc()) * 1000) / kMsPerDay; }
