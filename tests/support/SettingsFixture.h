#pragma once
// A settings file of given tanks, written by the settings file itself over a fresh installation's
// start values, with the running version (no version history at the next start) and fixed
// identifiers. For the tests and benchmarks that start the program as a process. Header only:
// the benchmarks use it without the test libraries.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <vector>

#include "core/AppState.h"
#include "core/FormatSettings.h"
#include "core/Units.h"
#include "core/Version.h"
#include "i18n/TextTable.h"
#include "storage/SecretStore.h"
#include "storage/SettingsFile.h"
#include "storage/TextFile.h"
#include "tables/BuiltInTables.h"

struct FixtureTank {
    QString name;
    double litres = 0;
    double waterChangeLitres = 0;
    double salinity = 0; // psu, the measured and the target value
    std::function<void(TTAnkRec&)> more = {}; // whatever else the record holds
};

// The bytes of the file, empty when it could not be written. The folder is used to write it and
// removed: the data folder the file names is then gone, so each start keeps its own. more: whatever
// else the settings hold.
inline QByteArray SettingsFileOfTanks(const QString& folder, const std::vector<FixtureTank>& tanks, double salinity,
                                      const std::function<void(TSettingsModel&)>& more = {}) {
    FillUiTextTable();
    FillBuiltInTables();
    InitFormatSettings();
    TSettingsModel model;
    AppState state;
    MemorySecretStore secrets;
    model.LocalUserID = QStringLiteral("5A4B3C2D-1E0F-4A3B-8C9D-0E1F2A3B4C5D");
    model.LastTankID = QStringLiteral("0F1E2D3C-4B5A-4968-8776-655443322110-0001-000000000001");
    TSettingsFile file(model, state, secrets);
    file.Folders.DefaultDataFolder = folder;
    file.Folders.StartFolder = folder + QStringLiteral("/start");
    file.Folders.SettingsFolder = folder;
    const QString path = folder + QStringLiteral("/") + kSettingsFileName;
    QDir().mkpath(folder);
    if (!WriteTextFileLines(path, {}) || !file.LoadIniFile()) return {};
    SetCurrentLanguage(2);
    state.Units.System = 1;
    model.DataFolder = folder;
    model.OwnVersionText = ProgramVersionText();
    model.StoredVersionText = ProgramVersionText();
    model.SESalinity = salinity;
    model.SelectedTankAtStart = 0;
    for (size_t i = 0; i < tanks.size() && i < static_cast<size_t>(MaxTanks); ++i) {
        TTAnkRec& t = state.TankList[i];
        t.name = tanks[i].name;
        t.Vol = tanks[i].litres;
        t.WWvol = tanks[i].waterChangeLitres;
        t.salActual = tanks[i].salinity;
        t.salTarget = tanks[i].salinity;
        if (tanks[i].more) tanks[i].more(t);
        model.TankChooser.append(t.name);
    }
    if (more) more(model);
    QByteArray bytes;
    if (file.SaveIniFile()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
    QDir(folder).removeRecursively();
    return bytes;
}
