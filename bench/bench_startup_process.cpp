// The program's start as a whole process, offscreen: from the start to the main window shown and
// the event loop idle, then the normal close (ORLO_QUIT_WHEN_IDLE=1). Measured beside a bare Qt 6
// window (bench/bare_window) in the same run, with a settings file of two tanks and with none (the
// first start); beside them the same bare window linked to the program's shared libraries, which
// shows what loading them alone costs, and that window showing a line of text, which adds the first
// font every window with a caption loads. The runs of the five take turns. Prints the median wall and processor time of
// each and their ratios to the bare window. ORLO_BENCH_STARTUP_RUNS runs of each, 9 by default.
// ORLO_BENCH_STARTUP_KEEP names a file that receives the two tanks' settings file, for a profiler.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ProgramProcess.h"
#include "support/SettingsFixture.h"

namespace {

struct Subject {
    const char* what;
    QString program;
    QByteArray settings; // empty: no settings file
    std::vector<double> wallMs, cpuMs;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int asked = qEnvironmentVariableIntValue("ORLO_BENCH_STARTUP_RUNS");
    const int runs = asked > 0 ? asked : 9;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fputs("no temporary folder\n", stderr);
        return 1;
    }
    const QByteArray twoTanks = SettingsFileOfTanks(dir.filePath(QStringLiteral("template")),
                                                    {{QStringLiteral("Reef"), 400, 40, 35.2}, {QStringLiteral("Nano"), 60, 6, 34.8}}, 35.2);
    if (twoTanks.isEmpty()) {
        std::fputs("the settings file of two tanks could not be written\n", stderr);
        return 1;
    }
    if (const QString keep = qEnvironmentVariable("ORLO_BENCH_STARTUP_KEEP"); !keep.isEmpty() && !WriteWholeFile(keep, twoTanks)) {
        std::fputs("the settings file to keep could not be written\n", stderr);
        return 1;
    }
    std::vector<Subject> subjects = {
        {"bare Qt 6 window", QStringLiteral(ORLO_BARE_WINDOW), {}, {}, {}},
        {"bare window, program's libraries", QStringLiteral(ORLO_BARE_WINDOW_LINKED), {}, {}, {}},
        {"the same with a line of text", QStringLiteral(ORLO_BARE_WINDOW_TEXT), {}, {}, {}},
        {"OrloCalculator, two tanks", QStringLiteral(ORLO_PROGRAM), twoTanks, {}, {}},
        {"OrloCalculator, first start", QStringLiteral(ORLO_PROGRAM), {}, {}, {}},
    };
    for (int r = 0; r < runs; ++r) {
        for (size_t s = 0; s < subjects.size(); ++s) {
            Subject& subject = subjects[s];
            ProgramProcess run(dir.filePath(QStringLiteral("run%1_%2").arg(r).arg(s)));
            if (!subject.settings.isEmpty() && !WriteWholeFile(run.settingsPath(), subject.settings)) {
                std::fputs("the settings file could not be written\n", stderr);
                return 1;
            }
            if (!run.start(subject.program, {"ORLO_QUIT_WHEN_IDLE=1"}) || !run.ended(std::chrono::seconds(120)) ||
                run.howEnded() != "exit code 0") {
                std::fputs((QString::fromLatin1(subject.what) + QStringLiteral(": ") + QString::fromStdString(run.howEnded()) +
                            QLatin1Char('\n') + run.output()).toLocal8Bit().constData(), stderr);
                return 1;
            }
            subject.wallMs.push_back(std::chrono::duration<double, std::milli>(run.wallTime()).count());
            subject.cpuMs.push_back(std::chrono::duration<double, std::milli>(run.cpuTime()).count());
        }
    }
    // Numbers through QString, never through the C library's locale.
    const auto ms = [](double v) { return QString::number(v, 'f', 0).rightJustified(10); };
    const auto ratio = [](double v) { return (QString::number(v, 'f', 2) + QLatin1Char('x')).rightJustified(12); };
    const double bareWall = median(subjects[0].wallMs), bareCpu = median(subjects[0].cpuMs);
    QString table = QStringLiteral("start to shown and idle, then close; median of %1 runs\n").arg(runs);
    table += QString().leftJustified(34) + QStringLiteral("    wall ms     cpu ms   wall ratio    cpu ratio\n");
    for (const Subject& s : subjects) {
        const double wall = median(s.wallMs), cpu = median(s.cpuMs);
        table += QString::fromLatin1(s.what).leftJustified(34) + QLatin1Char(' ') + ms(wall) + QLatin1Char(' ') + ms(cpu) +
                 QLatin1Char(' ') + ratio(wall / bareWall) + QLatin1Char(' ') + ratio(cpu / bareCpu) + QLatin1Char('\n');
    }
    std::fputs(table.toLocal8Bit().constData(), stdout);
    return 0;
}
