#pragma once
// Sync services that record every call the livestock code makes, answer as scripted, and never
// send anything.
#include <QSet>
#include <QString>
#include <QStringList>

#include "storage/TankSyncServices.h"

struct RecordingSync : TankSyncServices {
    bool loggedIn = true;
    // Whether an account is known (logged out or not): a deletion then keeps its animal until the
    // service confirmed it.
    bool accountKnown = false;
    // Identifiers whose service deletion fails, and those of them the service no longer holds.
    QSet<QString> failing, gone;
    // "picture ID", "thumbnail ID", "journal ID", "animal ID", "merge animals", "upload animals", ...
    // in call order.
    QStringList calls;
    QStringList notices;
    RecordingSync() {
        NoticeSink = [this](const QString& text) { notices << text; };
    }
    bool NimboLoggedIn() override { return loggedIn; }
    bool NimboAccountKnown() override { return accountKnown; }
    bool Delete_Nimbo_picture(AppState&, const QString& id, bool thumb) override {
        calls << (thumb ? QStringLiteral("thumbnail ") : QStringLiteral("picture ")) + id;
        return !failing.contains(id);
    }
    bool Delete_Nimbo_Journal(AppState&, const QString& id) override {
        calls << QStringLiteral("journal ") + id;
        return !failing.contains(id);
    }
    bool Delete_Nimbo_Animal(AppState&, const QString& id) override {
        calls << QStringLiteral("animal ") + id;
        return !failing.contains(id);
    }
    bool NimboDeletionDue(AppState&, TNimboRecordKind, const QString& id) override {
        calls << QStringLiteral("holds ") + id;
        return !gone.contains(id);
    }
    void AddAllMatching_Nimbo_Animals(AppState&, const QString&) override { calls << QStringLiteral("merge animals"); }
    int Sychronize_Animals_2Nimbo(AppState&, const QString&) override {
        calls << QStringLiteral("upload animals");
        return 0;
    }
    int Sychronize_AnimalsPics_2Nimbo(AppState&, const QString&) override {
        calls << QStringLiteral("upload animal pictures");
        return 0;
    }
    int Sychronize_DocuPics_2Nimbo(AppState&, const QString&) override {
        calls << QStringLiteral("upload pictures");
        return 0;
    }
};
