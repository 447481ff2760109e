/*
 * Checks the image lists from their filling to the running window, and above all when a picture is
 * decoded. The early tests work on lists alone and tell a decode by a change of isMade() or by an
 * equal cacheKey(). ResourceLists() is the shared table of expected resource names: the pixel test
 * compares entries with it, and MadeEntries() walks it to count decoded entries. The last test
 * starts a real TForm1 from a settings file written to the data folder, so it wires and creates
 * the form in that order and clears the folder before and after.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QStandardPaths>

#include "core/ui/ImageLists.h"
#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/WrapButton.h"
#include "salt/ui/SaltingPage.h"
#include "storage/TextFile.h"
#include "support/ProcessState.h"
#include "support/SettingsFixture.h"
#include "tables/BuiltInTables.h"

TEST(ImageLists, EveryListIsFilledWithPicturesOfItsSize) {
    TImageLists l;
    EXPECT_EQ(InitImageListData(l), QString());
    // The rows hold references into l, so l must outlive them. A count covers repeated and
    // borrowed pictures too: 108 is the 103 pictures numbered 0 to 102 plus five entries of one
    // shared picture, and the 4 of ILAniPopUpPics is three of its own plus one WP_Popup picture.
    // ILFlags is checked here but has no row in ResourceLists().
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
    // The sources are 40 to 42 wide and 30 high, so none has the list's size or its proportions
    // and each has to be scaled to 20 by 10.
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
    // Equal cache keys mean both pixmaps share the same data; a second run of the function would
    // give a pixmap with a new key.
    EXPECT_EQ(list.picture(1).cacheKey(), second.cacheKey()) << "made a second time";
    for (int outside : {-1, 3}) EXPECT_TRUE(list.picture(outside).isNull()) << outside;
    EXPECT_EQ(made, std::vector<int>{1});
    const QVector<QPixmap>& all = list.pictures();
    // Picture 1 was made above, so filling the whole list adds just the two others, in index
    // order.
    EXPECT_EQ(made, (std::vector<int>{1, 0, 2}));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[1].cacheKey(), second.cacheKey());
    for (const QPixmap& p : all) EXPECT_EQ(p.size(), QSize(20, 10));
    // An entry added after the whole list was made must still appear in the next call, which gives
    // 3 + 1 pictures.
    list.add([] { return QPixmap(20, 10); });
    EXPECT_EQ(list.pictures().size(), 4);
}

namespace {

// The resource pictures of each list in its order (the flags are drawn, not decoded).
struct ListNames {
    const char* name;
    // A pointer to member, so that one table serves whichever TImageLists a test holds, as
    // l.*c.list.
    const TImageList TImageLists::*list;
    // The name at index i belongs to the list's entry i, so the order matters as much as the
    // count.
    QStringList pictures;
};

QStringList Numbered(const char* prefix, int from, int to, int width) {
    QStringList out;
    // Both ends are included and width is the least number of digits: from 0 to 102 with width 3
    // gives SaltPic000 to SaltPic102, while width 1 gives StarRating_0. arg() binds before the +,
    // so a prefix is never searched for place markers.
    for (int i = from; i <= to; ++i) out << QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return out;
}

std::vector<ListNames> ResourceLists() {
    // A list and its Sml partner name the same resources, so their expected pictures can differ in
    // nothing but the list's size. A list without a row here is not counted by MadeEntries()
    // either.
    return {
        {"ILGoodBad", &TImageLists::ILGoodBad, Numbered("GOOD", 1, 3, 2)},
        {"ILSaltTypeRes", &TImageLists::ILSaltTypeRes, Numbered("SaltPic", 0, 102, 3) + QStringList(5, QStringLiteral("SaltPicOwn"))},
        {"ILSaltTypeResSml", &TImageLists::ILSaltTypeResSml, Numbered("SaltPic", 0, 102, 3) + QStringList(5, QStringLiteral("SaltPicOwn"))},
        {"ILCamPicRes", &TImageLists::ILCamPicRes, Numbered("CAM_Recipe_", 0, 140, 3)},
        {"ILCamPicResSml", &TImageLists::ILCamPicResSml, Numbered("CAM_Recipe_", 0, 140, 3)},
        {"IL_FreshWater", &TImageLists::IL_FreshWater, Numbered("WaterPic", 1, 2, 3)},
        {"ILSaltMeasurement", &TImageLists::ILSaltMeasurement, Numbered("SalUnit", 1, 4, 3)},
        {"ILSalinityTools", &TImageLists::ILSalinityTools, Numbered("SaltTool", 1, 4, 3)},
        {"ILSalting", &TImageLists::ILSalting, Numbered("SaltCalcMode", 1, 3, 3)},
        {"ILCorrectionWP", &TImageLists::ILCorrectionWP, Numbered("WPCorrection", 1, 2, 3)},
        {"ILStarRating", &TImageLists::ILStarRating, Numbered("StarRating_", 0, 5, 1)},
        {"IlStartLitUnlit", &TImageLists::IlStartLitUnlit, Numbered("Star", 0, 1, 2)},
        {"ILWPPopUpPics", &TImageLists::ILWPPopUpPics, Numbered("WP_Popup", 1, 5, 2)},
        {"ILAniPopUpPics", &TImageLists::ILAniPopUpPics, Numbered("ANI_Popup", 1, 3, 2) << QStringLiteral("WP_Popup05")},
        {"ILNpxPicRes", &TImageLists::ILNpxPicRes, Numbered("NPX_Recipe_", 1, 17, 2)},
        {"ILNPXPicResSml", &TImageLists::ILNPXPicResSml, Numbered("NPX_Recipe_", 1, 17, 2)},
        {"ILHanna", &TImageLists::ILHanna, Numbered("Hanna_", 1, 6, 2)},
        {"ILLockedHorse", &TImageLists::ILLockedHorse, Numbered("LockedHorse_", 1, 6, 2)},
        {"ILICPVendor", &TImageLists::ILICPVendor, Numbered("ICP_Vendor_", 1, 3, 2)},
        {"ILPngSortButtons", &TImageLists::ILPngSortButtons, Numbered("SortArrow_", 1, 2, 2)},
    };
}

// The picture as Qt decodes the resource by itself, scaled to the list's size as the lists scale.
QImage DirectDecode(const QString& name, QSize size) {
    QPixmap p(QStringLiteral(":/tables/") + name);
    // A name found under neither prefix leaves the pixmap null, and the null image returned then
    // has to be caught by the caller.
    if (p.isNull()) p = QPixmap(QStringLiteral(":/ui/") + name);
    if (!p.isNull() && p.size() != size) p = p.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return p.toImage();
}

} // namespace

// Filling the lists decodes nothing; each entry, decoded at its first use, has the pixels of Qt's
// own decode of its resource (PNG and JPEG), scaled to the list's size.
TEST(ImageLists, AnEntryDecodedAtItsFirstUseHasThePixelsOfADirectDecode) {
    TImageLists l;
    // The counter is shared by the whole process and other tests may have raised it, so the
    // difference counts and not the value.
    const int before = TLazyPicture::madeCount();
    ASSERT_EQ(InitImageListData(l), QString());
    EXPECT_EQ(TLazyPicture::madeCount(), before) << "filling the lists decoded pictures";
    for (const ListNames& c : ResourceLists()) {
        const TImageList& list = l.*c.list;
        // Fatal, because the loop below uses the list's index on the table's names.
        ASSERT_EQ(list.count(), c.pictures.size()) << c.name;
        for (int i = 0; i < list.count(); ++i) {
            const TLazyPicture entry = list.entry(i);
            // Must come before pixmap(), which decodes. It also holds for the repeated SaltPicOwn
            // entries: decoding one does not mark the next as made.
            EXPECT_FALSE(entry.isMade()) << c.name << " " << i;
            EXPECT_EQ(entry.size(), list.size) << c.name << " " << i;
            const QImage expected = DirectDecode(c.pictures[i], list.size);
            ASSERT_FALSE(expected.isNull()) << c.pictures[i].toStdString();
            const QImage lazy = entry.pixmap().toImage();
            EXPECT_TRUE(entry.isMade());
            EXPECT_EQ(lazy.size(), list.size) << c.name << " " << i;
            EXPECT_TRUE(lazy == expected) << c.name << " " << i << " " << c.pictures[i].toStdString();
            // entry is a copy taken before the decode; the equal key shows that the list and the
            // copy share one made picture.
            EXPECT_EQ(list.picture(i).cacheKey(), entry.pixmap().cacheKey()) << "decoded a second time: " << c.name;
        }
    }
    for (int outside : {-1, l.ILGoodBad.count()}) EXPECT_TRUE(l.ILGoodBad.entry(outside).isNull()) << outside;
}

// A control given an entry decodes it when it is first painted, and until then lays out as it
// would with the picture; an icon of an entry measures it without decoding and paints its pixels.
TEST(ImageLists, AControlOrAnIconDecodesTheEntryWhenPainted) {
    TImageLists l;
    ASSERT_EQ(InitImageListData(l), QString());
    // Entries count from 0 but these resources from 1, so entry 2 is SaltTool003.
    const TLazyPicture entry = l.ILSalinityTools.entry(2);
    QWidget lazyRow, eagerRow;
    auto* lazy = new TImage;
    auto* eager = new TImage;
    lazy->setPicture(entry);
    eager->setPicture(QPixmap::fromImage(DirectDecode(QStringLiteral("SaltTool003"), l.ILSalinityTools.size)));
    // Both images get the same frame, margin and layout, so a difference in hints or pixels can
    // come only from the way the picture was given. Adding an image to the layout hands it to its
    // row, which deletes it.
    for (auto [row, image] : {std::pair{&lazyRow, lazy}, std::pair{&eagerRow, eager}}) {
        image->setFrameShape(QFrame::Box);
        image->setMargin(3);
        auto* layout = new QHBoxLayout(row);
        layout->addWidget(image);
        layout->addStretch();
    }
    EXPECT_EQ(lazy->sizeHint(), eager->sizeHint());
    EXPECT_EQ(lazy->minimumSizeHint(), eager->minimumSizeHint());
    EXPECT_EQ(lazyRow.sizeHint(), eagerRow.sizeHint());
    lazyRow.resize(lazyRow.sizeHint());
    eagerRow.resize(eagerRow.sizeHint());
    EXPECT_FALSE(entry.isMade()) << "decoded before a paint";
    // Grabbing renders the row, and this first paint is what decodes the entry; the size checks
    // therefore stand before it.
    EXPECT_TRUE(lazyRow.grab().toImage() == eagerRow.grab().toImage());
    EXPECT_TRUE(entry.isMade());
    EXPECT_TRUE(lazy->picture().toImage() == eager->picture().toImage());

    // Cleared, it paints nothing at all, as a control that never had a picture.
    TImage empty, cleared;
    empty.resize(lazy->size());
    cleared.resize(lazy->size());
    // Cleared before it was ever painted, so the entry must still be undecoded after the grab.
    cleared.setPicture(l.ILSalinityTools.entry(3));
    cleared.clear();
    EXPECT_TRUE(cleared.grab().toImage() == empty.grab().toImage());
    EXPECT_FALSE(l.ILSalinityTools.entry(3).isMade());

    // These resources count from 0, so entry 4 is StarRating_4, unlike the tools above.
    const TLazyPicture star = l.ILStarRating.entry(4);
    const QIcon icon = star.icon();
    const QIcon direct(QPixmap::fromImage(DirectDecode(QStringLiteral("StarRating_4"), l.ILStarRating.size)));
    for (const QSize s : {QSize(16, 16), QSize(200, 40), QSize(24, 18)}) EXPECT_EQ(icon.actualSize(s), direct.actualSize(s)) << s.width();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(star.isMade()) << "measuring decoded it";
    for (const QSize s : {QSize(16, 16), QSize(118, 24)}) EXPECT_TRUE(icon.pixmap(s).toImage() == direct.pixmap(s).toImage()) << s.width();
    EXPECT_TRUE(star.isMade());
    EXPECT_TRUE(TLazyPicture().icon().isNull());
}

namespace {
QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// The entries of every list that were decoded.
int MadeEntries(const TImageLists& l) {
    int made = 0;
    for (const ListNames& c : ResourceLists())
        for (const TLazyPicture& e : (l.*c.list).entries()) made += e.isMade();
    return made;
}
} // namespace

// A start with two tanks decodes no picture of the lists, for the main menu it shows holds none of
// them, and makes no picture of a control it does not show; the salinity page decodes its own
// pictures when it is shown, and only those.
TEST(ImageLists, TheStartDecodesOnlyThePicturesItShows) {
    // Declared first so that it is destroyed last, after the form is gone.
    ProcessStateGuard state;
    FillBuiltInTables();
    // A run that stopped at a failed assertion skips the removal at the end, so leftovers are
    // cleared here as well.
    QDir(DataRoot()).removeRecursively();
    const QByteArray settings = SettingsFileOfTanks(QDir::tempPath() + QStringLiteral("/orlo_imagelists_fixture"),
                                                    {{QStringLiteral("Reef"), 400, 40, 35.2}, {QStringLiteral("Nano"), 60, 6, 34.8}}, 35.2);
    ASSERT_FALSE(settings.isEmpty());
    QDir().mkpath(DataRoot());
    ASSERT_TRUE(WriteWholeFile(DataRoot() + QStringLiteral("/Korvi.ini"), settings));
    {
        // The inner block destroys the form before the data folder is removed.
        TForm1 form;
        WireSettingsFile(form);
        form.FormCreate();
        ASSERT_TRUE(form.MainMenuShown);
        form.show();
        (void)form.grab();
        // Showing, grabbing and handling the pending events makes the window paint, so a picture
        // on show would be decoded by now.
        QCoreApplication::processEvents();
        EXPECT_EQ(MadeEntries(form.ImageLists), 0);
        for (const TImage* image : form.findChildren<TImage*>()) {
            if (image->lazyPicture().isMade()) {
                EXPECT_TRUE(image->isVisible()) << image->objectName().toStdString() << " made but not shown";
            }
        }
        // Without this, the zero above would also hold for lists that were never filled.
        ASSERT_GT(form.ImageLists.ILSaltTypeRes.count(), 0) << "the lists are filled";

        form.showPage(Page::Salting);
        (void)form.Pages[Page::Salting]->grab(); // the page as it slides in
        const SaltingPage& salting = *form.pages.get<SaltingPage>();
        EXPECT_TRUE(salting.PicSalzTyp->lazyPicture().isMade());
        EXPECT_FALSE(salting.PicSalzTyp->picture().isNull());
        int shown = 0;
        for (const TImage* image : form.Pages[Page::Salting]->findChildren<TImage*>()) {
            if (image->lazyPicture().isNull()) continue;
            // Asks whether the image would show if the page did, so the answer does not depend on
            // the page's own state while it slides in.
            const bool visible = image->isVisibleTo(form.Pages[Page::Salting]);
            // Checked both ways: a visible image must be decoded and a hidden one must not.
            EXPECT_EQ(image->lazyPicture().isMade(), visible) << image->objectName().toStdString();
            shown += visible;
        }
        // Visible buttons are counted whether or not they carry a picture, so shown is an upper
        // bound: 3 images and 2 buttons allow at most 5 decoded entries.
        for (const TWrapButton* button : form.Pages[Page::Salting]->findChildren<TWrapButton*>())
            shown += button->isVisibleTo(form.Pages[Page::Salting]);
        EXPECT_GE(MadeEntries(form.ImageLists), 1);
        EXPECT_LE(MadeEntries(form.ImageLists), shown) << "the salinity page decoded more than it shows";
        form.hide();
    }
    QDir(DataRoot()).removeRecursively();
}
