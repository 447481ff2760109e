#pragma once
// The thumbnails of a list of picture files made ahead on worker threads while the caller works
// through the list (a pass that sends each picture with its thumbnail): Take gives a file's
// thumbnail as JpegThumbnail makes it, waiting for its worker when that is still at it. Only a few
// are made ahead of the last one taken, so that a long list holds no more than those in memory. A
// file not listed, or changed on disk since its thumbnail was made, is made on the caller's thread.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <future>
#include <memory>
#include <vector>

class TThumbnailsAhead {
public:
    TThumbnailsAhead(const QStringList& files, int MaxSize, int Compression);
    // Waits for the workers that started; those not started yet are dropped.
    ~TThumbnailsAhead();
    TThumbnailsAhead(const TThumbnailsAhead&) = delete;
    TThumbnailsAhead& operator=(const TThumbnailsAhead&) = delete;

    // The thumbnail of file; empty where JpegThumbnail gives none.
    QByteArray Take(const QString& file);
    // How many the workers made that were taken (for the benchmarks and tests).
    int TakenFromWorkers() const { return fromWorkers_; }

private:
    struct Made {
        QByteArray bytes;
        qint64 size = -1, modified = 0; // of the file when it was read
    };
    struct Job {
        QString file;
        std::future<Made> result; // valid once the job was handed to a worker
        bool taken = false;
    };
    void startUpTo(size_t end);

    const int maxSize_, compression_;
    std::vector<Job> jobs_;
    QHash<QString, std::vector<size_t>> byFile_;
    size_t next_ = 0;   // the first job not started
    size_t window_;     // how many run ahead of the last taken
    int fromWorkers_ = 0;
    QThreadPool pool_;
};
