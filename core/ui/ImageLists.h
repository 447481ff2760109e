#pragma once
// The picture lists of the pages, filled once at start from the program's own resources.
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

struct TImageList {
    QSize size;
    QVector<QPixmap> pictures;
};

struct TImageLists {
    TImageList ILGoodBad{{24, 24}, {}};
    TImageList ILSaltTypeRes{{94, 74}, {}}, ILSaltTypeResSml{{50, 39}, {}};
    TImageList ILCamPicRes{{256, 107}, {}}, ILCamPicResSml{{93, 39}, {}};
    TImageList IL_FreshWater{{57, 100}, {}};
    TImageList ILSaltMeasurement{{64, 64}, {}};
    TImageList ILSalinityTools{{220, 55}, {}};
    TImageList ILSalting{{60, 60}, {}};
    TImageList ILCorrectionWP{{76, 64}, {}};
    TImageList ILStarRating{{118, 24}, {}};
    TImageList IlStartLitUnlit{{23, 24}, {}};
    TImageList ILWPPopUpPics{{24, 18}, {}};
    TImageList ILAniPopUpPics{{24, 18}, {}};
    TImageList ILNpxPicRes{{256, 107}, {}}, ILNPXPicResSml{{93, 39}, {}};
    TImageList ILHanna{{146, 200}, {}};
    TImageList ILLockedHorse{{146, 200}, {}};
    TImageList ILFlags{{26, 15}, {}};
    TImageList ILICPVendor{{256, 180}, {}};
    TImageList ILPngSortButtons{{10, 12}, {}};
};

// Scales a picture to the given size.
QPixmap ResizeBitmap(const QPixmap& picture, int NuWidth, int NuHeight);

// Fills every list in its order; a picture that cannot be loaded adds
// "Error loading Bitmap (<name>) from resource" to the returned text and loading goes on.
QString InitImageListData(TImageLists& lists);
