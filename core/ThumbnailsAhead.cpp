#include "core/ThumbnailsAhead.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include "core/Pictures.h"

namespace {

constexpr int kWorkers = 4;

// What tells a file changed: its size and the time it was last written, in milliseconds.
void Stamp(const QString& file, qint64* size, qint64* modified) {
    const QFileInfo info(file);
    *size = info.exists() ? info.size() : -1;
    *modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

} // namespace

TThumbnailsAhead::TThumbnailsAhead(const QStringList& files, int MaxSize, int Compression)
    : maxSize_(MaxSize), compression_(Compression) {
    // A few workers at the lowest priority, one processor left to the pass: a worker takes about
    // as long for one thumbnail as the pass takes to send two pictures, and the workers must not
    // slow the pass's own thread.
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, kWorkers);
    pool_.setMaxThreadCount(threads);
    pool_.setThreadPriority(QThread::IdlePriority);
    window_ = static_cast<size_t>(4 * threads);
    jobs_.reserve(static_cast<size_t>(files.size()));
    for (const QString& f : files) {
        byFile_[f].push_back(jobs_.size());
        jobs_.push_back(Job{f, {}, false});
    }
    startUpTo(window_);
}

TThumbnailsAhead::~TThumbnailsAhead() {
    pool_.clear();
    pool_.waitForDone();
}

void TThumbnailsAhead::startUpTo(size_t end) {
    for (end = std::min(end, jobs_.size()); next_ < end; ++next_) {
        Job& job = jobs_[next_];
        auto promise = std::make_shared<std::promise<Made>>();
        job.result = promise->get_future();
        pool_.start([promise, file = job.file, max = maxSize_, quality = compression_] {
            Made made;
            Stamp(file, &made.size, &made.modified);
            made.bytes = JpegThumbnail(file, max, quality);
            promise->set_value(std::move(made));
        });
    }
}

QByteArray TThumbnailsAhead::Take(const QString& file) {
    const auto listed = byFile_.constFind(file);
    if (listed != byFile_.cend()) {
        for (size_t i : *listed) {
            Job& job = jobs_[i];
            if (job.taken) continue;
            job.taken = true;
            const bool started = job.result.valid();
            // The caller went past the jobs not started before this one: they are not made ahead.
            next_ = std::max(next_, i + 1);
            startUpTo(i + 1 + window_);
            if (!started) break;
            const Made made = job.result.get();
            qint64 size = 0, modified = 0;
            Stamp(file, &size, &modified);
            if (size != made.size || modified != made.modified) break;
            ++fromWorkers_;
            return made.bytes;
        }
    }
    return JpegThumbnail(file, maxSize_, compression_);
}
