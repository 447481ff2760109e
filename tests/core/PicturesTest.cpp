/*
 * Runs the thumbnail, resampling, rotation, import and download checks on real files in a
 * temporary folder, then reads the results back and compares sizes and colours. The test photos
 * are plain red, blue and green areas, so that orientation and content can still be told after
 * lossy JPEG coding, within a tolerance. Resampling is tested on images in memory instead, with
 * exact or nearly exact values. Small sources are made inside each test, while the large photos
 * are written once before their suite and shared by its cases.
 */
#include "core/Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A picture whose left half is red and right half blue, top row green: rotations show.
QImage Marked(int w, int h) {
    // The green band is h / 8 rows by integer division: 5 rows for a height of 40, none below a
    // height of 8. Samples taken at half height therefore miss it.
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, y < h / 8 ? QColor(0, 200, 0) : x < w / 2 ? QColor(220, 0, 0) : QColor(0, 0, 220));
    return img;
}

// JPEG does not keep exact colours, so each channel may be off by the tolerance. Red, blue and
// green of the test pictures differ by at least 200 in two channels, so 40 cannot confuse them.
bool Near(QColor a, QColor b, int tolerance = 40) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// of its own and names such as "t.jpg" can be used again in another test. The folder goes away
// with the object.
class PicturesTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString Path(const QString& rel) const { return tmp.filePath(rel); }
    // A failed save is recorded with EXPECT, since ASSERT needs a function that returns nothing;
    // the path comes back either way.
    QString Jpeg(const QString& name, const QImage& img) {
        const QString p = Path(name);
        EXPECT_TRUE(img.save(p, "JPG", 95));
        return p;
    }
};

TEST_F(PicturesTest, ThumbnailSizes) {
    // The longer side becomes 640 and the other follows in proportion, also upwards: 320 x 240
    // grows to 640 x 480. For 1280 x 1 the height would be 640 × 1 / 1280 = 0.5, which
    // half-to-even rounding makes 0, so the expected 1 depends on the lower bound.
    const struct { int w, h, tw, th; } cases[] = {
        {4000, 3000, 640, 480}, {3000, 4000, 480, 640}, {1000, 1000, 640, 640}, {320, 240, 640, 480},
        {1280, 1, 640, 1},   // never narrower than one pixel
        {1000, 625, 640, 400}, // 640 × 625 / 1000 = 400 exactly
        {2000, 1025, 640, 328}, // 328.0
        {1280, 1001, 640, 500}, // 500.5: half to the even neighbour
        {1280, 1003, 640, 502}, // 501.5: half to the even neighbour
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailSize(QSize(c.w, c.h), 640), QSize(c.tw, c.th)) << c.w << "x" << c.h;
}

TEST_F(PicturesTest, ThumbnailFilesHaveTheSizesAndContent) {
    const struct { int w, h, tw, th; } cases[] = {{4000, 3000, 640, 480}, {3000, 4000, 480, 640}, {1000, 1000, 640, 640}, {320, 240, 640, 480}};
    for (const auto& c : cases) {
        // The size is part of both names, so no case reads a file that an earlier one left behind.
        const QString src = Jpeg(QStringLiteral("p%1x%2.jpg").arg(c.w).arg(c.h), Marked(c.w, c.h));
        const QString thumb = Path(QStringLiteral("p%1x%2_thumb.jpg").arg(c.w).arg(c.h));
        ASSERT_TRUE(Jpg2Thumbnail(src, thumb, kThumbnailMaxSize, kThumbnailQuality)) << c.w;
        const QImage t(thumb);
        // A wrong size ends the test here, as the sample points below are worked out from the
        // expected size.
        ASSERT_EQ(t.size(), QSize(c.tw, c.th)) << c.w;
        // The samples lie at a quarter and three quarters of the width, (160, 240) and (480, 240)
        // for 640 x 480, far from the red and blue border and from the green band, where scaling
        // mixes colours.
        EXPECT_TRUE(Near(t.pixelColor(c.tw / 4, c.th / 2), QColor(220, 0, 0))) << c.w;
        EXPECT_TRUE(Near(t.pixelColor(3 * c.tw / 4, c.th / 2), QColor(0, 0, 220))) << c.w;
    }
}

