// The pictures and animals of a tank in the whole window against the loopback fake over TLS:
// what another installation of the account uploaded through its passes comes back with the
// service icon's "download everything", on the documentation pictures of page 0 and in the
// animal list of page 1, with the files in the tank's folder as they were uploaded.
//
// With ORLO_SCREENSHOT_DIR set, the two pages are grabbed after the download into
// <dir>/sync-page0-<lang>.png and <dir>/sync-page1-<lang>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

#include "AccountDriver.h"
#include "FakeNetwork.h"
#include "Installation.h"
#include "NimboFake.h"
#include "ServiceView.h"
#include "app/MainMenu.h"
#include "app/TForm1.h"
#include "app/TankMenu.h"
#include "core/ServiceClock.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/DocuPicsPane.h"
#include "journal/ui/PicturePane.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"
#include "journal/ui/WaterParamsPage.h"

namespace {

constexpr int64_t kUploaded = 1781000000; // 2026-06-09 10:13:20 UTC, when the other installation uploads

class LivestockSyncWindowTest : public ProcessStateTest {
protected:
    void SetUp() override {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
        StartAccountFake(fake);
        if (HasFatalFailure()) return;
        fake.SetClock([this] { return clock.load(); });
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override {
        form.reset();
        SetDialogResponder({});
        StopAccountFake(fake);
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).removeRecursively();
    }

    // The window of this installation, logged in to the account, its one tank the other
    // installation's, shown with its (empty) pictures and animals.
    void makeForm(const QString& dataFolder) {
        form = std::make_unique<TForm1>();
        form->Account->SetNetwork(std::make_unique<FakeNetwork>());
        form->Account->Transport.NimboServerRoot = fake.ServiceRoot();
        form->State.OwnVersionText = QStringLiteral("1.2.3.4");
        form->Ctx.Services.SaveIniFile = [] {};
        AppState& S = form->State;
        S.DataFolder = dataFolder;
        S.IsFirstStart = false;
        S.MainGuiReady = S.GridsReady = S.StartupDone = true;
        form->ApplyLanguage();
        TTAnkRec& t = S.TankList[0];
        t = StartSlot();
        SetNewTankDefaults(t);
        t.name = QStringLiteral("Riff");
        t.Vol = 300;
        t.TankID = kTank;
        S.TankCount = 1;
        LogInWithTheAccount(*form);
        ASSERT_TRUE(S.Connection.LoggedIn);
        form->pages.get<WaterParamsPage>();
        form->pages.get<AnimalsPage>();
        SelectTankAsUser(*form, 0);
        ASSERT_EQ(S.ListsTankID, kTank);
    }
    QStringList animalGridNames() const {
        QStringList out;
        const QTableWidget* grid = form->pages.get<AnimalsPage>()->SGMyAnimals;
        for (int r = 0; r < grid->rowCount(); ++r) out << (grid->item(r, 0) ? grid->item(r, 0)->text() : QString());
        return out;
    }
    // The page as the main menu brings it forward.
    void grab(int page, const QString& path) {
        form->ChildFormsCreated = true;
        form->show();
        form->MenuCommand(page, -1, true);
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
    }

