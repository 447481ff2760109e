#pragma once
// One program per settings folder and per data folder.
//
// A lock is a lock file held with the system's file lock (flock) for as long as the program
// runs: the system lets go of it the moment the process ends, however it ends (a crash, a kill,
// a power cut), so no lock is ever stale and nothing is judged by process numbers. What the file
// holds (the number of the process, for whoever looks) counts for nothing; a lock file that is
// there while no running program holds it is simply taken. The file is removed when the lock is
// let go; a start that finds it replaced or removed while it waited takes the new one, so that
// never two programs hold locks on two files of one name.
//
// The settings folder's lock lies beside that folder ("<folder>.lock"): it neither makes the
// folder (a first start looks at whether it exists), nor goes into a backup, nor goes with a
// restore that swaps the folder. The data folder's lock lies in the data folder itself
// (DataFolderLockName), where every program that runs on those data, from whatever settings
// folder, home or user account, finds it.
#include <QMap>
#include <QString>
#include <memory>

class TInstanceLock {
public:
    enum class State {
        Held,        // this program holds the lock
        HeldByOther, // a running program holds it: this one must not touch the data
        NotPossible, // no lock file can be made or opened (a read-only folder)
    };
    // Takes the lock of the lock file (made when missing).
    explicit TInstanceLock(const QString& lockFile);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    State state() const { return state_; }
    const QString& path() const { return path_; }
    // Removes the lock file and lets go of the lock (the process ends without running destructors).
    void release();

private:
    QString path_;
    int fd_ = -1;
    State state_ = State::NotPossible;
};

// "<folder>.lock", the lock file of a settings folder.
QString SettingsFolderLockFile(const QString& settingsFolder);

// The name of the lock file in a data folder.
inline const QString DataFolderLockName = QStringLiteral(".OrloCalculator.lock");
// The lock file of a data folder.
QString DataFolderLockFile(const QString& dataFolder);

// The data folders this program runs on, each with its lock: normally one, two while the data
// move from one to the other. Process-wide, as the locks are the process's.
class TDataFolderLocks {
public:
    // Takes the lock of the folder; true when this program holds it (now or already). Otherwise
    // state tells why: another program runs on those data, or no lock can be made there.
    bool Hold(const QString& folder, TInstanceLock::State* state = nullptr);
    bool Holds(const QString& folder) const;
    // Lets go of the folder's lock (its lock file goes).
    void Release(const QString& folder);
    // Lets go of every lock but the folder's.
    void KeepOnly(const QString& folder);
    void ReleaseAll();

private:
    QMap<QString, std::shared_ptr<TInstanceLock>> held_;
};
TDataFolderLocks& DataFolderLocks();

// What a start (or a move) that cannot lock tells the keeper: another program runs on the data
// in folder, or no lock can be made there; each names the lock file.
enum class LockRefusalOf { Start, Move };
QString LockRefusalMessage(const QString& folder, const QString& lockFile, TInstanceLock::State state,
                           LockRefusalOf of = LockRefusalOf::Start);
