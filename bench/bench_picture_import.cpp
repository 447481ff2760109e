// The peak memory of importing one photo of many megapixels ("peak_MiB": the most the process
// held while the import ran, less what it held before), with the picture-size limits of the
// settings page: a 48 megapixel phone photo and one of 12000 x 9000, as JPEGs made here. The
// reduced imports decode the photo at a fraction of its size, so they never hold it whole.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "core/Pictures.h"

namespace {

// VmHWM or VmRSS of this process in KiB, from /proc/self/status.
long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return -1;
}

// Starts the high-water mark of the memory held anew from what is held now (Linux).
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

QString photo(QSize size) {
    const QString path = folder().filePath(QStringLiteral("%1x%2.jpg").arg(size.width()).arg(size.height()));
    if (!QFile::exists(path)) {
        QImage img(size, QImage::Format_RGB888);
        img.fill(QColor(0, 0, 220));
        QPainter p(&img);
        p.fillRect(0, 0, size.width() / 2, size.height(), QColor(220, 0, 0));
        p.end();
        img.save(path, "JPG", 90);
    }
    return path;
}

// Arguments: the photo's width and height, and the width limit (0: none).
void BM_ImportPhoto(benchmark::State& st) {
    const QString source = photo(QSize(int(st.range(0)), int(st.range(1))));
    const QString target = folder().filePath(QStringLiteral("imported.jpg"));
    double peakMiB = 0;
    for (auto _ : st) {
        QFile::remove(target);
        if (!resetPeak()) {
            st.SkipWithError("the memory high-water mark cannot be reset here");
            return;
        }
        const long before = statusKiB("VmRSS:");
        if (ImportPic(target, int(st.range(2)), [&] { return source; }) != ImportPicStored) {
            st.SkipWithError("the import failed");
            return;
        }
        peakMiB = std::max(peakMiB, (statusKiB("VmHWM:") - before) / 1024.0);
    }
    st.counters["peak_MiB"] = peakMiB;
}

} // namespace

BENCHMARK(BM_ImportPhoto)
    ->ArgNames({"width", "height", "limit"})
    ->Args({8000, 6000, 1920})
    ->Args({12000, 9000, 1920})
    ->Args({8000, 6000, 0})
    ->Args({12000, 9000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
