#pragma once
// The settings file "Korvi.ini": 1478 lines without sections or keys, a line's number alone
// saying what it holds. LoadIniFile reads it into the model, the tank slots and the own salts;
// SaveIniFile writes it whole, and a "TankInfo.txt" into the folder of every named tank.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/AppState.h"
#include "storage/SecretStore.h"
#include "storage/SettingsLoader.h"
#include "storage/SettingsModel.h"

extern const QString kSettingsFileName;      // "Korvi.ini"
extern const QString kProtectedLineMarker;   // the start of a protected password line

struct TSettingsFolders {
    QString DefaultDataFolder; // the per-user folder of the program
    QString StartFolder;       // the program's own folder, where an older installation kept the file
    QString SettingsFolder;    // the folder the file is read from and written to
};

// The per-user folder of the settings file: GenericDataLocation + "/OrloCalculator".
QString DefaultSettingsFolder();
// The language (1..7) the settings file in the folder names, read without changing anything;
// 0 when there is none.
int SettingsFileLanguage(const QString& settingsFolder);
// The data folder the settings file in the folder names, read without changing anything; empty
// when there is none.
QString SettingsFileDataFolder(const QString& settingsFolder);
// Makes the settings file name dataFolder as the data folder (the restore: the restored settings
// take the folder the restore made). False when the file cannot be read or written; a damaged
// file, or one too short to name a data folder, stays as it is.
bool NameDataFolderInSettingsFile(const QString& settingsFile, const QString& dataFolder, QString* error = nullptr);

class TSettingsFile {
public:
    TSettingsFile(TSettingsModel& model, AppState& state, SecretStore& secrets);
    // The same with the loader of a window, to which its models and pages add their steps.
    TSettingsFile(TSettingsModel& model, AppState& state, SecretStore& secrets, TSettingsLoader& loader);
    ~TSettingsFile();
    TSettingsFile(const TSettingsFile&) = delete;
    TSettingsFile& operator=(const TSettingsFile&) = delete;

private:
    TSettingsLoader ownLoader_;

public:
    // What reading sets going (its own loader, or the window's).
    TSettingsLoader& Loader;
    TSettingsFolders Folders;
    // A move of the data completed at this start whose journal waits for the settings to name
    // its folder (storage/DataFolder.h).
    bool MovePending = false;
    // The lock file of a folder of such a move that another program holds: the move is neither
    // completed nor undone, and the start must not run on either folder.
    QString HeldMoveLockFile;

    // Reads the settings file; false when there is none (the first start).
    bool LoadIniFile();
    // Writes the settings file and the tanks' "TankInfo.txt"; false when nothing was written
    // (the settings were reset, a damaged file could not be kept, or the file could not be written).
    bool SaveIniFile();

    // The 1478 lines as they would be written now (passwords are handed to the secret store).
    QStringList BuildLines();
    // Why the last SaveIniFile could not write the file (a full disk, a read-only folder); empty
    // when it was written or was not to be written (after a reset, a damaged file not kept).
    const QString& SaveError() const { return saveError_; }
    // The error list of the last reading ("Error in Line:..." lines), empty when all lines read.
    const QString& ErrorText() const { return errorText_; }

    // The two passwords. Reading one asks the secret store, with its time limit, only the first
    // time it is needed in a run; setting one stores it at the next save.
    QString ProxyPassword() { return password(model_.EProxyPassword); }
    QString NimboPassword() { return password(model_.ENimboPassword); }
    void SetProxyPassword(const QString& value) { setPassword(model_.EProxyPassword, value); }
    void SetNimboPassword(const QString& value) { setPassword(model_.ENimboPassword, value); }

    TSettingsModel& model() { return model_; }

private:
    struct LineRule {
        std::function<QString()> write;
        std::function<bool(const QString&)> read; // false: the line is an error
    };
    void buildTable();
    void set(int line, LineRule rule);
    void prepareTankSlots();
    void stepAfterLine270();
    void applyAfterReading();
    void firstStart();
    bool preserveDamagedFile(const QString& path);
    void checkCurrentSaltNr();
    bool startFolderFileUsable() const;
    QString settingsPath() const;

    QString password(TProtectedValue& v);
    void setPassword(TProtectedValue& v, const QString& value);
    QString protectedLine(TProtectedValue& v, const QString& kind);
    void readProtectedLine(TProtectedValue& v, const QString& text, bool base64OldForm);
    void tellSecretsUnavailable();

    TSettingsModel& model_;
    AppState& state_;
    SecretStore& secrets_;
    std::vector<LineRule> table_; // index = line number
    QString errorText_;
    QString saveError_;
    bool secretsNoticeShown_ = false;
    bool ownSaltCountTooLarge_ = false; // line 701 held more own salts than there are rows
};

// ---- The value forms of the settings lines ----
// Booleans: true when the text with its outer blanks removed is "TRUE".
bool ReadIniBool(const QString& text);
// Integers: decimal digits with an optional sign; false for anything else.
bool ReadIniInt(QStringView text, int& value);
bool ReadIniInt64(const QString& text, qint64& value);
// Date-times: "DD/MM/YYYY", optionally followed by a blank and "hh:nn" or "hh:nn:ss"; false
// for anything else.
bool ReadIniDateTime(const QString& text, TDateTime& value);
