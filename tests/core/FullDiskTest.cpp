// The saves of core on a really full disk: the file writer itself, pictures, thumbnails, imported
// pictures and the copies of the data-folder move. A save that does not fit is refused and leaves
// the old file whole.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/SmallDisk.h"
#include "core/FileWriter.h"
#include "core/Files.h"
#include "core/Pictures.h"

namespace {

// A picture of noise: its JPEG is large for its size, so that small ones exceed a page or two.
QImage Noise(int w, int h, quint32 seed) {
    QRandomGenerator random(seed);
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, random.generate() & 0xFFFFFF);
    return img;
}

QByteArray Lines(int count) {
    QByteArray b;
    for (int i = 0; i < count; ++i) b += "measurement " + QByteArray::number(i) + ";34,8;420;1350\r\n";
    return b;
}

} // namespace

TEST(FullDisk, TheFileWriterAndEveryPictureSaveRefuseWhatDoesNotFitAndKeepTheOldFile) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    QTemporaryDir sources;
    const QString picture = sources.filePath("source.jpg");
    ASSERT_TRUE(Noise(400, 300, 7).save(picture, "JPG", 95));
    const QByteArray content = Lines(900); // about 30 KiB
    CheckSavesOnAFullDisk({
        {"the whole file at once", "TankInfo.txt", [&](const QString& t) { return WriteWholeFile(t, content); }},
        {"a file in pieces", "MeasurementData.bin",
         [&](const QString& t) {
             qsizetype at = 0;
             return WriteWholeFile(t, [&](QByteArray& piece) {
                 if (at >= content.size()) return false;
                 piece = content.mid(at, 1000);
                 at += piece.size();
                 return true;
             });
         }},
        {"a picture", "picture.jpg", [](const QString& t) { return SaveJpeg(Noise(160, 120, 3), t, 90); }},
        {"a thumbnail", "thumb.jpg", [&](const QString& t) { return Jpg2Thumbnail(picture, t, 160, 95); }},
        {"an imported picture", "imported.jpg",
         [&](const QString& t) { return ImportPic(t, 1024, [&] { return picture; }) == ImportPicStored; }},
        {"a copy", "copy.jpg", [&](const QString& t) { return CopyFileEx(picture, t, false).ok; }},
    });
}

TEST(FullDisk, AFailedWriteSticksAndTheCommitRefuses) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    SmallDisk disk(256 * 1024);
    ASSERT_TRUE(disk.mounted()) << disk.error().toStdString();
    const QString target = disk.filePath("Calendar.txt");
    ASSERT_TRUE(WriteWholeFile(target, "old"));
    ASSERT_TRUE(disk.LeaveFree(0));
    FileWriter w(target);
    ASSERT_TRUE(w.open()); // a new empty file needs no page
    EXPECT_EQ(w.write(Lines(10)), -1);
    // A caller that overlooks the failed write cannot save the file all the same.
    EXPECT_FALSE(w.ok());
    EXPECT_FALSE(w.commit());
    EXPECT_FALSE(w.errorString().isEmpty());
    disk.Unfill();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Calendar.txt"});
}
