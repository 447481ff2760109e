// Reducing the stored pictures of a tank to the size limit, on real JPEG files: what is reduced is
// marked for its upload and saved; what is small enough, or cannot be written, stays byte for byte.
#include "storage/PictureReduction.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "core/AppState.h"
#include "core/Pictures.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/StorageTestSupport.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

namespace {
const QString kTank = QStringLiteral("TANK-0001");

// Each test gets a temporary data folder and a state of its own. docuPic and animalPic put a real
// JPEG on disk and its record in memory, but write no list file, so any list file found later was
// saved by the call under test.
class PictureReduction : public ::testing::Test {
protected:
    // The tank's folder has to exist before picture() writes into it, and both tank indexes point
    // at entry 0, the single tank.
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        state.DataFolder = data.path();
        state.TankCount = 1;
        state.TankList[0].TankID = kTank;
        state.CurrentTankIndex = state.SelectedTankIndex = 0;
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    QString folder() const { return TankFolderPath(data.path(), kTank); }
    QString file(const QString& id) const { return PicID2Filename(data.path(), kTank, id); }
    // A JPEG of the size with a gradient, so that a resampled picture differs in its bytes.
    void picture(const QString& id, int w, int h) {
        QImage img(w, h, QImage::Format_RGB888);
        QPainter p(&img);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, QColor(20, 60, 200));
        g.setColorAt(1, QColor(230, 180, 40));
        p.fillRect(img.rect(), g);
        // Drawing is finished and the painter detached before the image is handed to SaveJpeg.
        p.end();
        ASSERT_TRUE(SaveJpeg(img, file(id), 80));
    }
    // The lists count from 1: the first picture added here is LocalDocuPics[1], the second
    // LocalDocuPics[2].
    void docuPic(const QString& id, int w, int h) {
        picture(id, w, h);
        TDocuPicRec r;
        r.ID = id;
        state.LocalDocuPics.append(r);
    }
    // All pictures of a test go to one animal, which the first call creates. NrOfPics is raised
    // before it serves as index, so the first picture lands in PicID[1] and the count is also the
    // last used slot.
    void animalPic(const QString& id, int w, int h) {
        picture(id, w, h);
        if (state.LocalAnimals.count() == 0) {
            TAnimalRec a;
            a.ID = QStringLiteral("ANI-1");
            a.name = QStringLiteral("Clownfish");
            state.LocalAnimals.append(a);
        }
        TAnimalRec& a = state.LocalAnimals[1];
        a.NrOfPics += 1;
        a.PicID[a.NrOfPics] = id;
    }
    static QSize sizeOf(const QString& path) { return QImageReader(path).size(); }

    // Declared first and so destroyed last: the folder is removed after the state and the services
    // are gone.
    QTemporaryDir data;
    AppState state;
    TankSyncServices services;
};

// The limit is a width, and the height follows in proportion: 4000x3000 becomes 1280x960, since
// 3000 * 1280 / 4000 = 960, and 2560x1440 becomes 1280x720. The third picture, 1000 wide, is
// checked but not reduced, hence 3 and 2.
TEST_F(PictureReduction, WidePicturesShrinkToTheLimitAndWaitForTheirUpload) {
    docuPic(QStringLiteral("DOC-BIG"), 4000, 3000);
    docuPic(QStringLiteral("DOC-SMALL"), 1000, 750);
    animalPic(QStringLiteral("ANI-PIC-1"), 2560, 1440);
    const QByteArray small = readFile(file(QStringLiteral("DOC-SMALL")));

    const TPictureReduction r = ReduceStoredPictures(state, services, 1280);
    EXPECT_EQ(r.checked, 3);
    EXPECT_EQ(r.reduced, 2);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(sizeOf(file(QStringLiteral("DOC-BIG"))), QSize(1280, 960));
    EXPECT_EQ(sizeOf(file(QStringLiteral("ANI-PIC-1"))), QSize(1280, 720));
    EXPECT_EQ(readFile(file(QStringLiteral("DOC-SMALL"))), small);

    const TDocuPicRec& big = state.LocalDocuPics[1];
    EXPECT_TRUE(big.RequiresNimboUpload);
    EXPECT_EQ(big.HasChanged, 1);
    EXPECT_GT(big.lastChanged, 0);
    EXPECT_FALSE(state.LocalDocuPics[2].RequiresNimboUpload);
    const TAnimalRec& a = state.LocalAnimals[1];
    EXPECT_EQ(a.PicNeedsNimboUpdate[1], 1);
    EXPECT_TRUE(a.PicFileToBeUploaded[1]);
    EXPECT_GT(a.PicFileLastChanged[1], 0);

    // Both lists were saved with their marks, and no temporary file is left beside the pictures.
    AppState reloaded;
    // This state shares nothing with the first but the tank entry, so the marks it shows after
    // loading can only come from the files.
    reloaded.DataFolder = data.path();
    reloaded.TankCount = 1;
    reloaded.TankList[0] = state.TankList[0];
    reloaded.CurrentTankIndex = 0;
    ASSERT_EQ(LoadAllDocuPics_Local(reloaded, folder(), QString()), 2);
    EXPECT_TRUE(reloaded.LocalDocuPics[1].RequiresNimboUpload);
    ASSERT_EQ(LoadAllAnimals_Local(reloaded, folder(), reloaded.TankList[0]), 1);
    EXPECT_TRUE(reloaded.LocalAnimals[1].PicFileToBeUploaded[1]);
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    for (const QString& f : files) EXPECT_TRUE(f.endsWith(QLatin1String(".jpg")) || f.endsWith(QLatin1String(".Txt"))) << f.toStdString();

    // The message begins with reduced over checked, here 2 of 3.
    EXPECT_EQ(PictureReductionMessage(r), QStringLiteral("2/3") + UiText(1183));
}

