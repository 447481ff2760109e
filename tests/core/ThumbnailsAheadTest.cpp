#include "core/ThumbnailsAhead.h"

#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/Pictures.h"

namespace {

class ThumbnailsAhead : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // A picture of its own colour per number, so that a thumbnail of the wrong file shows.
    QString Photo(int n, QSize size = QSize(480, 320)) {
        QImage img(size, QImage::Format_RGB888);
        img.fill(QColor::fromHsv((n * 37) % 360, 200, 200));
        QPainter(&img).fillRect(0, 0, size.width() / 3, size.height() / 3, Qt::white);
        const QString path = tmp.filePath(QStringLiteral("p%1.jpg").arg(n));
        EXPECT_TRUE(img.save(path, "JPG", 90));
        return path;
    }
    static QByteArray Direct(const QString& file) { return JpegThumbnail(file, kThumbnailMaxSize, kThumbnailQuality); }
};

// Taken in the order of the list, each thumbnail is the one made on the caller's thread, byte
// for byte, and came from a worker.
TEST_F(ThumbnailsAhead, TheSameThumbnailsAsMadeHere) {
    QStringList files;
    for (int i = 0; i < 24; ++i) files << Photo(i);
    TThumbnailsAhead ahead(files, kThumbnailMaxSize, kThumbnailQuality);
    for (const QString& f : files) {
        const QByteArray made = ahead.Take(f);
        ASSERT_FALSE(made.isEmpty()) << f.toStdString();
        EXPECT_EQ(made, Direct(f)) << f.toStdString();
    }
    EXPECT_EQ(ahead.TakenFromWorkers(), files.size());
}

// Whatever the caller takes, it gets the thumbnail of the file as it is when it takes it.
TEST_F(ThumbnailsAhead, TakesWhatTheFileHoldsNow) {
    const QString a = Photo(1), b = Photo(2), c = Photo(3), unlisted = Photo(4);
    TThumbnailsAhead ahead({a, b, c, a}, kThumbnailMaxSize, kThumbnailQuality);
    // Made ahead, then the file replaced by another picture (a rotation, say).
    const QByteArray first = ahead.Take(a);
    EXPECT_EQ(first, Direct(a));
    QFile::remove(b);
    ASSERT_TRUE(QFile::copy(c, b));
    QFile f(b);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(ahead.Take(b), Direct(c)) << "the new picture's thumbnail, not the one made before";
    EXPECT_EQ(ahead.Take(unlisted), Direct(unlisted));
    // A file listed twice is taken twice; one that went missing has none.
    EXPECT_EQ(ahead.Take(a), first);
    QFile::remove(c);
    EXPECT_TRUE(ahead.Take(c).isEmpty());
    EXPECT_TRUE(ahead.Take(tmp.filePath("never.jpg")).isEmpty());
}

// Passed over, dropped or taken out of order: nothing is lost and nothing waits for ever.
TEST_F(ThumbnailsAhead, OutOfOrderAndUntaken) {
    QStringList files;
    for (int i = 0; i < 40; ++i) files << Photo(i, QSize(200, 150));
    {
        TThumbnailsAhead ahead(files, kThumbnailMaxSize, kThumbnailQuality);
        EXPECT_EQ(ahead.Take(files[30]), Direct(files[30]));
        EXPECT_EQ(ahead.Take(files[2]), Direct(files[2]));
        EXPECT_EQ(ahead.Take(files[39]), Direct(files[39]));
        // The rest is never taken: the destructor waits for what runs and drops the others.
    }
    TThumbnailsAhead none({}, kThumbnailMaxSize, kThumbnailQuality);
    EXPECT_EQ(none.Take(files[0]), Direct(files[0]));
}

// The image library's allocation limit is one for the process. Pictures read at once on several
// threads, each raising it for itself, leave it as it was, and none is refused meanwhile.
TEST_F(ThumbnailsAhead, TheAllocationLimitIsPutBackAfterReadsOnManyThreads) {
    const int before = QImageReader::allocationLimit();
    // 1 MB: each of these pictures needs more while it is read.
    QImageReader::setAllocationLimit(1);
    QStringList files;
    for (int i = 0; i < 32; ++i) files << Photo(i, QSize(700, 500));
    {
        TThumbnailsAhead ahead(files, kThumbnailMaxSize, kThumbnailQuality);
        for (const QString& f : files) EXPECT_FALSE(ahead.Take(f).isEmpty()) << f.toStdString();
    }
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
    QImageReader::setAllocationLimit(before);
}

} // namespace
