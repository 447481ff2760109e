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

// One picture asked for decodes that one alone, scaled to the list's size; the whole list
// afterwards holds it unchanged in its place, and every index outside the list gives nothing.
TEST(ImageLists, OnePictureIsMadeAloneAndMatchesTheWholeList) {
    TImageList list({20, 10});
    std::vector<int> made;
    for (int i = 0; i < 3; ++i)
        list.add([&made, i] {
            made.push_back(i);
            QPixmap p(40 + i, 30);
            p.fill(QColor(10 * i, 0, 0));
            return p;
        });
    const QPixmap second = list.picture(1);
    EXPECT_EQ(made, std::vector<int>{1});
    EXPECT_EQ(second.size(), QSize(20, 10));
    EXPECT_EQ(list.picture(1).cacheKey(), second.cacheKey()) << "made a second time";
    for (int outside : {-1, 3}) EXPECT_TRUE(list.picture(outside).isNull()) << outside;
    EXPECT_EQ(made, std::vector<int>{1});
    const QVector<QPixmap>& all = list.pictures();
    EXPECT_EQ(made, (std::vector<int>{1, 0, 2}));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[1].cacheKey(), second.cacheKey());
    for (const QPixmap& p : all) EXPECT_EQ(p.size(), QSize(20, 10));
    list.add([] { return QPixmap(20, 10); });
    EXPECT_EQ(list.pictures().size(), 4);
}