// A picture exactly at the limit counts as small enough: the animal's is 1280 wide with a limit of
// 1280.
TEST_F(PictureReduction, PicturesSmallEnoughAreLeftAndSaid) {
    docuPic(QStringLiteral("DOC-SMALL"), 1000, 750);
    animalPic(QStringLiteral("ANI-PIC-1"), 1280, 720);
    const TPictureReduction r = ReduceStoredPictures(state, services, 1280);
    EXPECT_EQ(r.checked, 2);
    EXPECT_EQ(r.reduced, 0);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder()).filePath(DocuPicFileName))) << "nothing reduced, nothing saved";
    EXPECT_EQ(PictureReductionMessage(r), UiText(1182));
}

TEST_F(PictureReduction, AFailedSaveKeepsThePictureByteForByte) {
    docuPic(QStringLiteral("DOC-BIG"), 1600, 1200);
    const QByteArray before = readFile(file(QStringLiteral("DOC-BIG")));
    TPictureReduction r;
    {
        ReadOnlyFolder readOnly(folder());
        // Without a folder that really refuses writes the reduction would succeed, and the test
        // would say nothing about a failed save.
        ASSERT_TRUE(readOnly.active()) << "the tank folder could not be made read-only";
        r = ReduceStoredPictures(state, services, 1280);
    }
    EXPECT_EQ(r.reduced, 0);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(readFile(file(QStringLiteral("DOC-BIG"))), before);
    EXPECT_FALSE(state.LocalDocuPics[1].RequiresNimboUpload);
    // The full list of files is compared, so neither a temporary file nor a saved picture list may
    // have appeared.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("DOC-BIG.jpg")});
    // The picture that failed still counts as checked, giving 0/1, and the number of failures
    // follows as a paragraph of its own.
    EXPECT_EQ(PictureReductionMessage(r), QStringLiteral("0/1") + UiText(1183) + QStringLiteral("\r\n\r\n") + UiText(2801).arg(1));
}

TEST_F(PictureReduction, AFileThatIsNoPictureIsLeftAsItWas) {
    docuPic(QStringLiteral("DOC-BAD"), 10, 10);
    // The record was made with a real JPEG; replacing the content afterwards leaves a listed
    // picture that cannot be decoded.
    writeFile(file(QStringLiteral("DOC-BAD")), "not a picture");
    const TPictureReduction r = ReduceStoredPictures(state, services, 1280);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(readFile(file(QStringLiteral("DOC-BAD"))), QByteArray("not a picture"));
}

TEST_F(PictureReduction, NothingWithoutALimitOrATank) {
    docuPic(QStringLiteral("DOC-BIG"), 1600, 1200);
    const QByteArray before = readFile(file(QStringLiteral("DOC-BIG")));
    EXPECT_EQ(ReduceStoredPictures(state, services, 0).checked, 0);
    // The limit is valid again in the second call, so its zero is owed to the missing tank alone.
    // The picture is 1600 wide and would otherwise be reduced.
    state.CurrentTankIndex = -1;
    EXPECT_EQ(ReduceStoredPictures(state, services, 1280).checked, 0);
    EXPECT_EQ(readFile(file(QStringLiteral("DOC-BIG"))), before);
}
} // namespace
