#pragma once
// The model side of start-up: the command-line switches, the data-folder decision, the window
// position check, the in-memory timing log and the folder write test.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

struct CommandLineSwitches {
    bool UseTestCloudServer = false; // the service's test root instead of the production root
    bool UnvealCAMSettings = false;  // show the Ca/Alk/Mg controls that the chosen recipe hides
    bool ResetWindowsPos = false;    // put the main window at the top-left corner
};
// Each argument is compared whole, without regard to case.
CommandLineSwitches ReadCommandLineSwitches(const QStringList& arguments);

struct DataFolderDecision {
    QString WorkingFolder;
    bool ShowSetHomeDirButton = false; // an old installation keeps its settings in the start folder
    bool CreatedDefaultDataFolder = false;
    bool CouldNotCreate = false;
};
// Creates the default data folder when it is missing. An old installation (a settings file in the
// start folder while the default data folder did not exist) works in its start folder for this run.
DataFolderDecision DecideDataFolder(const QString& startFolder, const QString& defaultDataFolder,
                                    const QString& settingsFileName = QStringLiteral("Korvi.ini"));

struct WindowPlacement {
    QPoint topLeft;
    bool resetToMonitor = false; // the window lay on no monitor: tell the user
};
// Moves a window back onto the visible area: onto monitor 0 when it lies on none, and centred on
// an axis where it reaches beyond the desktop.
WindowPlacement ResetMainFormPosition(const QRect& window, const std::vector<QRect>& monitors, const QSize& desktop);

// Pads text with blanks to width, before it (padLeft) or after it.
QString PadStr(const QString& text, int width, bool padLeft);

// The start-up timing log: kept in memory only.
class TStartupLog {
public:
    // Appends "NNN: <ms since the last line, 8 wide> [ms],  <progress>% -> text".
    void MeasureTickCount(const QString& aString, int progress, qint64 nowMs);
    const QString& text() const { return log_; }

private:
    QString log_;
    int counter_ = 0;
    qint64 firstTick_ = 0, previousTick_ = 0;
};

// Whether a file can be written in folder (a probe of a new name of its own is written and removed).
bool IsFolderWritable(const QString& folder);