    NimboFake fake;
    std::atomic<int64_t> clock{kUploaded};
    std::unique_ptr<TForm1> form;
    QStringList messages;
};

TEST_F(LivestockSyncWindowTest, DownloadEverythingBringsBackPicturesAndAnimalsMissingHere) {
    struct Case {
        int language;
        const char* code;
    };
    const QString shots = qEnvironmentVariable("ORLO_SCREENSHOT_DIR");
    for (const Case c : {Case{2, "en"}, Case{1, "de"}}) {
        SCOPED_TRACE(c.code);
        SetCurrentLanguage(c.language);
        fake.ClearStore();
        // Each case is a program of its own: what the last one learned of the service's clock
        // (whose clock goes back to the first upload here) is not handed on.
        ResetServiceClock();
        clock = kUploaded;
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        makeForm(data.filePath(QStringLiteral("window")));
        if (HasFatalFailure()) return;

        // The other installation uploads two documentation pictures and an animal with a
        // picture through its passes.
        Installation other(fake);
        other.logIn();
        if (HasFatalFailure()) return;
        const TDateTime edited = FromSeconds(kUploaded) + 0.4 / 86400.0;
        const TDocuPicRec first = other.addDocuPic(QSize(800, 600), QStringLiteral("Riff im Mai"), edited);
        TDocuPicRec& later = other.addDocuPic(QSize(600, 800), QStringLiteral("Riff im Juni"), edited);
        later.date = EncodeDateTime(2026, 6, 1, 9, 0, 0);
        const TDocuPicRec second = later;
        other.saveDocuPics();
        const QString animalID = CreateGuid(true);
        TAnimalRec& fish = other.addAnimal(animalID, QStringLiteral("Gelber Doktorfisch"));
        fish.NeedsNimboUpdate = 1;
        other.addAnimalPic(fish, QSize(640, 480), QStringLiteral("am ersten Tag"), edited);
        const QString fishPic = fish.PicID[1];
        other.saveAnimals();
        ASSERT_TRUE(LiveOnFake(fake, "animals/", animalID));
        const QByteArray firstBytes = FileBytes(other.file(first.ID)), secondBytes = FileBytes(other.file(second.ID));
        const QByteArray fishBytes = FileBytes(other.file(fishPic));
        ASSERT_EQ(fake.Picture("U-1", (first.ID + ".jpg").toStdString()), firstBytes);

        // This window's stamps are past the uploads: an ordinary merge of the tank's pictures
        // and animals fetches nothing.
        clock = kUploaded + 60;
        AppState& S = form->State;
        const TDateTime upToDate = FromSeconds(kUploaded + 30);
        S.NimboStamps[0] = {upToDate, upToDate, upToDate, upToDate, upToDate};
        form->Account->LoadAllJournalsFromNimbo(S, kTank);
        LoadAndMergeDocuPics(S, *form->Account);
        LoadAndMergeAnimals(S, *form->Account);
        ASSERT_EQ(S.LocalDocuPics.count(), 0);
        ASSERT_EQ(S.LocalAnimals.count(), 0);
        const QString folder = TankFolderPath(S.DataFolder, kTank);
        ASSERT_FALSE(QFile::exists(QDir(folder).filePath(first.ID + QStringLiteral(".jpg"))));

        // The service icon without Shift: everything of the tank again.
        messages.clear();
        Q_EMIT form->MainMenu->TankMenu->ImgNimboIconMainscreen->mouseDown(Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        ASSERT_EQ(S.LocalDocuPics.count(), 2);
        for (const auto& [pic, bytes] : {std::pair{first, firstBytes}, std::pair{second, secondBytes}}) {
            int i = 0;
            for (int k = 1; k <= 2; ++k)
                if (S.LocalDocuPics[k].ID == pic.ID) i = k;
            ASSERT_GT(i, 0) << pic.note.toStdString();
            EXPECT_EQ(S.LocalDocuPics[i].note, pic.note);
            EXPECT_EQ(FileBytes(QDir(folder).filePath(pic.ID + QStringLiteral(".jpg"))), bytes) << "byte for byte";
        }
        // Page 0 shows the last of the two pictures.
        DocuPicsPane& docu = *form->pages.get<DocuPicsPane>();
        EXPECT_EQ(docu.DocuPicPosition, 2);
        EXPECT_TRUE(docu.Pane->showsPicture());
        EXPECT_EQ(docu.Pane->Position->text(), QStringLiteral("2/2 (Total:2)"));
        EXPECT_EQ(docu.CurrentDocuPic(), S.DocuPicBrowseList.back());
        // Page 1: the animal in the grid the user sees, with its picture.
        EXPECT_EQ(animalGridNames(), QStringList{QStringLiteral("Gelber Doktorfisch")});
        AnimalsPage& animals = *form->pages.get<AnimalsPage>();
        EXPECT_EQ(animals.ShownAnimalCount, 1);
        ASSERT_EQ(S.LocalAnimals.count(), 1);
        EXPECT_EQ(S.LocalAnimals[1].NrOfPics, 1);
        EXPECT_EQ(S.LocalAnimals[1].PicNote[1], QStringLiteral("am ersten Tag"));
        EXPECT_EQ(FileBytes(QDir(folder).filePath(fishPic + QStringLiteral(".jpg"))), fishBytes);

        if (!shots.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(shots));
            grab(Page::WaterParams, QDir(shots).filePath(QStringLiteral("sync-page0-%1.png").arg(QLatin1String(c.code))));
            grab(Page::Animals, QDir(shots).filePath(QStringLiteral("sync-page1-%1.png").arg(QLatin1String(c.code))));
        }
        form.reset();
    }
    SetCurrentLanguage(2);
}

} // namespace
