// A downloaded body replaces a picture only when it is a whole one: the structure walk of JPEG
// and PNG files against whole pictures of every kind the image library writes, the same bytes
// cut at every place (every mark and chunk boundary among them), and bodies that are no picture
// or one the decoder would refuse.
#include "core/PictureCheck.h"
#include "core/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

namespace {

// A picture with noise, so that its entropy-coded data hold stuffed FF bytes.
QImage Noisy(int w, int h, QImage::Format format = QImage::Format_RGB888) {
    QImage img(w, h, format);
    quint32 x = 12345;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) {
            x = x * 1103515245u + 12345u;
            img.setPixelColor(i, y, QColor((x >> 8) & 0xFF, (x >> 16) & 0xFF, (i * 7 + y) & 0xFF, (x >> 4) & 0xFF));
        }
    return img;
}

QByteArray Encoded(const QImage& img, const char* format, bool progressive = false, bool optimized = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.setOptimizedWrite(optimized);
    EXPECT_TRUE(writer.write(img)) << writer.errorString().toStdString();
    return bytes;
}

QByteArray Be16(unsigned v) { return QByteArray(1, char(v >> 8)) + char(v & 0xFF); }

// A segment: its mark and its body with the length before it.
QByteArray Segment(unsigned mark, const QByteArray& body) { return QByteArray("\xFF") + char(mark) + Be16(unsigned(body.size() + 2)) + body; }

// The JPEG with an Exif segment after its start that holds a whole small JPEG of its own (a
// camera's thumbnail, with its own start, scan and end marks).
QByteArray WithExifThumbnail(const QByteArray& jpeg) {
    const QByteArray tiff = QByteArray("II*\0\x08\0\0\0" "\0\0" "\0\0\0\0", 14);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff + Encoded(Noisy(16, 16), "JPG");
    return jpeg.left(2) + Segment(0xE1, exif) + jpeg.mid(2);
}

// A 16 x 8 grey picture of two blocks with a restart after each, and the library's standard
// Huffman tables (no table segment): every block's difference is 0 ("00") followed by the
// end of block ("1010"), padded with ones.
QByteArray WithRestarts() {
    QByteArray q(1, '\0');
    q += QByteArray(64, '\1');
    const QByteArray frame = QByteArray("\x08", 1) + Be16(8) + Be16(16) + QByteArray("\x01\x01\x11\x00", 4);
    const QByteArray scan("\x01\x01\x00\x00\x3F\x00", 6);
    return QByteArray("\xFF\xD8", 2) + Segment(0xDB, q) + Segment(0xC0, frame) + Segment(0xDD, Be16(1)) + Segment(0xDA, scan) +
           QByteArray("\x2B\xFF\xD0\x2B\xFF\xD9", 6);
}

// Offsets of every mark of a JPEG's segment structure (not those inside segments).
QList<qsizetype> Marks(const QByteArray& jpeg) {
    QList<qsizetype> marks{0};
    qsizetype pos = 2;
    while (pos + 1 < jpeg.size()) {
        marks << pos;
        const uchar mark = uchar(jpeg[pos + 1]);
        if (mark == 0xD9) break;
        pos += 2 + ((uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]));
        if (mark == 0xDA) {
            // Through the entropy-coded data to the next mark that is no restart.
            while (pos + 1 < jpeg.size() && !(uchar(jpeg[pos]) == 0xFF && uchar(jpeg[pos + 1]) != 0 &&
                                               (uchar(jpeg[pos + 1]) < 0xD0 || uchar(jpeg[pos + 1]) > 0xD7)))
                ++pos;
        }
    }
    return marks;
}

// A PNG chunk with its CRC.
QByteArray Chunk(const char* type, const QByteArray& body) {
    const QByteArray typed = QByteArray(type, 4) + body;
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    return Be16(quint32(body.size()) >> 16) + Be16(quint32(body.size()) & 0xFFFF) + typed + Be16(crc >> 16) + Be16(crc & 0xFFFF);
}