TEST_F(PicturesTest, ThumbnailFailures) {
    // The source is a good picture, so the calls that use it can fail only for their quality or
    // their target.
    const QString src = Jpeg("a.jpg", Marked(80, 60));
    EXPECT_FALSE(Jpg2Thumbnail(Path("missing.jpg"), Path("t.jpg"), 640, 60));
    // 0 and 101 lie just outside the quality range of 1 to 100.
    EXPECT_FALSE(Jpg2Thumbnail(src, Path("t.jpg"), 640, 0));
    EXPECT_FALSE(Jpg2Thumbnail(src, Path("t.jpg"), 640, 101));
    // Checked before the junk file is tried, so it speaks for the three calls above: a refused one
    // leaves no target behind.
    EXPECT_FALSE(QFileInfo::exists(Path("t.jpg")));
    QFile junk(Path("junk.jpg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_FALSE(Jpg2Thumbnail(Path("junk.jpg"), Path("t.jpg"), 640, 60));
    // The thumbnail's folder must exist already; unlike ImportPic, which stores into a TANK folder
    // that its test never makes, this call does not create it.
    EXPECT_FALSE(Jpg2Thumbnail(src, Path("no/folder/t.jpg"), 640, 60));
}

TEST_F(PicturesTest, SmoothResizeIsTheFixedPointInterpolation) {
    QImage src(3, 2, QImage::Format_RGB888);
    // The values are used as greys, so reading the red channel alone is enough below. The array is
    // indexed by row first, setPixel by column first.
    const int values[2][3] = {{0, 100, 200}, {50, 150, 250}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.setPixel(x, y, qRgb(values[y][x], values[y][x], values[y][x]));

    // Equal sizes copy exactly.
    QImage same(3, 2, QImage::Format_RGB888);
    // The target is allocated by the caller, and its size alone sets the scale.
    SmoothResizeBitmap(src, same);
    EXPECT_EQ(same, src);

    // 3 × 2 to 4 × 3: xstep = MulDiv(2, 65536, 4) = 32768, ystep = MulDiv(1, 65536, 3) = 21845.
    // Pixel (1, 1): cx 0, fx 32768; cy 0, fy 21845; w1 43691, w2 21846;
    // w12 = MulDiv(32768, 43691, 65536) = 21846 (21845.5 rounds up), w11 21845, w22 10923, w21 10923;
    // (0 × 21845 + 100 × 21846 + 50 × 10923 + 150 × 10923) >> 16 = 4369200 >> 16 = 66.
    QImage dst(4, 3, QImage::Format_RGB888);
    SmoothResizeBitmap(src, dst);
    EXPECT_EQ(qRed(dst.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(dst.pixel(1, 1)), 66);
    // Pixel (3, 2): cx 1, fx 32768; cy 0, fy 43690; w1 21846, w2 43691; w12 10923, w11 10923,
    // w22 21846, w21 21845: (100 × 10923 + 200 × 10923 + 150 × 21845 + 250 × 21846) >> 16 = 183.
    EXPECT_EQ(qRed(dst.pixel(3, 2)), 183);

    // A uniform source stays uniform at any size, a one-pixel-wide one too.
    for (QSize from : {QSize(5, 7), QSize(1, 4), QSize(2, 2)}) {
        QImage flat(from, QImage::Format_RGB888);
        // The 255 shows up weights that do not add up to 65536: with a sum of 65535 the shift
        // would give 255 × 65535 >> 16 = 254.
        flat.fill(QColor(12, 34, 255));
        QImage big(700, 9, QImage::Format_RGB888);
        SmoothResizeBitmap(flat, big);
        // One flag gathers all 6300 pixels, so a fault is reported once for each source size and
        // not once for each pixel.
        bool uniform = true;
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x) uniform = uniform && big.pixelColor(x, y) == QColor(12, 34, 255);
        EXPECT_TRUE(uniform) << from.width() << "x" << from.height();
    }
}

TEST_F(PicturesTest, HermiteAveragesWhenShrinking) {
    // Stripes one pixel wide: halving blends them to grey, where a nearest-pixel pick would not.
    QImage stripes(40, 4, QImage::Format_RGB888);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 4; ++y) stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QImage half = HermiteResample(stripes, QSize(20, 2));
    ASSERT_EQ(half.size(), QSize(20, 2));
    // The mean of 255 and 0 is 127.5, hence 128 give or take 1. Columns 0 and 19 are left out
    // because they have neighbours on one side only.
    for (int x = 1; x < 19; ++x) EXPECT_NEAR(qRed(half.pixel(x, 1)), 128, 1) << x;
    QImage flat(30, 30, QImage::Format_RGB888);
    flat.fill(QColor(10, 120, 240));
    // One call enlarges the width from 30 to 77 and shrinks the height from 30 to 13. The corners
    // must keep the exact colour, so the weights have to be normalised at the borders too.
    const QImage grown = HermiteResample(flat, QSize(77, 13));
    EXPECT_EQ(grown.pixelColor(0, 0), QColor(10, 120, 240));
    EXPECT_EQ(grown.pixelColor(76, 12), QColor(10, 120, 240));
}

TEST_F(PicturesTest, RotateBothWays) {
    const QString p = Jpeg("r.jpg", Marked(80, 40));
    // The file is rewritten in place and each later step turns the result of the one before, so
    // the order of the calls matters. The green rows 0 to 4 of the 80 x 40 picture become columns
    // 39 to 35, which is why (38, 40) is sampled.
    ASSERT_TRUE(RotateAndSaveJPG(p, false)); // clockwise: the left (red) half comes on top
    QImage img(p);
    ASSERT_EQ(img.size(), QSize(40, 80));
    EXPECT_TRUE(Near(img.pixelColor(20, 10), QColor(220, 0, 0)));
    EXPECT_TRUE(Near(img.pixelColor(20, 70), QColor(0, 0, 220)));
    EXPECT_TRUE(Near(img.pixelColor(38, 40), QColor(0, 200, 0))); // the top row went right

    ASSERT_TRUE(RotateAndSaveJPG(p, false)); // now upside down: the green row at the bottom
    img.load(p);
    ASSERT_EQ(img.size(), QSize(80, 40));
    EXPECT_TRUE(Near(img.pixelColor(40, 38), QColor(0, 200, 0)));
    EXPECT_TRUE(Near(img.pixelColor(10, 20), QColor(0, 0, 220)));

    // Two turns clockwise and one back equal a single clockwise turn, so the expected values are
    // those of the first step. The JPEG has been coded four times by now, which the tolerance of
    // Near has to cover.
    ASSERT_TRUE(RotateAndSaveJPG(p, true)); // counter-clockwise: the green row goes right again
    img.load(p);
    ASSERT_EQ(img.size(), QSize(40, 80));
    EXPECT_TRUE(Near(img.pixelColor(38, 40), QColor(0, 200, 0)));
    EXPECT_TRUE(Near(img.pixelColor(20, 10), QColor(220, 0, 0)));

    EXPECT_FALSE(RotateAndSaveJPG(Path("missing.jpg"), true));
}

TEST_F(PicturesTest, ImportPic) {
    QImage png(600, 400, QImage::Format_ARGB32);
    png.fill(QColor(0, 0, 0, 0)); // transparent: stored white, not black
    ASSERT_TRUE(png.save(Path("in.png"), "PNG"));
    const QString wide = Jpeg("wide.jpg", Marked(4000, 3000));
    QFile junk(Path("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no picture");
    junk.close();
    // A JPEG cut short (it still decodes, grey where its data are missing), and a whole one with
    // data a camera appended after the picture.
    QFile wideFile(wide);
    ASSERT_TRUE(wideFile.open(QIODevice::ReadOnly));
    const QByteArray wideBytes = wideFile.readAll();
    wideFile.close();
    // The appended data hold zero bytes, so their length is given: 4 + 21 = 25. The literal is
    // split after \x18 because the f that follows would otherwise be read as another hex digit.
    for (const auto& [name, bytes] : {std::pair{"cut.jpg", wideBytes.left(wideBytes.size() * 2 / 3)},
                                      std::pair{"appended.jpg", wideBytes + QByteArray("\0\0\0\x18" "ftypmp42 motion photo", 25)}}) {
        // Declared inside the loop, so that its destructor closes and flushes the file before
        // ImportPic reads it.
        QFile out(Path(QString::fromLatin1(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    // An empty picked path stands for a cancelled choice, and a limit of 0 for no limit. The limit
    // applies to the longer side: 4000 x 3000 at 1280 gives 1280 x 960.
    const struct { const char* what; QString picked; int limit; int code; QSize stored; } cases[] = {
        {"a PNG under the limit keeps its size", Path("in.png"), 1280, ImportPicStored, QSize(600, 400)},
        {"a wide JPEG is brought to the limit", wide, 1280, ImportPicStored, QSize(1280, 960)},
        {"without a limit the size stays", wide, 0, ImportPicStored, QSize(4000, 3000)},
        {"cancelled", QString(), 1280, ImportPicCancelled, QSize()},
        {"not a picture", Path("junk.png"), 1280, ImportPicLoadFailed, QSize()},
        {"a JPEG cut short", Path("cut.jpg"), 1280, ImportPicLoadFailed, QSize()},
        {"a JPEG with data after its end", Path("appended.jpg"), 1280, ImportPicStored, QSize(1280, 960)},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own target, so the check that a failed import leaves no file cannot
        // be upset by an earlier success.
        const QString target = Path(QStringLiteral("TANK/%1.jpg").arg(++n));
        // ImportPic asks for the source through the callback, which here answers at once with the
        // case's path.
        EXPECT_EQ(ImportPic(target, c.limit, [&] { return c.picked; }), c.code) << c.what;
        if (c.code != ImportPicStored) {
            EXPECT_FALSE(QFileInfo::exists(target)) << c.what;
            continue;
        }
        QImageReader reader(target);
        // The format is asked before read(), as QImageReader expects. A PNG source has to come out
        // as JPEG too.
        EXPECT_EQ(reader.format(), "jpeg") << c.what;
        const QImage stored = reader.read();
        EXPECT_EQ(stored.size(), c.stored) << c.what;
        if (c.picked == Path("in.png")) EXPECT_TRUE(Near(stored.pixelColor(300, 200), Qt::white, 3)) << c.what;
        else EXPECT_TRUE(Near(stored.pixelColor(stored.width() / 4, stored.height() / 2), QColor(220, 0, 0))) << c.what;
    }
}

} // namespace

namespace {

// Photos of many megapixels, made once for the cases below: left half red, right half blue.
class LargePhotos : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, when no fixture object exists yet; that is why
    // the folder and the helpers are static.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        for (const QSize size : {QSize(8000, 6000), QSize(12000, 9000)}) {
            // At three bytes a pixel the larger picture takes 324 MB. It lives for one pass of the
            // loop only, so the two are never held together.
            QImage img(size, QImage::Format_RGB888);
            img.fill(QColor(0, 0, 220));
            QPainter p(&img);
            p.fillRect(0, 0, size.width() / 2, size.height(), QColor(220, 0, 0));
            // Painting has to be finished before the image is saved.
            p.end();
            ASSERT_TRUE(img.save(Photo(size), "JPG", 90));
        }
    }
    // Deleting the QTemporaryDir also removes the photos from the disk.
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // The setup and the tests both derive the name from the size, so they agree on the file. It
    // needs dir, and so works only between the suite's setup and teardown.
    static QString Photo(QSize size) { return dir->filePath(QStringLiteral("%1x%2.jpg").arg(size.width()).arg(size.height())); }
    static bool RedLeftBlueRight(const QImage& img) {
        return Near(img.pixelColor(img.width() / 4, img.height() / 2), QColor(220, 0, 0)) &&
               Near(img.pixelColor(img.width() * 3 / 4, img.height() / 2), QColor(0, 0, 220));
    }
    static QTemporaryDir* dir;
};
QTemporaryDir* LargePhotos::dir = nullptr;

} // namespace

// A phone's 48 megapixels and 12000 x 9000 lie above what the image library decodes by default.
TEST_F(LargePhotos, ImportAndThumbnailLikeSmallOnes) {
    const struct { QSize photo; int limit; QSize stored; } cases[] = {
        {{8000, 6000}, 1920, {1920, 1440}},
        {{12000, 9000}, 1920, {1920, 1440}},
        {{8000, 6000}, 0, {8000, 6000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 with the limit %3").arg(c.photo.width()).arg(c.photo.height()).arg(c.limit).toStdString());
        const QString target = dir->filePath(QStringLiteral("TANK/imported.jpg"));
        ASSERT_EQ(ImportPic(target, c.limit, [&] { return Photo(c.photo); }), ImportPicStored);
        // LoadPicture and not a plain QImage, because the case without a limit stores all 48
        // megapixels.
        const QImage stored = LoadPicture(target);
        EXPECT_EQ(stored.size(), c.stored);
        EXPECT_TRUE(RedLeftBlueRight(stored));
        // All cases share one target, so it is removed to make sure that the next case reads its
        // own result.
        QFile::remove(target);
    }
    for (const QSize photo : {QSize(8000, 6000), QSize(12000, 9000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(photo.width()).arg(photo.height()).toStdString());
        const QString thumb = dir->filePath(QStringLiteral("thumb.jpg"));
        ASSERT_TRUE(Jpg2Thumbnail(Photo(photo), thumb, kThumbnailMaxSize, kThumbnailQuality));
        const QImage t = LoadPicture(thumb);
        EXPECT_EQ(t.size(), QSize(640, 480));
        EXPECT_TRUE(RedLeftBlueRight(t));
        // Shown on a screen, and whole.
        const QImage shown = LoadPicture(Photo(photo), QSize(1920, 1080));
        EXPECT_GE(shown.width(), 1920);
        EXPECT_GE(shown.height(), 1080);
        EXPECT_LE(shown.width(), photo.width() / 2);
        EXPECT_TRUE(RedLeftBlueRight(shown));
        // Without a size the picture comes back in full.
        EXPECT_EQ(LoadPicture(Photo(photo)).size(), photo);
    }
}

// What a download must be before it may replace a picture.
TEST_F(PicturesTest, ACompletePictureIsAWholeOneThatDecodes) {
    const QString whole = Jpeg("whole.jpg", Marked(300, 200));
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray jpeg = f.readAll();
    f.close();
    QImage png(30, 20, QImage::Format_ARGB32);
    png.fill(Qt::green);
    ASSERT_TRUE(png.save(Path("whole.png"), "PNG"));
    QFile pf(Path("whole.png"));
    ASSERT_TRUE(pf.open(QIODevice::ReadOnly));
    const QByteArray pngBytes = pf.readAll();
    // A cut JPEG may still decode, so decoding alone would not tell the short ones. The trailing
    // data end in FF D8 FF, the start of another JPEG, which must not spoil the whole picture
    // before them.
    const struct { const char* what; QByteArray bytes; bool complete; } cases[] = {
        {"a whole JPEG", jpeg, true},
        {"a whole PNG", pngBytes, true},
        {"a JPEG cut short", jpeg.left(jpeg.size() * 2 / 3), false},
        {"a JPEG without its last byte", jpeg.chopped(1), false},
        {"a JPEG with data after its end", jpeg + QByteArray("trailing data of a camera \xFF\xD8\xFF"), true},
        {"a JPEG cut inside its header", jpeg.left(40), false},
        {"a PNG cut short", pngBytes.left(pngBytes.size() / 2), false},
        {"an error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"a short JSON reply", "{\"response\":\"ERROR\"}", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        // The one name is written anew for every case, truncated so that no tail of a longer body
        // remains. Its ending says nothing about the kind, which has to come from the bytes.
        QFile out(Path("download.bin"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closed before the check, so that all bytes are in the file when it is read.
        out.close();
        EXPECT_EQ(IsCompletePicture(Path("download.bin")), c.complete) << c.what;
    }
    EXPECT_FALSE(IsCompletePicture(Path("missing.jpg")));
}
