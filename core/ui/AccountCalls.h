#pragma once
// What the first-start wizard asks of the account of the sync service (the account service that
// settings tab 1 shows): the connection check, the login, the registration and the password
// reset, and the account the settings tab shows.
#include <QString>

class IAccountCalls {
public:
    virtual ~IAccountCalls() = default;
    virtual void CheckConnectionStatus(bool DLcheck, bool NimboCheck, bool SyncTanksIntoNimbo) = 0;
    // The settings tab's account takes these (what its two edits show, as typed there), the
    // storage goes to the service (its radio item 1, without its click handler).
    virtual void TakeOverAccount(const QString& id, const QString& password) = 0;
    // The login (1, 0, -1 .. -4) with the locale and version of the program; not silent shows the
    // service's refusal.
    virtual int Login(const QString& id, const QString& password, bool silent) = 0;
    // The explicit login is made: merges the account's tank list; true when it was read.
    virtual bool LoggedInExplicitly() = 0;
    virtual void LoadAndMergeAllNimboData() = 0;
    // The new account (0, 1, -1 .. -6), silent.
    virtual int RegisterNewCloudAcount(const QString& id, const QString& password) = 0;
    // The information window of a registration.
    virtual void ShowRegistrationConfirmation(const QString& id) = 0;
    // The settings tab's login button.
    virtual void BtnNimboLoginClick() = 0;
    // Asks, then requests the password reset of id and says how it went.
    virtual void ForgotPassword(const QString& id) = 0;
    // The text of the last failed login or registration.
    virtual QString LastError() const = 0;
};
