#include "storage/FileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "core/SafePath.h"
#include "i18n/TextTable.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"

namespace {

constexpr int kRowSetFileIsALink = 4300;

std::function<bool(int)>& stepHook() {
    static std::function<bool(int)> hook;
    return hook;
}

// Counts the file operations of one replacement and asks the hook before each.
class Steps {
public:
    bool next() { return !stepHook() || stepHook()(++n_); }

private:
    int n_ = 0;
};

// The path of a name of the set inside the folder; empty for a name the set does not accept.
QString setPath(const TFileSet& set, const QString& name) {
    if (!IsPlainName(name) || (set.accepts && !set.accepts(name))) return {};
    return SafeChildPath(set.folder, name);
}

// rename(2): the file takes the place at once, replacing what was there.
bool putInPlace(const QString& from, const QString& to, QString* why) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec && why) *why = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

// The files of the folder that wait under ".new" for a name of the set.
QStringList waitingFiles(const TFileSet& set) {
    QStringList out;
    for (const QString& f : QDir(set.folder).entryList({QStringLiteral("*") + FileSetWaitingSuffix}, QDir::Files | QDir::Hidden)) {
        const QString name = f.chopped(FileSetWaitingSuffix.size());
        if (!setPath(set, name).isEmpty()) out << f;
    }
    return out;
}

} // namespace

void SetFileSetStepHook(std::function<bool(int step)> hook) { stepHook() = std::move(hook); }

bool CompleteFileSet(const TFileSet& set, QString* error) {
    const QString journal = setPath({set.folder, set.journalName, {}}, set.journalName);
    if (journal.isEmpty()) return true;
    if (QFileInfo::exists(journal)) {
        QStringList names;
        if (QString why; !ReadTextFileLines(journal, names, &why)) {
            if (error) *error = FileNotSavedMessage(journal, why);
            return false;
        }
        for (const QString& name : names) {
            const QString path = setPath(set, name);
            if (path.isEmpty()) continue;
            // A file no longer waiting has taken its place already.
            const QString waiting = path + FileSetWaitingSuffix;
            if (!QFileInfo::exists(waiting)) continue;
            if (QString why; !putInPlace(waiting, path, &why)) {
                if (error) *error = FileNotSavedMessage(path, why);
                return false;
            }
        }
        if (!QFile::remove(journal)) {
            if (error) *error = FileNotSavedMessage(journal, QFile(journal).errorString());
            return false;
        }
    }
    // Without a journal, what waits is a save cut short before it decided: not part of any set.
    for (const QString& f : waitingFiles(set)) QFile::remove(QDir(set.folder).filePath(f));
    return true;
}

bool ReplaceFileSet(const TFileSet& set, const std::vector<TFileSetFile>& files, QString* error) {
    // A journal of an earlier save names the waiting files: they go to their places before new
    // ones are written under the same names.
    if (!CompleteFileSet(set, error)) return false;
    const QString journal = setPath({set.folder, set.journalName, {}}, set.journalName);
    QStringList names;
    std::vector<QString> paths;
    paths.reserve(files.size());
    for (const TFileSetFile& f : files) {
        // The files of a set take their places by a rename in this folder, which would put a
        // plain file where a link is: the keeper is told instead, and nothing is written.
        if (const QString link = QDir(set.folder).filePath(f.name); IsPlainName(f.name) && QFileInfo(link).isSymLink()) {
            if (error) *error = FileNotSavedMessage(link, UiText(kRowSetFileIsALink));
            return false;
        }
        const QString path = setPath(set, f.name);
        if (path.isEmpty() || journal.isEmpty()) {
            if (error) *error = FileNotSavedMessage(QDir(set.folder).filePath(f.name), QString());
            return false;
        }
        paths.push_back(path);
        names << f.name;
    }
    Steps steps;
    const auto removeWaiting = [&] {
        for (const QString& path : paths) QFile::remove(path + FileSetWaitingSuffix);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        if (!steps.next()) return false;
        if (QString why; !WriteWholeFile(paths[i] + FileSetWaitingSuffix, files[i].bytes, &why)) {
            removeWaiting();
            if (error) *error = FileNotSavedMessage(paths[i], why);
            return false;
        }
    }
    // From here on the new set counts: a load that finds the journal completes it.
    if (!steps.next()) return false;
    if (QString why; !WriteTextFileLines(journal, names, &why)) {
        removeWaiting();
        if (error) *error = FileNotSavedMessage(journal, why);
        return false;
    }
    for (const QString& path : paths) {
        if (!steps.next()) return false;
        if (QString why; !putInPlace(path + FileSetWaitingSuffix, path, &why)) {
            if (error) *error = FileNotSavedMessage(path, why);
            return false;
        }
    }
    if (!steps.next()) return false;
    QFile::remove(journal);
    return true;
}
