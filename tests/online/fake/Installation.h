#pragma once
// Installations of the program against the loopback fake (online tests only): each with its own
// data folder, one tank and the account in its settings, talking to the fake through the
// program's own account; and JPEG files made and read back.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "FakeNetwork.h"
#include "NimboFake.h"
#include "core/AppState.h"
#include "core/Identifiers.h"
#include "core/Pictures.h"
#include "journal/Livestock.h"
#include "online/NimboAccount.h"
#include "online/NimboPictureSync.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/SettingsModel.h"
#include "storage/TankFolder.h"

// The tank every installation holds.
inline const QString kTank = QStringLiteral("7D0F2A4C-1B3E-4C5D-8E9F-0A1B2C3D4E5F");

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A JPEG of the given size whose left half is dark and right half light, so that a rotation
// shows; the bytes written.
inline QByteArray WriteJpeg(const QString& path, QSize size, QColor light = QColor(230, 200, 40)) {
    QImage img(size, QImage::Format_RGB888);
    img.fill(light);
    QPainter p(&img);
    p.fillRect(0, 0, size.width() / 2, size.height(), QColor(20, 30, 90));
    p.end();
    EXPECT_TRUE(SaveJpeg(img, path, kImportedQuality)) << path.toStdString();
    return FileBytes(path);
}

// What every installation of these tests starts with: the data folder with the one tank chosen
// and its lists loaded, the window ready and online, the account of reef@example.org in the
// settings, and the program's own account talking to the service root.
struct OneTankInstallation {
    AppState state;
    TSettingsModel settings;
    std::unique_ptr<TNimboAccount> account;
    QStringList notices;

    void setUp(const QString& dataFolder, const QString& serviceRoot) {
        state.DataFolder = dataFolder;
        state.TankCount = 1;
        state.TankList[0].TankID = kTank;
        state.TankList[0].name = QStringLiteral("Riff");
        state.CurrentTankIndex = state.SelectedTankIndex = 0;
        state.ListsTankID = kTank;
        state.MainGuiReady = true;
        state.Connection.InternetConnected = true;
        settings.ENimboUsername = QStringLiteral("reef@example.org");
        settings.ENimboPassword.value = QStringLiteral("s3cret");
        settings.ENimboPassword.known = true;
        account = std::make_unique<TNimboAccount>(state, settings, std::make_unique<FakeNetwork>());
        account->Transport.NimboServerRoot = serviceRoot;
        account->NoticeSink = [this](const QString& t) { notices << t; };
    }
    QString folder() const { return TankFolderPath(state.DataFolder, kTank); }
    QString file(const QString& id, bool thumb = false) const { return PicID2Filename(state.DataFolder, kTank, id, thumb); }
};

// One installation of the program: its own data folder below its own temporary folder (so that
// what lands beside the data folder shows), one tank, the account in its settings.
struct Installation : OneTankInstallation {
    QTemporaryDir dir;
    QString dataFolder;

    // A fresh installation, or (with a data folder) the next start of one.
    explicit Installation(NimboFake& fake, const QString& existingDataFolder = QString()) {
        dataFolder = existingDataFolder.isEmpty() ? dir.filePath(QStringLiteral("data")) : existingDataFolder;
        setUp(dataFolder, fake.ServiceRoot());
        state.Connection.UseNimboStorage = true;
        EXPECT_TRUE(QDir().mkpath(folder()));
    }
    void logIn() {
        const int r = account->Login2Nimbo(account->AccountUser(), account->AccountPassword(), QStringLiteral("en"), account->VersionText(), true);
        ASSERT_TRUE(r == NimboLogin::LoggedIn || r == NimboLogin::AlreadyLoggedIn) << r;
        state.Connection.BasicDataAvailable = state.Connection.NimboLoginDone = true;
    }
    void logOut() { state.Connection.LoggedIn = state.Connection.BasicDataAvailable = state.Connection.NimboLoginDone = false; }
    TNimboPictureSync& sync() { return account->Pictures; }

    // A documentation picture as the import leaves it: a new record waiting for its upload with
    // its file.
    TDocuPicRec& addDocuPic(QSize size, const QString& note, TDateTime lastChanged) {
        PrepareDocuPicTemplate(state, lastChanged);
        TDocuPicRec p = state.LocalDocuPics.scratch();
        p.note = note;
        p.date = EncodeDateTime(2026, 5, 1, 8, 30, 0);
        WriteJpeg(file(p.ID), size);
        EXPECT_TRUE(state.LocalDocuPics.append(p));
        BuildDocuPicIDArray(state);
        return state.LocalDocuPics[state.LocalDocuPics.count()];
    }
    // An animal of the tank without pictures.
    TAnimalRec& addAnimal(const QString& id, const QString& name) {
        TAnimalRec a;
        a.ID = id;
        a.TankID = kTank;
        a.name = name;
        a.NrOfAnimals = 1;
        EXPECT_TRUE(state.LocalAnimals.append(a));
        return state.LocalAnimals[state.LocalAnimals.count()];
    }
    // Picture k of the animal as the import leaves it, with its file.
    void addAnimalPic(TAnimalRec& a, QSize size, const QString& note, TDateTime now) {
        const int k = a.NrOfPics + 1;
        a.PicID[static_cast<size_t>(k)] = CreateGuid(true);
        TakeImportedAnimalPicture(state, a, k, now);
        a.PicNote[static_cast<size_t>(k)] = note;
        WriteJpeg(file(a.PicID[static_cast<size_t>(k)]), size);
    }
    // The pictures' part of a tank switch: the journal entries, then the documentation pictures'
    // load with its merge.
    void loadDocuPics() {
        account->LoadAllJournalsFromNimbo(state, kTank);
        LoadAndMergeDocuPics(state, *account);
    }
    void saveDocuPics() { EXPECT_TRUE(SaveDocuPicsAndSynchronizeWithNimbo(state, *account)); }
    void saveAnimals() { EXPECT_TRUE(SaveAnimalsAndSynchronizeWithNimbo(state, *account)); }
    // A tank switch and the saves after it: both lists loaded with their merges, then saved with
    // their uploads.
    void synchronise() {
        loadDocuPics();
        LoadAndMergeAnimals(state, *account);
        saveDocuPics();
        saveAnimals();
    }
    int findDocuPic(const QString& id) const {
        for (int i = 1; i <= state.LocalDocuPics.count(); ++i)
            if (state.LocalDocuPics[i].ID == id) return i;
        return 0;
    }
    // The note of the animal picture, or "(missing)".
    QString animalPicNote(const QString& animalID, const QString& picID) const {
        for (const TAnimalRec& a : state.LocalAnimals)
            if (a.ID == animalID)
                for (int k = 1; k <= a.NrOfPics; ++k)
                    if (a.PicID[static_cast<size_t>(k)] == picID) return a.PicNote[static_cast<size_t>(k)];
        return QStringLiteral("(missing)");
    }
    TAnimalRec& animal(const QString& id) {
        for (TAnimalRec& a : state.LocalAnimals)
            if (a.ID == id) return a;
        ADD_FAILURE() << "no animal " << id.toStdString();
        return state.LocalAnimals.scratch();
    }
};

