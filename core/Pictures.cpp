#include "core/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "core/BusyHook.h"
#include "core/FileWriter.h"
#include "core/PictureCheck.h"

namespace {

QImage ToRgb888(QImage image) {
    if (image.isNull()) return {};
    if (image.format() == QImage::Format_RGB888) return image;
    if (!image.hasAlphaChannel()) {
        // In place where the image library can: a large photo is not held twice.
        image.convertTo(QImage::Format_RGB888);
        return image;
    }
    QImage flat(image.size(), QImage::Format_RGB888);
    if (flat.isNull()) return {};
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

// a × b / c with a 64-bit intermediate, rounded to the nearest integer (halves away from 0).
int MulDiv(int a, int b, int c) {
    const int64_t p = int64_t(a) * b;
    const int64_t half = c / 2;
    return int((p >= 0 ? p + half : p - half) / c);
}

// Hermite kernel on [-1, 1].
double Hermite(double t) {
    t = std::fabs(t);
    return t < 1.0 ? (2.0 * t - 3.0) * t * t + 1.0 : 0.0;
}

struct Contribution {
    int first = 0;
    std::vector<double> weights;
};

// The source pixels and weights of each destination pixel along one axis.
std::vector<Contribution> Contributions(int srcLen, int dstLen) {
    const double scale = double(dstLen) / srcLen;
    const double widen = scale < 1.0 ? 1.0 / scale : 1.0; // the filter widens when shrinking
    std::vector<Contribution> list(dstLen);
    for (int d = 0; d < dstLen; ++d) {
        const double center = (d + 0.5) / scale;
        const int lo = std::max(0, int(std::floor(center - widen)));
        const int hi = std::min(srcLen - 1, int(std::ceil(center + widen)));
        Contribution& c = list[d];
        c.first = lo;
        double sum = 0.0;
        for (int s = lo; s <= hi; ++s) {
            const double w = Hermite((s + 0.5 - center) / widen);
            c.weights.push_back(w);
            sum += w;
        }
        if (sum <= 0.0) {
            // No source pixel inside the kernel: take the nearest one.
            c.first = std::clamp(int(center), 0, srcLen - 1);
            c.weights.assign(1, 1.0);
        } else {
            for (double& w : c.weights) w /= sum;
        }
    }
    return list;
}

uchar ToByte(double v) { return uchar(std::clamp(std::lround(v), 0L, 255L)); }

} // namespace

namespace {

// Qt refuses to decode pictures above a fixed number of megabytes (a 48 megapixel photo among
// them). One read may raise the limit to what its picture needs, up to kMaxPictureMegabytes:
// a file that claims more is refused as before.
constexpr int kMaxPictureMegabytes = 1024;
constexpr qint64 kWorstBytesPerPixel = 8; // 16 bits per channel with alpha

// The limit is the image library's, one for the process, and pictures are read on several
// threads at once (thumbnails made ahead): while reads run, the limit is the largest any of them
// needs, and the last one to end puts back the limit found before the first.
class AllocationLimitScope {
public:
    explicit AllocationLimitScope(QSize decoded) {
        const qint64 mb = qint64(decoded.width()) * decoded.height() * kWorstBytesPerPixel / (1024 * 1024) + 1;
        const std::lock_guard<std::mutex> lock(mutex());
        Readers& r = readers();
        if (r.needs.empty()) r.before = QImageReader::allocationLimit();
        need_ = r.before > 0 && mb > r.before ? int(std::min<qint64>(mb, kMaxPictureMegabytes)) : 0;
        r.needs.insert(need_);
        apply(r);
    }
    ~AllocationLimitScope() {
        const std::lock_guard<std::mutex> lock(mutex());
        Readers& r = readers();
        r.needs.erase(r.needs.find(need_));
        apply(r);
    }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    struct Readers {
        int before = 0;           // the limit before the first of the running reads
        std::multiset<int> needs; // of the running reads, 0 for one that needs no more
    };
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static Readers& readers() {
        static Readers r;
        return r;
    }
    static void apply(const Readers& r) {
        const int limit = r.needs.empty() || r.before <= 0 ? r.before : std::max(r.before, *r.needs.rbegin());
        if (QImageReader::allocationLimit() != limit) QImageReader::setAllocationLimit(limit);
    }
    int need_ = 0;
};

bool turnsAcross(const QImageReader& reader) { return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90); }

// The size a JPEG is decoded at to cover atLeast (both in the file's own orientation): the
// stored size divided by the largest of 8, 4 and 2 that still covers it, which the decoder
// reaches without ever holding the whole picture; else the stored size.
QSize coveringDecodeSize(QSize stored, QSize atLeast) {
    for (int d : {8, 4, 2})
        if (stored.width() / d >= atLeast.width() && stored.height() / d >= atLeast.height()) return stored / d;
    return stored;
}

} // namespace