struct Whole {
    const char* what;
    QByteArray bytes;
};

QList<Whole> WholeJpegs() {
    const QByteArray baseline = Encoded(Noisy(120, 80), "JPG");
    return {
        {"a baseline JPEG", baseline},
        {"a progressive JPEG", Encoded(Noisy(120, 80), "JPG", true)},
        {"a JPEG with optimised tables", Encoded(Noisy(120, 80), "JPG", false, true)},
        {"a grey JPEG", Encoded(Noisy(60, 40).convertToFormat(QImage::Format_Grayscale8), "JPG")},
        {"a JPEG with an Exif thumbnail", WithExifThumbnail(baseline)},
        {"a JPEG with restarts", WithRestarts()},
    };
}

QList<Whole> WholePngs() {
    QImage paletted = Noisy(40, 30).convertToFormat(QImage::Format_Indexed8);
    return {
        {"a PNG with alpha", Encoded(Noisy(60, 40, QImage::Format_ARGB32), "PNG")},
        {"an RGB PNG", Encoded(Noisy(60, 40), "PNG")},
        {"a paletted PNG", Encoded(paletted, "PNG")},
    };
}

class PictureCheckTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    // The check of the program's downloads, on a file of these bytes.
    bool Complete(const QByteArray& bytes) {
        QFile f(tmp.filePath("download.part"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        return IsCompletePicture(f.fileName());
    }
};

} // namespace

TEST_F(PictureCheckTest, WholePicturesOfEveryKindPassAndDecode) {
    for (const Whole& w : WholeJpegs() + WholePngs()) {
        SCOPED_TRACE(w.what);
        EXPECT_FALSE(QImage::fromData(w.bytes).isNull()) << "the image library decodes it";
        EXPECT_TRUE(Complete(w.bytes));
    }
    EXPECT_TRUE(Encoded(Noisy(120, 80), "JPG").contains(QByteArray("\xFF\x00", 2))) << "stuffed bytes are tested";
}

TEST_F(PictureCheckTest, AJpegCutAtEveryMarkOrAnyOtherPlaceIsNotWhole) {
    for (const Whole& w : WholeJpegs()) {
        SCOPED_TRACE(w.what);
        const QList<qsizetype> marks = Marks(w.bytes);
        ASSERT_EQ(marks.last(), w.bytes.size() - 2) << "the walk of the test reaches the end mark";
        for (qsizetype m : marks) {
            for (qsizetype cut : {m, m + 1, m + 2, m + 3}) {
                if (cut >= w.bytes.size()) continue;
                EXPECT_FALSE(Complete(w.bytes.left(cut))) << "cut at " << cut << " (mark at " << m << ")";
            }
        }
        for (qsizetype cut = 0; cut < w.bytes.size(); ++cut)
            ASSERT_FALSE(IsWholeJpeg(w.bytes.left(cut))) << "cut at " << cut << " of " << w.bytes.size();
    }
}

TEST_F(PictureCheckTest, APngCutAtEveryChunkOrAnyOtherPlaceIsNotWhole) {
    for (const Whole& w : WholePngs()) {
        SCOPED_TRACE(w.what);
        for (qsizetype chunk = 8; chunk < w.bytes.size();) {
            for (qsizetype cut : {chunk, chunk + 4, chunk + 8}) EXPECT_FALSE(Complete(w.bytes.left(cut))) << "cut at " << cut;
            chunk += 12 + ((uchar(w.bytes[chunk + 2]) << 8) | uchar(w.bytes[chunk + 3]));
        }
        for (qsizetype cut = 0; cut < w.bytes.size(); ++cut)
            ASSERT_FALSE(IsWholePng(w.bytes.left(cut))) << "cut at " << cut << " of " << w.bytes.size();
    }
}

