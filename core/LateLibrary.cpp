#include "core/LateLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <dlfcn.h>
#include <map>
#include <memory>

namespace {
QMutex& lock() {
    static QMutex m;
    return m;
}
} // namespace

TLateLibrary& TLateLibrary::Named(const QString& fileName) {
    static std::map<QString, std::unique_ptr<TLateLibrary>> libraries;
    QMutexLocker guard(&lock());
    auto& slot = libraries[fileName];
    if (!slot) slot.reset(new TLateLibrary(fileName));
    return *slot;
}

TLateLibrary& TLateLibrary::System(const char* name, int majorVersion) {
    return Named(QStringLiteral("lib%1.so.%2").arg(QLatin1String(name)).arg(majorVersion));
}

TLateLibrary& TLateLibrary::Module(const char* name) {
    // An absolute path: the search path never decides which file is loaded.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return Named(QDir(folder).absoluteFilePath(QStringLiteral("lib%1.so").arg(QLatin1String(name))));
}

bool TLateLibrary::Load(QString* why) {
    QMutexLocker guard(&lock());
    if (!tried_) {
        tried_ = true;
        // RTLD_GLOBAL: a module's own undefined names are those of the program and of the
        // libraries loaded before it.
        handle_ = ::dlopen(QFile::encodeName(fileName_).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle_) {
            const char* error = ::dlerror();
            failure_ = error ? QString::fromLocal8Bit(error) : fileName_;
        }
    }
    if (!handle_ && why) *why = failure_;
    return handle_ != nullptr;
}

void* TLateLibrary::Resolve(const char* symbol, QString* why) {
    if (!Load(why)) return nullptr;
    QMutexLocker guard(&lock());
    ::dlerror();
    void* address = ::dlsym(handle_, symbol);
    if (!address && why) {
        const char* error = ::dlerror();
        *why = error ? QString::fromLocal8Bit(error) : QString::fromLatin1(symbol);
    }
    return address;
}