QSize PictureFileSize(const QString& fileName) {
    QImageReader reader(fileName);
    const QSize stored = reader.size();
    return stored.isValid() && turnsAcross(reader) ? stored.transposed() : stored;
}

QImage LoadPicture(const QString& fileName, QSize atLeast) {
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    QSize decoded = stored;
    if (stored.isValid() && !atLeast.isEmpty() && reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        decoded = coveringDecodeSize(stored, turnsAcross(reader) ? atLeast.transposed() : atLeast);
        if (decoded != stored) reader.setScaledSize(decoded);
    }
    const AllocationLimitScope limit(decoded.isValid() ? decoded : QSize());
    return ToRgb888(reader.read());
}

bool IsCompletePicture(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
    // JPEG and PNG, what the service holds, are told whole by their structure, which is a pass
    // over the bytes; only a picture of another kind is decoded.
    const uchar* mapped = file.map(0, file.size());
    const QByteArray read = mapped ? QByteArray() : file.readAll();
    const QByteArrayView bytes = mapped ? QByteArrayView(mapped, file.size()) : QByteArrayView(read);
    switch (PictureKindOf(bytes)) {
    case TPictureKind::Jpeg: return IsWholeJpeg(bytes);
    case TPictureKind::Png: return IsWholePng(bytes);
    case TPictureKind::Other: break;
    }
    file.seek(0);
    QImageReader reader(&file);
    const QSize stored = reader.size();
    if (reader.format().isEmpty() || !stored.isValid() || stored.isEmpty()) return false;
    const AllocationLimitScope limit(stored);
    QImage image;
    return reader.read(&image) && !image.isNull();
}

bool SaveJpeg(const QImage& picture, const QString& fileName, int quality) {
    if (picture.isNull() || quality < 1 || quality > 100) return false;
    FileWriter file(fileName);
    if (!file.open()) return false;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(quality);
    return writer.write(picture) && file.commit();
}

bool RotateAndSaveJPG(const QString& AFilename, bool CounterClockwise) {
    const QImage picture = LoadPicture(AFilename);
    if (picture.isNull()) return false;
    BusyHookScope busy;
    const QImage rotated = picture.transformed(QTransform().rotate(CounterClockwise ? -90 : 90), Qt::FastTransformation);
    return SaveJpeg(ToRgb888(rotated), AFilename, kRotatedQuality);
}

QSize ThumbnailSize(QSize picture, int MaxSize) {
    const double w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || MaxSize <= 0) return {};
    if (h > w) return {std::max(1, int(std::nearbyint(MaxSize * w / h))), MaxSize};
    return {MaxSize, std::max(1, int(std::nearbyint(MaxSize * h / w)))};
}

namespace {
QImage thumbnailOf(const QString& FileName, int MaxSize, int Compression) {
    if (!QFileInfo::exists(FileName)) return {};
    if (Compression < 1 || Compression > 100) return {};
    const QSize upright = PictureFileSize(FileName);
    const QImage picture = LoadPicture(FileName, upright.isValid() ? ThumbnailSize(upright, MaxSize) : QSize());
    if (picture.isNull()) return {};
    const QSize size = ThumbnailSize(upright.isValid() ? upright : picture.size(), MaxSize);
    if (size.isEmpty()) return {};
    QImage thumb(size, QImage::Format_RGB888);
    if (thumb.isNull()) return {};
    SmoothResizeBitmap(picture, thumb);
    return thumb;
}
} // namespace

