#include "core/ui/ImageLists.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <functional>

#include "core/ui/Artwork.h"

QPixmap ResizeBitmap(const QPixmap& picture, int NuWidth, int NuHeight) {
    return picture.scaled(NuWidth, NuHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QPixmap& TImageList::make(size_t i) const {
    if (made_.size() != makers_.size()) {
        made_.assign(makers_.size(), false);
        pictures_.fill(QPixmap(), count());
    }
    if (!made_[i]) {
        made_[i] = true;
        const QPixmap p = makers_[i]();
        pictures_[static_cast<qsizetype>(i)] = p.size() == size || p.isNull() ? p : ResizeBitmap(p, size.width(), size.height());
    }
    return pictures_[static_cast<qsizetype>(i)];
}

const QVector<QPixmap>& TImageList::pictures() const {
    if (!allMade_) {
        allMade_ = true;
        for (size_t i = 0; i < makers_.size(); ++i) make(i);
    }
    return pictures_;
}

QPixmap TImageList::picture(int i) const { return i >= 0 && i < count() ? make(static_cast<size_t>(i)) : QPixmap(); }

void TImageList::add(std::function<QPixmap()> make) {
    makers_.push_back(std::move(make));
    allMade_ = false;
    made_.clear();
    pictures_.clear();
}

void TImageList::clear() {
    makers_.clear();
    allMade_ = false;
    made_.clear();
    pictures_.clear();
}

namespace {

// The resources' pictures are named without their file type, and a reader that may detect the
// type asks every image plugin whether it reads the picture, loading each with its libraries,
// before it tries its own PNG and JPEG readers. The picture's first bytes say which it is.
QPixmap ResourcePicture(const QString& path) {
    QByteArray data = QResource(path).uncompressedData();
    const char* type = data.startsWith("\x89PNG") ? "png" : data.startsWith("\xFF\xD8") ? "jpeg" : nullptr;
    QBuffer buffer(&data);
    QImageReader reader(&buffer, type);
    reader.setAutoDetectImageFormat(type == nullptr);
    return QPixmap::fromImage(reader.read());
}

struct Loader {
    QString errors;
    // Names resource name in list (scaled to its size), and in small when given.
    void add(const QString& name, TImageList& list, TImageList* small = nullptr) {
        QString path = QStringLiteral(":/tables/") + name;
        if (!QFileInfo::exists(path)) path = QStringLiteral(":/ui/") + name;
        if (!QFileInfo::exists(path)) {
            errors += QStringLiteral("Error loading Bitmap (%1) from resource\r\n").arg(name);
            return;
        }
        list.add([path] { return ResourcePicture(path); });
        if (small) small->add([path] { return ResourcePicture(path); });
    }
    void numbered(const QString& prefix, int from, int to, int width, TImageList& list, TImageList* small = nullptr) {
        for (int i = from; i <= to; ++i) add(prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0')), list, small);
    }
};

} // namespace

QString InitImageListData(TImageLists& l) {
    Loader in;
    in.numbered(QStringLiteral("GOOD"), 1, 3, 2, l.ILGoodBad);
    in.numbered(QStringLiteral("SaltPic"), 0, 102, 3, l.ILSaltTypeRes, &l.ILSaltTypeResSml);
    for (int i = 0; i < 5; ++i) in.add(QStringLiteral("SaltPicOwn"), l.ILSaltTypeRes, &l.ILSaltTypeResSml);
    in.numbered(QStringLiteral("CAM_Recipe_"), 0, 140, 3, l.ILCamPicRes, &l.ILCamPicResSml);
    in.numbered(QStringLiteral("WaterPic"), 1, 2, 3, l.IL_FreshWater);
    in.numbered(QStringLiteral("SalUnit"), 1, 4, 3, l.ILSaltMeasurement);
    in.numbered(QStringLiteral("SaltTool"), 1, 4, 3, l.ILSalinityTools);
    in.numbered(QStringLiteral("SaltCalcMode"), 1, 3, 3, l.ILSalting);
    in.numbered(QStringLiteral("WPCorrection"), 1, 2, 3, l.ILCorrectionWP);
    in.numbered(QStringLiteral("StarRating_"), 0, 5, 1, l.ILStarRating);
    in.numbered(QStringLiteral("Star"), 0, 1, 2, l.IlStartLitUnlit);
    in.numbered(QStringLiteral("WP_Popup"), 1, 5, 2, l.ILWPPopUpPics);
    in.numbered(QStringLiteral("ANI_Popup"), 1, 3, 2, l.ILAniPopUpPics);
    in.add(QStringLiteral("WP_Popup05"), l.ILAniPopUpPics);
    in.numbered(QStringLiteral("NPX_Recipe_"), 1, 17, 2, l.ILNpxPicRes, &l.ILNPXPicResSml);
    l.ILHanna.clear();
    in.numbered(QStringLiteral("Hanna_"), 1, 6, 2, l.ILHanna);
    l.ILLockedHorse.clear();
    in.numbered(QStringLiteral("LockedHorse_"), 1, 6, 2, l.ILLockedHorse);
    // The flags are painted in code, like the flags of the "more" panel.
    l.ILFlags.clear();
    const QSize flag = l.ILFlags.size;
    for (int i = 1; i <= 7; ++i) l.ILFlags.add([i, flag] { return Artwork::Flag(i, flag.width(), flag.height()); });
    l.ILICPVendor.clear();
    in.numbered(QStringLiteral("ICP_Vendor_"), 1, 3, 2, l.ILICPVendor);
    l.ILPngSortButtons.clear();
    in.numbered(QStringLiteral("SortArrow_"), 1, 2, 2, l.ILPngSortButtons);
    return in.errors;
}
