#pragma once
// Per-user protected storage of passwords. On the desktop it is the session's secret service
// (through QtKeychain); tests use the in-memory store. Every call has a time limit, so that a
// desktop without a reachable secret service never blocks the program.
#include <QHash>
#include <QString>

class SecretStore {
public:
    enum class Status {
        Ok,          // done (read: the secret was found)
        NotFound,    // read or remove: no secret under that key
        Unavailable, // no secret service answered in time, or it refused
    };
    virtual ~SecretStore() = default;
    virtual Status read(const QString& key, QString& secret) = 0;
    virtual Status write(const QString& key, const QString& secret) = 0;
    virtual Status remove(const QString& key) = 0;
};

// The desktop's secret service. Entries are kept under the service name "OrloCalculator".
// Each call waits at most timeLimitMs for the secret service, else answers Unavailable.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(int timeLimitMs = 3000, QString service = QStringLiteral("OrloCalculator"));
    Status read(const QString& key, QString& secret) override;
    Status write(const QString& key, const QString& secret) override;
    Status remove(const QString& key) override;

private:
    int timeLimitMs_;
    QString service_;
};

// Secrets held in memory for the life of the object; `available` false answers every call with
// Unavailable, as a desktop without a secret service does.
class MemorySecretStore : public SecretStore {
public:
    bool available = true;
    QHash<QString, QString> entries;
    int reads = 0; // how often a secret was asked for

    Status read(const QString& key, QString& secret) override;
    Status write(const QString& key, const QString& secret) override;
    Status remove(const QString& key) override;
};