bool Jpg2Thumbnail(const QString& FileName, const QString& ThumbnailFilename, int MaxSize, int Compression) {
    const QImage thumb = thumbnailOf(FileName, MaxSize, Compression);
    return !thumb.isNull() && SaveJpeg(thumb, ThumbnailFilename, Compression);
}

QByteArray JpegThumbnail(const QString& FileName, int MaxSize, int Compression) {
    const QImage thumb = thumbnailOf(FileName, MaxSize, Compression);
    if (thumb.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(Compression);
    if (!writer.write(thumb)) return {};
    return bytes;
}

void SmoothResizeBitmap(const QImage& source, QImage& dest) {
    const QImage S = ToRgb888(source);
    if (dest.format() != QImage::Format_RGB888) dest = dest.convertToFormat(QImage::Format_RGB888);
    const int SW = S.width(), SH = S.height(), DW = dest.width(), DH = dest.height();
    if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0) return;
    if (SW == DW && SH == DH) {
        dest = S.copy();
        return;
    }
    const int xstep = MulDiv(SW - 1, 65536, DW);
    const int ystep = MulDiv(SH - 1, 65536, DH);
    // Each destination column's two source columns (byte offsets) and its fraction, the same in
    // every row.
    struct Column {
        int at0, at1;
        uint32_t fx;
    };
    std::vector<Column> columns(static_cast<size_t>(DW));
    for (int x = 0; x < DW; ++x) {
        const int sx = x * xstep;
        const int cx = std::min(sx >> 16, SW - 1);
        const int cx1 = std::min(cx + 1, SW - 1); // the last column is its own right neighbour
        columns[static_cast<size_t>(x)] = {3 * cx, 3 * cx1, uint32_t(sx & 65535)};
    }
    for (int y = 0; y < DH; ++y) {
        const int sy = y * ystep;
        const int cy = std::min(sy >> 16, SH - 1);
        const int fy = sy & 65535;
        const uchar* U = S.constScanLine(cy);
        const uchar* L = S.constScanLine(cy < SH - 1 ? cy + 1 : cy);
        const uint32_t w1 = 65536 - fy;
        const uint32_t w2 = fy + 1;
        uchar* d = dest.scanLine(y);
        for (const Column& c : columns) {
            // MulDiv(fx, w, 65536) of non-negative values: fx × w + 32768 stays below 2^32.
            const uint32_t w12 = (c.fx * w1 + 32768u) >> 16, w11 = w1 - w12;
            const uint32_t w22 = (c.fx * w2 + 32768u) >> 16, w21 = w2 - w22;
            const uchar* u0 = U + c.at0;
            const uchar* u1 = U + c.at1;
            const uchar* l0 = L + c.at0;
            const uchar* l1 = L + c.at1;
            d[0] = uchar((u0[0] * w11 + u1[0] * w12 + l0[0] * w21 + l1[0] * w22) >> 16);
            d[1] = uchar((u0[1] * w11 + u1[1] * w12 + l0[1] * w21 + l1[1] * w22) >> 16);
            d[2] = uchar((u0[2] * w11 + u1[2] * w12 + l0[2] * w21 + l1[2] * w22) >> 16);
            d += 3;
        }
    }
}

