// The module orlo_keychain: the desktop's secret service through QtKeychain, for the program's
// KeychainSecretStore (storage/SecretStore.cpp). Loaded at the first secret read or written; it
// holds only this file.
#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

#include "core/LateLibrary.h"
#include "storage/SecretStore.h"

namespace {
// Runs a job and waits for it, at most timeLimitMs. A job that does not finish in time is left
// to finish on its own (it deletes itself) and counts as Unavailable.
SecretStore::Status runJob(QKeychain::Job* job, int timeLimitMs) {
    job->setAutoDelete(true);
    auto finished = std::make_shared<bool>(false);
    auto error = std::make_shared<QKeychain::Error>(QKeychain::NoError);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [finished, error, &loop](QKeychain::Job* j) {
        *finished = true;
        *error = j->error();
        loop.quit();
    });
    QTimer::singleShot(timeLimitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!*finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!*finished) return SecretStore::Status::Unavailable;
    switch (*error) {
    case QKeychain::NoError: return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound: return SecretStore::Status::NotFound;
    default: return SecretStore::Status::Unavailable;
    }
}

SecretStore::Status read(const QString& service, const QString& key, QString& secret, int timeLimitMs) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    auto text = std::make_shared<QString>();
    QObject::connect(job, &QKeychain::Job::finished, job, [text](QKeychain::Job* j) {
        *text = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
    });
    const SecretStore::Status s = runJob(job, timeLimitMs);
    if (s == SecretStore::Status::Ok) secret = *text;
    return s;
}

SecretStore::Status write(const QString& service, const QString& key, const QString& secret, int timeLimitMs) {
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    return runJob(job, timeLimitMs);
}

SecretStore::Status remove(const QString& service, const QString& key, int timeLimitMs) {
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return runJob(job, timeLimitMs);
}
} // namespace

extern "C" const TKeychainModule* orlo_keychain_module() {
    static const TKeychainModule module{&read, &write, &remove};
    return &module;
}

#ifdef ORLO_MODULE_LINKED_IN
// Linked into a program of its own (a test): the entry is answered there, no file is loaded.
static const bool kLinkedIn =
    (TLateLibrary::Module("orlo_keychain").LinkIn("orlo_keychain_module", reinterpret_cast<void*>(&orlo_keychain_module)), true);
#endif
