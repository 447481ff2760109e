#include <gtest/gtest.h>

#include "core/ui/ImageLists.h"

TEST(ImageLists, EveryListIsFilledWithPicturesOfItsSize) {
    TImageLists l;
    EXPECT_EQ(InitImageListData(l), QString());
    const struct { const char* name; const TImageList& list; int count; } cases[] = {
        {"ILGoodBad", l.ILGoodBad, 3},           {"ILSaltTypeRes", l.ILSaltTypeRes, 108},
        {"ILSaltTypeResSml", l.ILSaltTypeResSml, 108}, {"ILCamPicRes", l.ILCamPicRes, 141},
        {"ILCamPicResSml", l.ILCamPicResSml, 141}, {"IL_FreshWater", l.IL_FreshWater, 2},
        {"ILSaltMeasurement", l.ILSaltMeasurement, 4}, {"ILSalinityTools", l.ILSalinityTools, 4},
        {"ILSalting", l.ILSalting, 3},           {"ILCorrectionWP", l.ILCorrectionWP, 2},
        {"ILStarRating", l.ILStarRating, 6},     {"IlStartLitUnlit", l.IlStartLitUnlit, 2},
        {"ILWPPopUpPics", l.ILWPPopUpPics, 5},   {"ILAniPopUpPics", l.ILAniPopUpPics, 4},
        {"ILNpxPicRes", l.ILNpxPicRes, 17},      {"ILNPXPicResSml", l.ILNPXPicResSml, 17},
        {"ILHanna", l.ILHanna, 6},               {"ILLockedHorse", l.ILLockedHorse, 6},
        {"ILFlags", l.ILFlags, 7},               {"ILICPVendor", l.ILICPVendor, 3},
        {"ILPngSortButtons", l.ILPngSortButtons, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.list.pictures().size(), c.count) << c.name;
        for (const QPixmap& p : c.list.pictures()) EXPECT_EQ(p.size(), c.list.size) << c.name;
    }
}
