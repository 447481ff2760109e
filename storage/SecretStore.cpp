/*
 * Two stores stand behind one interface: one turns QtKeychain's asynchronous jobs into blocking
 * calls, the other answers from a hash. Each keychain call builds a job for its service and key
 * and passes it to runJob, which starts it, waits in a local event loop and maps the job's error
 * to a Status.
 */
#include "storage/SecretStore.h"

#include <QEventLoop>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {
// Runs a job and waits for it, at most timeLimitMs. A job that does not finish in time is left
// to finish on its own (it deletes itself) and counts as Unavailable.
SecretStore::Status runJob(QKeychain::Job* job, int timeLimitMs) {
    job->setAutoDelete(true);
    auto finished = std::make_shared<bool>(false);
    auto error = std::make_shared<QKeychain::Error>(QKeychain::NoError);
    QEventLoop loop;
    // With the loop as context, the connection ends when this function returns, so a job that
    // finishes late never touches the destroyed loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [finished, error, &loop](QKeychain::Job* j) {
        *finished = true;
        *error = j->error();
        loop.quit();
    });
    QTimer::singleShot(timeLimitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); a quit() before exec() has no effect, so waiting then would
    // last the whole time limit. User input is held back while waiting, but timers and other
    // events still run.
    if (!*finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!*finished) return SecretStore::Status::Unavailable;
    switch (*error) {
    case QKeychain::NoError: return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound: return SecretStore::Status::NotFound;
    default: return SecretStore::Status::Unavailable;
    }
}

SecretStore::Status readSecret(const QString& service, const QString& key, QString& secret, int timeLimitMs) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    // Shared with the lambda because the job can outlive this call after a timeout and still write
    // its text.
    auto text = std::make_shared<QString>();
    QObject::connect(job, &QKeychain::Job::finished, job, [text](QKeychain::Job* j) {
        *text = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
    });
    const SecretStore::Status s = runJob(job, timeLimitMs);
    // On any other status the caller's text stays as it was.
    if (s == SecretStore::Status::Ok) secret = *text;
    return s;
}

SecretStore::Status writeSecret(const QString& service, const QString& key, const QString& secret, int timeLimitMs) {
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(key);
    job->setTextData(secret);
    // Unavailable after a timeout does not mean nothing was stored: the job may still complete
    // later.
    return runJob(job, timeLimitMs);
}

SecretStore::Status removeSecret(const QString& service, const QString& key, int timeLimitMs) {
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(key);
    return runJob(job, timeLimitMs);
}
} // namespace

KeychainSecretStore::KeychainSecretStore(int timeLimitMs, QString service) : timeLimitMs_(timeLimitMs), service_(std::move(service)) {}

SecretStore::Status KeychainSecretStore::read(const QString& key, QString& secret) {
    return readSecret(service_, key, secret, timeLimitMs_);
}

SecretStore::Status KeychainSecretStore::write(const QString& key, const QString& secret) {
    return writeSecret(service_, key, secret, timeLimitMs_);
}

SecretStore::Status KeychainSecretStore::remove(const QString& key) {
    return removeSecret(service_, key, timeLimitMs_);
}

SecretStore::Status MemorySecretStore::read(const QString& key, QString& secret) {
    if (!available) return Status::Unavailable;
    // Misses count too, but calls refused as unavailable do not.
    ++reads;
    const auto it = entries.constFind(key);
    if (it == entries.constEnd()) return Status::NotFound;
    secret = *it;
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::write(const QString& key, const QString& secret) {
    if (!available) return Status::Unavailable;
    entries.insert(key, secret);
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::remove(const QString& key) {
    if (!available) return Status::Unavailable;
    // Removing the same key twice gives Ok, then NotFound.
    return entries.remove(key) ? Status::Ok : Status::NotFound;
}
