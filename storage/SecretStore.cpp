#include "storage/SecretStore.h"

#include "core/LateLibrary.h"

namespace {
const TKeychainModule* keychain() {
    using Entry = const TKeychainModule*();
    Entry* entry = TLateLibrary::Module("orlo_keychain").Function<Entry>("orlo_keychain_module");
    return entry ? entry() : nullptr;
}
} // namespace

KeychainSecretStore::KeychainSecretStore(int timeLimitMs, QString service) : timeLimitMs_(timeLimitMs), service_(std::move(service)) {}

SecretStore::Status KeychainSecretStore::read(const QString& key, QString& secret) {
    const TKeychainModule* k = keychain();
    return k ? k->read(service_, key, secret, timeLimitMs_) : Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::write(const QString& key, const QString& secret) {
    const TKeychainModule* k = keychain();
    return k ? k->write(service_, key, secret, timeLimitMs_) : Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::remove(const QString& key) {
    const TKeychainModule* k = keychain();
    return k ? k->remove(service_, key, timeLimitMs_) : Status::Unavailable;
}

SecretStore::Status MemorySecretStore::read(const QString& key, QString& secret) {
    if (!available) return Status::Unavailable;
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
    return entries.remove(key) ? Status::Ok : Status::NotFound;
}