TEST_F(PictureCheckTest, BodiesThatAreNoPictureOrOneTheDecoderRefusesAreNotWhole) {
    const QByteArray jpeg = Encoded(Noisy(120, 80), "JPG");
    const QByteArray png = Encoded(Noisy(60, 40), "PNG");
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    const qsizetype quant = jpeg.indexOf("\xFF\xDB");
    const qsizetype idat = png.indexOf("IDAT") - 4;
    const qsizetype idatLength = (uchar(png[idat + 2]) << 8) | uchar(png[idat + 3]);
    QByteArray precision12 = jpeg, badLength = jpeg, noQuant = jpeg, badCrc = png, wrongSof = jpeg;
    precision12[frame + 4] = 12;
    badLength[quant + 3] = char(uchar(badLength[quant + 3]) + 1);
    noQuant.remove(quant, 4 + ((uchar(jpeg[quant + 2]) << 8) | uchar(jpeg[quant + 3])));
    badCrc[idat + 10] = char(badCrc[idat + 10] ^ 0x20);
    wrongSof[frame + 1] = char(0xC3); // lossless
    const QByteArray noData = png.left(idat) + png.mid(idat + 12 + idatLength);
    const QByteArray noPalette = [] {
        const QByteArray p = Encoded(Noisy(40, 30).convertToFormat(QImage::Format_Indexed8), "PNG");
        const qsizetype plte = p.indexOf("PLTE") - 4;
        return p.left(plte) + p.mid(plte + 12 + ((uchar(p[plte + 2]) << 8) | uchar(p[plte + 3])));
    }();
    const struct { const char* what; QByteArray bytes; bool whole; } cases[] = {
        {"an error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"a JSON reply", "{\"response\":\"ERROR\"}", false},
        {"the marks of a JPEG's start and end alone", QByteArray("\xFF\xD8\xFF\xD9", 4), false},
        {"a JPEG with other data after its end mark (a phone's motion photo)", jpeg + QByteArray("\0\0\0\x18" "ftypmp42", 12), true},
        {"two JPEGs one after the other (a camera's multi-picture file)", jpeg + jpeg, true},
        {"a JPEG without its end mark", jpeg.chopped(2), false},
        {"a JPEG whose end mark is cut in half", jpeg.chopped(1), false},
        {"a JPEG with bytes between two segments", jpeg.left(quant) + QByteArray(2, '\0') + jpeg.mid(quant), true},
        {"a JPEG of 12 bits", precision12, false},
        {"a JPEG with a segment's length one too long", badLength, false},
        {"a JPEG without its quantisation tables", noQuant, false},
        {"a lossless JPEG", wrongSof, false},
        {"a PNG with a damaged chunk", badCrc, false},
        {"a PNG without data", noData, false},
        {"a paletted PNG without its palette", noPalette, false},
        {"a PNG with bytes after its end chunk", png + "trailer", true},
        {"a PNG header alone", QByteArray("\x89PNG\r\n\x1A\n", 8) + Chunk("IHDR", png.mid(16, 13)) + Chunk("IEND", {}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Complete(c.bytes), c.whole) << c.what;
        if (!c.whole) continue;
        EXPECT_FALSE(QImage::fromData(c.bytes).isNull()) << c.what << ": the image library decodes it";
    }
    EXPECT_EQ(PictureKindOf(jpeg), TPictureKind::Jpeg);
    EXPECT_EQ(PictureKindOf(png), TPictureKind::Png);
    EXPECT_EQ(PictureKindOf("GIF89a"), TPictureKind::Other);
}

// Another kind is told by a decode, as before: what decodes passes, what does not is refused.
TEST_F(PictureCheckTest, APictureOfAnotherKindIsDecoded) {
    const QByteArray bmp = Encoded(Noisy(30, 20), "BMP");
    EXPECT_TRUE(Complete(bmp));
    EXPECT_FALSE(Complete(bmp.left(10)));
}
