#include "core/ui/ImageLists.h"

#include <QResource>
#include <QSet>
#include <QStringList>
#include <functional>

#include "core/ui/Artwork.h"

QPixmap ResizeBitmap(const QPixmap& picture, int NuWidth, int NuHeight) {
    return picture.scaled(NuWidth, NuHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QVector<QPixmap>& TImageList::pictures() const {
    if (pictures_.size() != count()) {
        pictures_.clear();
        pictures_.reserve(count());
        for (const TLazyPicture& e : entries_) pictures_.append(e.pixmap());
    }
    return pictures_;
}

QPixmap TImageList::picture(int i) const { return entry(i).pixmap(); }

TLazyPicture TImageList::entry(int i) const { return i >= 0 && i < count() ? entries_[static_cast<size_t>(i)] : TLazyPicture(); }

void TImageList::add(std::function<QPixmap()> make) {
    entries_.emplace_back(
        [make = std::move(make), size = size] {
            const QPixmap p = make();
            return p.size() == size || p.isNull() ? p : ResizeBitmap(p, size.width(), size.height());
        },
        size);
    pictures_.clear();
}

void TImageList::clear() {
    entries_.clear();
    pictures_.clear();
}

namespace {

// The names of a resource folder's entries, read once: one listing costs less than a lookup of
// each name. (QResource lists a folder to its subclasses only.)
class ResourceFolder : private QResource {
public:
    explicit ResourceFolder(const QString& folder) : QResource(folder), folder_(folder) {}
    QString path(const QString& name) const { return folder_ + name; }
    bool has(const QString& name) {
        if (!listed_) {
            const QStringList entries = children();
            names_ = QSet<QString>(entries.begin(), entries.end());
            listed_ = true;
        }
        return names_.contains(name);
    }

private:
    QString folder_;
    QSet<QString> names_;
    bool listed_ = false;
};

struct Loader {
    QString errors;
    // The tables' pictures and the pages' own, in the order they are looked in.
    ResourceFolder folders[2] = {ResourceFolder(QStringLiteral(":/tables/")), ResourceFolder(QStringLiteral(":/ui/"))};
    // Names resource name in list (scaled to its size), and in small when given.
    void add(const QString& name, TImageList& list, TImageList* small = nullptr) {
        const QString path = pathOf(name);
        if (path.isEmpty()) {
            errors += QStringLiteral("Error loading Bitmap (%1) from resource\r\n").arg(name);
            return;
        }
        list.add([path] { return DecodeResourcePicture(path); });
        if (small) small->add([path] { return DecodeResourcePicture(path); });
    }
    // The resource of that name among the tables' pictures or the pages' own; empty if neither.
    QString pathOf(const QString& name) {
        for (ResourceFolder& folder : folders)
            if (folder.has(name)) return folder.path(name);
        return QString();
    }
    // Names prefix + i for i = from..to, i written with at least width digits (leading zeros).
    void numbered(const QString& prefix, int from, int to, int width, TImageList& list, TImageList* small = nullptr) {
        for (int i = from; i <= to; ++i) add(prefix + QString::number(i).rightJustified(width, QLatin1Char('0')), list, small);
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
