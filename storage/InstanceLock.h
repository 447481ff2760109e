#pragma once
// One program per settings folder: a lock file beside that folder ("<folder>.lock"), held while
// the program runs. Beside it, not in it: the lock neither makes the folder (a first start and the
// restore's recovery look at whether it exists), nor goes into a backup, nor goes with a restore
// that swaps the folder. A lock left by a program that ended without removing it (a crash, a
// kill) is taken over.
#include <QString>
#include <memory>

class QLockFile;

class TInstanceLock {
public:
    enum class State {
        Held,        // this program holds the lock
        HeldByOther, // a running program holds it: this one must not touch the data
        NotPossible, // no lock file can be made (a read-only folder): nothing to guard against
    };
    // Takes the lock of the folder.
    explicit TInstanceLock(const QString& settingsFolder);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    State state() const { return state_; }
    // Removes the lock file (the process ends without running destructors).
    void release();

private:
    std::unique_ptr<QLockFile> file_;
    QString path_;
    State state_ = State::NotPossible;
};
