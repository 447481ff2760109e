#pragma once
// The picture lists of the pages, from the program's own resources. The start-up names every
// list's pictures and checks that they exist; each picture is decoded and scaled the first time
// it is asked for: entry(i) hands it on to a control undecoded, which decodes it when it is
// first painted.
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

#include "core/ui/LazyPicture.h"

class TImageList {
public:
    explicit TImageList(QSize size) : size(size) {}
    QSize size;
    // The pictures in their order, each of the list's size, made at the first call.
    const QVector<QPixmap>& pictures() const;
    // Picture i alone (made at its first call, the others are left as they are); a null picture
    // outside the list.
    QPixmap picture(int i) const;
    // Entry i, not made yet unless it was asked for before; a null entry outside the list.
    TLazyPicture entry(int i) const;
    const std::vector<TLazyPicture>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    // Appends a picture made when the list's pictures are first asked for; clear() empties the list.
    void add(std::function<QPixmap()> make);
    void clear();

private:
    std::vector<TLazyPicture> entries_;
    mutable QVector<QPixmap> pictures_; // all entries, once pictures() is asked for
};

struct TImageLists {
    TImageList ILGoodBad{{24, 24}};
    TImageList ILSaltTypeRes{{94, 74}}, ILSaltTypeResSml{{50, 39}};
    TImageList ILCamPicRes{{256, 107}}, ILCamPicResSml{{93, 39}};
    TImageList IL_FreshWater{{57, 100}};
    TImageList ILSaltMeasurement{{64, 64}};
    TImageList ILSalinityTools{{220, 55}};
    TImageList ILSalting{{60, 60}};
    TImageList ILCorrectionWP{{76, 64}};
    TImageList ILStarRating{{118, 24}};
    TImageList IlStartLitUnlit{{23, 24}};
    TImageList ILWPPopUpPics{{24, 18}};
    TImageList ILAniPopUpPics{{24, 18}};
    TImageList ILNpxPicRes{{256, 107}}, ILNPXPicResSml{{93, 39}};
    TImageList ILHanna{{146, 200}};
    TImageList ILLockedHorse{{146, 200}};
    TImageList ILFlags{{26, 15}};
    TImageList ILICPVendor{{256, 180}};
    TImageList ILPngSortButtons{{10, 12}};
};

// Scales a picture to the given size.
QPixmap ResizeBitmap(const QPixmap& picture, int NuWidth, int NuHeight);

// Fills every list in its order; a picture that is not among the resources adds
// "Error loading Bitmap (<name>) from resource" to the returned text and filling goes on.
QString InitImageListData(TImageLists& lists);
