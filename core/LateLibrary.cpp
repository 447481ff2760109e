#include "core/LateLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <dlfcn.h>
#include <memory>

namespace {
QMutex& lock() {
    static QMutex m;
    return m;
}
} // namespace

TLateLibrary& TLateLibrary::Named(const QString& key, const QString& fileName, const QString& moduleName) {
    static std::map<QString, std::unique_ptr<TLateLibrary>> libraries;
    QMutexLocker guard(&lock());
    auto& slot = libraries[key];
    if (!slot) slot.reset(new TLateLibrary(fileName, moduleName));
    return *slot;
}

TLateLibrary& TLateLibrary::System(const char* name, int majorVersion) {
    const QString file = QStringLiteral("lib%1.so.%2").arg(QLatin1String(name)).arg(majorVersion);
    return Named(file, file, QString());
}

TLateLibrary& TLateLibrary::Module(const char* name) {
    // Keyed by the name: a module asked for before the application object exists is the same one.
    return Named(QStringLiteral("module:") + QLatin1String(name), QString(), QLatin1String(name));
}

QString TLateLibrary::FileName() const {
    if (moduleName_.isEmpty()) return fileName_;
    // An absolute path: the search path never decides which file is loaded. The program's folder
    // as the kernel names it, on any thread and before the application object exists.
    static const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    return folder + QStringLiteral("/lib%1.so").arg(moduleName_);
}

bool TLateLibrary::Present() const {
    {
        QMutexLocker guard(&lock());
        if (handle_ || !linked_.empty()) return true;
    }
    if (!moduleName_.isEmpty()) return QFileInfo(FileName()).isFile();
    for (const QString& folder : LoaderFolders())
        if (QFileInfo(QDir(folder).filePath(fileName_)).isFile()) return true;
    return false;
}

namespace {
// The folders a loader configuration file names, with those of the files it includes ("include
// PATTERN", a pattern relative to the file's own folder when it is not absolute), in order.
void readLoaderConf(const QString& confFile, int depth, QStringList& folders) {
    QFile file(confFile);
    if (depth > 8 || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    static const QRegularExpression separators(QStringLiteral("[\\s:,]+"));
    const QDir here = QFileInfo(confFile).absoluteDir();
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLocal8Bit(raw).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.startsWith(QLatin1String("include")) && line.size() > 7 && line.at(7).isSpace()) {
            const QFileInfo pattern(here.filePath(line.mid(8).trimmed()));
            const QDir folder = pattern.absoluteDir();
            for (const QString& name : folder.entryList({pattern.fileName()}, QDir::Files | QDir::Readable, QDir::Name))
                readLoaderConf(folder.filePath(name), depth + 1, folders);
        } else if (!line.isEmpty() && !line.startsWith(QLatin1String("hwcap"))) {
            folders << line.split(separators, Qt::SkipEmptyParts);
        }
    }
}
} // namespace

QStringList LoaderFolders(const QString& libraryPath, const QString& confFile) {
    QStringList folders = libraryPath.split(QRegularExpression(QStringLiteral("[:;]")), Qt::SkipEmptyParts);
    readLoaderConf(confFile, 0, folders);
    folders << QStringLiteral("/lib") << QStringLiteral("/usr/lib") << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64");
    folders.removeDuplicates();
    return folders;
}

QStringList LoaderFolders() {
    return LoaderFolders(QString::fromLocal8Bit(qgetenv("LD_LIBRARY_PATH")), QStringLiteral("/etc/ld.so.conf"));
}

void TLateLibrary::LinkIn(const char* symbol, void* address) {
    QMutexLocker guard(&lock());
    linked_[symbol] = address;
}

bool TLateLibrary::Load(QString* why) {
    QMutexLocker guard(&lock());
    if (!linked_.empty()) return true;
    if (!tried_) {
        tried_ = true;
        // RTLD_GLOBAL: the Qt library a module brings joins the program's own, as it would had
        // the program linked it (Qt's plugins loaded afterwards find it).
        handle_ = ::dlopen(QFile::encodeName(FileName()).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle_) {
            const char* error = ::dlerror();
            failure_ = error ? QString::fromLocal8Bit(error) : FileName();
        }
    }
    if (!handle_ && why) *why = failure_;
    return handle_ != nullptr;
}

void* TLateLibrary::Resolve(const char* symbol, QString* why) {
    if (!Load(why)) return nullptr;
    QMutexLocker guard(&lock());
    if (!linked_.empty()) {
        const auto it = linked_.find(symbol);
        if (it != linked_.end()) return it->second;
        if (why) *why = QString::fromLatin1(symbol);
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, symbol);
    if (!address && why) {
        const char* error = ::dlerror();
        *why = error ? QString::fromLocal8Bit(error) : QString::fromLatin1(symbol);
    }
    return address;
}
