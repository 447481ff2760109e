/*
 * Supplies start-up with decisions as plain values: switches, the working folder, a window
 * position, a timing line, a write test. Nothing here moves a window or shows a message; callers
 * act on the returned structs. Only the folder decision and the write test touch the disk, and
 * only the timing log keeps state between calls.
 */
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/FileWriter.h"

CommandLineSwitches ReadCommandLineSwitches(const QStringList& arguments) {
    CommandLineSwitches s;
    for (const QString& a : arguments) {
        if (a.compare(QLatin1String("UseTestCloudServer"), Qt::CaseInsensitive) == 0) s.UseTestCloudServer = true;
        if (a.compare(QLatin1String("UnvealCAMSettings"), Qt::CaseInsensitive) == 0) s.UnvealCAMSettings = true;
        if (a.compare(QLatin1String("ResetWindowsPos"), Qt::CaseInsensitive) == 0) s.ResetWindowsPos = true;
    }
    return s;
}

DataFolderDecision DecideDataFolder(const QString& startFolder, const QString& defaultDataFolder,
                                    const QString& settingsFileName) {
    DataFolderDecision d;
    if (QFileInfo(defaultDataFolder).isDir()) {
        d.WorkingFolder = defaultDataFolder;
        return d;
    }
    d.CreatedDefaultDataFolder = QDir().mkpath(defaultDataFolder);
    d.CouldNotCreate = !d.CreatedDefaultDataFolder;
    // The default folder has been created by now if it could be, so the next start returns early
    // above and no longer looks here.
    if (QFileInfo::exists(QDir(startFolder).filePath(settingsFileName))) {
        d.ShowSetHomeDirButton = true;
        d.WorkingFolder = startFolder;
    } else {
        // Also chosen when creation failed, so the folder may not exist: check CouldNotCreate
        // before using it.
        d.WorkingFolder = defaultDataFolder;
    }
    return d;
}

WindowPlacement ResetMainFormPosition(const QRect& window, const std::vector<QRect>& monitors, const QSize& desktop) {
    WindowPlacement p{window.topLeft(), false};
    bool onAMonitor = false;
    // Any overlap counts, so a window showing only a corner is not reset here.
    for (const QRect& m : monitors) onAMonitor = onAMonitor || m.intersects(window);
    if (!onAMonitor && !monitors.empty()) {
        p.topLeft = QPoint(monitors[0].left() + (monitors[0].width() - window.width()) / 2,
                           monitors[0].top() + (monitors[0].height() - window.height()) / 2);
        p.resetToMonitor = true;
    }
    // Touching the far edge already counts as beyond: on a 1920 wide desktop, an 800 wide window
    // at x 1120 moves to 560.
    if (p.topLeft.x() + window.width() >= desktop.width() || p.topLeft.x() < 0)
        p.topLeft.setX((desktop.width() - window.width()) / 2);
    if (p.topLeft.y() + window.height() >= desktop.height() || p.topLeft.y() < 0)
        p.topLeft.setY((desktop.height() - window.height()) / 2);
    return p;
}

QString PadStr(const QString& text, int width, bool padLeft) {
    const qsizetype n = width - text.size();
    // Text already at or over the width is returned whole, never cut.
    if (n <= 0) return text;
    const QString blanks(n, QLatin1Char(' '));
    return padLeft ? blanks + text : text + blanks;
}

void TStartupLog::MeasureTickCount(const QString& aString, int progress, qint64 nowMs) {
    ++counter_;
    // Zero means no line yet, so the first line reports 0 ms.
    if (previousTick_ <= 0) previousTick_ = nowMs;
    if (firstTick_ <= 0) firstTick_ = nowMs;
    log_ += QStringLiteral("%1: ").arg(counter_, 3, 10, QLatin1Char('0')) +
            PadStr(QString::number(nowMs - previousTick_), 8, true) + QStringLiteral(" [ms],  ") +
            QString::number(progress) + QStringLiteral("% -> ") + aString + QStringLiteral("\r\n");
    previousTick_ = nowMs;
}

bool IsFolderWritable(const QString& folder) {
    // A probe of a name of its own, made new and removed again: a file of the user's is never
    // opened.
    FileWriter probe(QDir(folder).filePath(QStringLiteral("test.txt")));
    // A partial write fails too: "Sample" has 6 bytes.
    return probe.open() && probe.write("Sample") == 6; // the probe goes with the writer
}
