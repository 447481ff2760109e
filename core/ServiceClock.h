#pragma once
// The sync service's clock as this computer knows it. A computer's clock can be minutes off the
// service's, and can be corrected or set anew at any moment, while the program runs or while it is
// closed; the change stamps of edits are taken in the service's time, so that the edit made later
// (by the service's clock) is the newer one on every installation.
//
// The moment of an edit comes from the boot clock (CLOCK_BOOTTIME: it runs on through a suspend
// and no correction of the wall clock moves it), turned into the service's time by the difference
// between the service's present (the dates of its replies, in whole seconds) and the boot clock,
// learned from the last reply. That difference holds as long as the computer was not started
// again: it is kept with the settings together with the boot's identity, and a later run of the
// same boot trusts it. In another boot (or before any reply) nothing shows how the wall clock
// stands against the service's: an edit is then stamped with a guess (the wall clock and the
// difference kept from the last run) and remembered as unsettled, with its moment on the boot
// clock; once the service answers in this boot, every unsettled stamp counts as the service's
// time of its moment (SettledStamp), wherever a stamp is compared or sent. An unsettled stamp of an
// earlier boot can no longer be placed: it counts as its guess, but never later than the moment
// the service first answered after it.
// Process-wide, like the clock source of core/Clock.h.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

#include "core/DateTime.h"

// The service's clock minus this computer's wall clock, in milliseconds, as it stands now (0
// until a reply told it or a kept difference was put back).
qint64 ServiceClockOffsetMs();
// Puts back a difference (service minus wall clock) kept by an older version, without the proof
// of its boot: it serves as the guess until the service answers.
void SetServiceClockOffsetMs(qint64 offsetMs);
// A date of the service's present (UTC, whole seconds, as its replies write it), read now.
void LearnServiceTime(TDateTime serviceNowUtc);
// Whether the difference in use was learned in this boot (else edits are stamped on a guess).
bool ServiceClockTrusted();
// The most the service's clock was seen to step back (by the boot clock), 0 when it never was: a
// stamp the service gave after the step can be that much earlier than one it gave before.
qint64 ServiceClockStepBackMs();
// The present moment in the service's time (UTC).
TDateTime ServiceNowUtc();
// The change stamp of a user's edit of a record whose copy carries the stamp previous (0 for a
// new record): the service's present, and always at least a whole second later than what previous
// counts as, so that an edit is newer than the copy it edits whatever the clocks say.
TDateTime EditStamp(TDateTime previous);
// The moment of a deletion made here now, in the service's time: the whole second it counts as
// when a service stamp meets it (a moment between two seconds counts as the later one).
TDateTime DeletionStamp();
// The stamp as it counts now: an unsettled stamp given here on a guess is, once the service has
// answered in the boot it was given in, the service's time of its moment (never earlier than
// the copy it edited); every other stamp is itself.
TDateTime SettledStamp(TDateTime stamp);

// Where the boot clock comes from: milliseconds since the boot, and the boot's identity (empty
// when it cannot be told). The system's (CLOCK_BOOTTIME, /proc/sys/kernel/random/boot_id) when
// empty; tests set their own to start a computer again.
void SetBootClockSource(std::function<qint64()> msecsSinceBoot, std::function<QByteArray()> bootId);

// The whole state, as an installation keeps it between runs (a settings line) and as tests that
// run several installations in one process hand it from one to the next.
struct TServiceClockState {
    // The difference kept for older versions (service minus wall clock).
    qint64 wallOffsetMs = 0;
    // The boot the difference below was learned or guessed in, and the difference itself (the
    // service's present minus the boot clock).
    QByteArray boot;
    qint64 bootOffsetMs = 0;
    bool trusted = false; // learned from a reply in that boot
    bool guessed = false; // a guess taken for that boot (bootOffsetMs), no reply yet
    qint64 stepBackMs = 0; // ServiceClockStepBackMs
    // The stamps given on a guess: their value, their moment on the boot clock and the least
    // value they may take (the second after the copy they edit); settled once the service
    // answered (settledMs), or placed by their guess when their boot is over (earlierBoot).
    struct TUnsettled {
        qint64 stampMs = 0, bootMs = 0, floorMs = 0, settledMs = 0;
        bool settled = false, earlierBoot = false;
        bool wholeSecond = false; // a deletion's moment, counted as its whole second
    };
    std::vector<TUnsettled> unsettled;
};
TServiceClockState ServiceClockState();
void SetServiceClockState(const TServiceClockState& state);
// Forgets everything learned (a process's start).
void ResetServiceClock();
// The state as one line of text, and back (false: the text is no such line; nothing changes).
// A kept state of another boot loses its trust as it is read.
QString ServiceClockStateText();
bool ReadServiceClockStateText(const QString& text);

// The most unsettled stamps kept (the oldest go first).
constexpr size_t kMaxUnsettledStamps = 20000;