QImage HermiteResample(const QImage& source, QSize size) {
    const QImage S = ToRgb888(source);
    if (S.isNull() || size.isEmpty()) return {};
    const int SW = S.width(), SH = S.height(), DW = size.width(), DH = size.height();
    QImage D(size, QImage::Format_RGB888);
    if (D.isNull()) return {};
    // Across first, into a buffer of DW × SH pixels, then down.
    const std::vector<Contribution> across = Contributions(SW, DW);
    const std::vector<Contribution> down = Contributions(SH, DH);
    std::vector<double> mid;
    try {
        mid.assign(size_t(DW) * SH * 3, 0.0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int y = 0; y < SH; ++y) {
        const uchar* row = S.constScanLine(y);
        double* out = &mid[size_t(y) * DW * 3];
        for (int x = 0; x < DW; ++x) {
            const Contribution& c = across[x];
            double acc[3] = {0, 0, 0};
            for (size_t i = 0; i < c.weights.size(); ++i) {
                const uchar* p = row + 3 * (c.first + int(i));
                for (int k = 0; k < 3; ++k) acc[k] += p[k] * c.weights[i];
            }
            for (int k = 0; k < 3; ++k) out[3 * x + k] = acc[k];
        }
    }
    for (int y = 0; y < DH; ++y) {
        const Contribution& c = down[y];
        uchar* out = D.scanLine(y);
        for (int x = 0; x < DW; ++x) {
            double acc[3] = {0, 0, 0};
            for (size_t i = 0; i < c.weights.size(); ++i) {
                const double* p = &mid[(size_t(c.first + int(i)) * DW + x) * 3];
                for (int k = 0; k < 3; ++k) acc[k] += p[k] * c.weights[i];
            }
            for (int k = 0; k < 3; ++k) out[3 * x + k] = ToByte(acc[k]);
        }
    }
    return D;
}

QSize LimitedPictureSize(QSize picture, int maxWidth) {
    if (maxWidth <= 0 || maxWidth >= picture.width() || picture.height() <= 0) return picture;
    return {maxWidth, std::max(1, int(std::nearbyint(double(picture.height()) * maxWidth / picture.width())))};
}

namespace {
// The picture of the file decoded for a width limit: its upright size in the file, the size it is
// stored at under the limit, and the picture decoded to cover that.
struct TLimitedPicture {
    QImage picture;
    QSize full, limited;
};
TLimitedPicture LoadLimitedPicture(const QString& file, int maxWidth) {
    TLimitedPicture out;
    out.full = PictureFileSize(file);
    out.picture = LoadPicture(file, out.full.isValid() ? LimitedPictureSize(out.full, maxWidth) : QSize());
    if (!out.full.isValid()) out.full = out.picture.size();
    out.limited = LimitedPictureSize(out.full, maxWidth);
    return out;
}
} // namespace

TReduceResult ReducePictureFile(int NewWidth, const QString& source, const QString& target, bool DeleteSource) {
    const auto [picture, full, limited] = LoadLimitedPicture(source, NewWidth);
    if (picture.isNull()) return TReduceResult::Failed;
    if (limited == full) return TReduceResult::SmallEnough;
    BusyHookScope busy;
    const QImage reduced = HermiteResample(picture, limited);
    // SaveJpeg replaces the target only once the new picture is complete: a failed save leaves
    // the old picture as it was.
    if (reduced.isNull() || !SaveJpeg(reduced, target, kImportedQuality)) return TReduceResult::Failed;
    if (DeleteSource && QFileInfo(source).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) QFile::remove(source);
    return TReduceResult::Reduced;
}

int ReduceImageFile(int NewWidth, const QString& source, const QString& target, bool DeleteSource) {
    return ReducePictureFile(NewWidth, source, target, DeleteSource) == TReduceResult::Reduced ? 1 : 0;
}

int ImportPic(const QString& FileName2Store, int maxWidth, const std::function<QString()>& chooseFile) {
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (chosen.isEmpty()) return ImportPicCancelled;
    if (!QDir().mkpath(QFileInfo(FileName2Store).absolutePath())) return ImportPicSaveFailed;
    // A picture cut short would still load, grey where its data are missing.
    if (!IsCompletePicture(chosen)) return ImportPicLoadFailed;
    auto [picture, full, limited] = LoadLimitedPicture(chosen, maxWidth);
    if (picture.isNull()) return ImportPicLoadFailed;
    if (limited != picture.size()) {
        picture = HermiteResample(picture, limited);
        if (picture.isNull()) return ImportPicResampleFailed;
    }
    QBuffer probe;
    if (!QImageWriter(&probe, QByteArrayLiteral("jpg")).supportsOption(QImageIOHandler::Quality)) return ImportPicJpegSettingsFailed;
    return SaveJpeg(picture, FileName2Store, kImportedQuality) ? ImportPicStored : ImportPicSaveFailed;
}
