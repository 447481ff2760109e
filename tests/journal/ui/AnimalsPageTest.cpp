// The animal page, its editor, the animal and documentation pictures and the workbook, on the
// real window offscreen, with a sync service that records what it is asked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "app/TForm1.h"
#include "core/Files.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksTab.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "journal/JournalTestSupport.h"
#include "journal/Livestock.h"
#include "journal/RecordingSync.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/JournalWindow.h"
#include "journal/ui/DocuPicsPane.h"
#include "journal/ui/PicturePane.h"
#include "journal/ui/TAnimalEditForm.h"
#include "journal/ui/TPicForm.h"
#include "core/ui/widgets/DateField.h"
#include "journal/ui/WaterParamsPage.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/TankFolder.h"
#include "support/TypedDate.h"

namespace {

// Fixture with the real window, one tank with its folder on disk and a recording sync service. A
// test changes form->State directly, calls repaint() so that the page takes it in, drives the page
// through its handlers and then looks at the grid, at messages and at sync->calls. LocalAnimals
// and the pictures of an animal count from 1, grid rows from 0. The tests add animals with rising
// dates, so with the newest first the top row is the animal added last.
class Livestock : public JournalWindowTest {
protected:
    void SetUp() override {
        JournalWindowTest::SetUp();
        auto recording = std::make_unique<RecordingSync>();
        // The plain pointer is taken before the form becomes the owner. It is good for as long as
        // the form lives, and a test that resets the form has to run SetUp again before it uses
        // sync.
        sync = recording.get();
        // Tests start logged out. Those that expect deletions to reach the service at once set
        // this to true first.
        sync->loggedIn = false;
        form->Sync = std::move(recording);
        AppState& s = form->State;
        // The text holds a slash and two dots, so it is no plain folder name. Paths in these tests
        // therefore come from TankFolderPath and PicID2Filename and are not joined by hand.
        oneTank(QStringLiteral("Reef/../1"));
        s.ListsTankID = s.TankList[0].TankID;
        folder = TankFolderPath(s.DataFolder, s.ListsTankID);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Sets the answer that message boxes get from here on. The tests also rely on answerWith
        // to start the messages list anew: after it they compare the list with the new texts
        // alone.
        answerWith(mrOk);
    }
    AnimalsPage& page() { return *form->pages.get<AnimalsPage>(); }
    QTableWidget& grid() { return *page().SGMyAnimals; }
    // An animal with pictures whose files are small generated JPEGs.
    TAnimalRec& addAnimal(const QString& name, int genus, int status, TDateTime bought, int pictures) {
        // The ID is built from the position the animal will have in the list, so the fifth one is
        // ANIMAL-5-000000000000. Callers fill in the returned record before they add the next
        // animal, or copy what they need from it.
        AppState& s = form->State;
        TAnimalRec a;
        a.ID = QStringLiteral("ANIMAL-%1-000000000000").arg(s.LocalAnimals.count() + 1);
        a.TankID = s.ListsTankID;
        a.name = name;
        a.Genus = genus;
        a.Status = status;
        a.BuyingDate = bought;
        a.NrOfAnimals = 1;
        for (int k = 1; k <= pictures; ++k) {
            a.PicID[k] = QStringLiteral("%1-PIC%2").arg(a.ID).arg(k);
            a.PicThumbID[k] = a.PicID[k] + "-T";
            a.PicJournalID[k] = a.PicID[k] + "-J";
            a.PicNote[k] = QStringLiteral("picture %1").arg(k);
            // The width tells the pictures apart: picture 1 is 41x30, picture 3 is 43x30. The
            // tests of the size hint and of the rotation build on these numbers.
            writeJpeg(a.PicID[k], QSize(40 + k, 30), QColor(20 * k, 80, 160));
        }
        a.NrOfPics = pictures;
        s.LocalAnimals.append(a);
        // The list counts from 1, so the index count() is the record just appended.
        return s.LocalAnimals[s.LocalAnimals.count()];
    }
    void writeJpeg(const QString& id, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        // A failed ASSERT leaves this helper and not the test that called it: the test goes on
        // without the file, but counts as failed.
        ASSERT_TRUE(image.save(PicID2Filename(form->State.DataFolder, form->State.ListsTankID, id), "JPEG"));
    }
    // Stands for the tank being shown again. Records added to the state behind the page's back
    // appear in the grid after this call.
    void repaint() { page().tankShown(0); }
    // The animal page on the shown window at its normal size, painted.
    QTableWidget& shownGrid() {
        // Column positions and cell rectangles mean something once the window is shown, the page
        // is the current tab and the events of the layout have run, so the geometry tests go
        // through here.
        form->show();
        form->PageControlMainView->setTabIndex(Page::Animals);
        repaint();
        QCoreApplication::processEvents();
        return grid();
    }
    // The filters hide rows and leave them in the grid, so rowCount() counts filtered animals too.
    // By default the hidden rows are skipped here.
    QStringList column(int c, bool visibleOnly = true) {
        QStringList out;
        for (int r = 0; r < grid().rowCount(); ++r)
            if (!visibleOnly || !grid().isRowHidden(r)) out << grid().item(r, c)->text();
        return out;
    }
    // Right-clicks the first of the rows, the others selected too.
    void rightClick(std::initializer_list<int> rows) {
        grid().clearSelection();
        // Select without Clear adds to the selection, so the rows pile up to a multiple selection.
        // That is also why the old selection is cleared first.
        for (int r : rows) grid().selectionModel()->select(grid().model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The list must not be empty, since its first row is the one clicked. The popup is hidden
        // again because the tests call the menu's handlers directly.
        page().SGMyAnimalsRightClickCell(*rows.begin(), QPoint(10, 10));
        page().PopupAni->hide();
    }
    // The deletions waiting in the tank's folder as "kind:id", parted by blanks. They are read
    // from disk at each call, so this works without a window too. Kinds 0, 1 and 2 are a picture,
    // its thumbnail and its journal entry, 3 is the animal.
    QString pendingText() {
        QStringList out;
        for (const TNimboDeletion& d : LoadPendingNimboDeletions(folder)) out << QString::number(d.kind) + ":" + d.id;
        return out.join(' ');
    }

    // Owned by form->Sync.
    RecordingSync* sync = nullptr;
    QString folder;
};


// Every column of the grid is in view without scrolling sideways, and no status text is cut: it
// wraps within its row.
TEST_F(Livestock, TheGridShowsEveryColumnAndWholeStatusTexts) {
    // Genus comes before status in the arguments. Status 0 is living, 1 has died and 2 is sold;
    // the last two get a date of their own below, which makes their status texts the long ones.
    TAnimalRec& fish = addAnimal("Paracanthurus hepatus", 0, 0, 45000, 0);
    fish.PurchasedFrom = QStringLiteral("Korallenzucht Nord");
    fish.Price = 89;
    fish.NrOfAnimals = 2;
    fish.note = QStringLiteral("Quarantined four weeks before it went in");
    TAnimalRec& sold = addAnimal("Zoanthus sp.", 1, 2, 45100, 0);
    sold.DyingDate = 45300;
    sold.Price = 12.5;
    TAnimalRec& died = addAnimal("Lysmata amboinensis", 3, 1, 45200, 0);
    died.DyingDate = 45350;
    QTableWidget& g = shownGrid();
    ASSERT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
    const QFontMetrics fm(g.font());
    // Columns 0 to 7 are the ones the user sees. Columns 8 and 9 carry the index and the
    // identifier and stay hidden.
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        ASSERT_FALSE(g.isColumnHidden(c));
        EXPECT_GE(g.columnViewportPosition(c), 0);
        EXPECT_LE(g.columnViewportPosition(c) + g.columnWidth(c), g.viewport()->width());
        // Without a least width the columns could all be in view by shrinking one of them to
        // nothing.
        EXPECT_GE(g.columnWidth(c), 30);
    }
    // The buying date, the price and the count stand whole on one line.
    for (int r = 0; r < g.rowCount(); ++r)
        for (const int c : {2, 5, 6}) EXPECT_LE(fm.horizontalAdvance(g.item(r, c)->text()), g.columnWidth(c) - 6) << r << "," << c;
    // Each status text, wrapped at its blanks, fits its cell.
    for (int r = 0; r < g.rowCount(); ++r) {
        const QTableWidgetItem* status = g.item(r, 3);
        // Three pixels on the left and on the right are taken off as the margin of the text in its
        // cell.
        const QRect cell = g.visualItemRect(status).adjusted(3, 0, -3, 0);
        // The lines the text takes at the cell's width, broken at blanks only.
        QTextLayout layout(status->text(), g.font());
        QTextOption option;
        // WordWrap does not break inside a word. A word wider than the cell therefore shows up as
        // a line wider than the cell and fails the width check below, where a break inside it
        // would hide the problem.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0, widest = 0;
        // createLine returns an invalid line once the text is used up. The width has to be set
        // before the next call, because it decides where the next line starts.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(cell.width());
            // Rounded up, so that a line of 80.2 pixels counts as 81 and does not pass in a cell
            // of 80.
            widest = std::max(widest, int(std::ceil(line.naturalTextWidth())));
            ++lines;
        }
        layout.endLayout();
        EXPECT_LE(widest, cell.width()) << status->text().toStdString();
        EXPECT_LE(lines * fm.height(), cell.height()) << status->text().toStdString();
    }
}

// In German, at the window's normal size, the long one-word names, sellers and groups stand whole
// in their cells (wrapped, inside a word where it is wider than its column), and an animal with a
// long note takes a few lines of the grid, not all of it.
TEST_F(Livestock, LongGermanWordsStandWholeAndALongNoteKeepsItsRowShort) {
    // The language is global and has to be German before the grid is filled, because the status
    // and group texts are made then.
    SetCurrentLanguage(1);
    TAnimalRec& fish = addAnimal("Segelflossendoktorfisch", 0, 0, 45000, 0);
    fish.PurchasedFrom = QStringLiteral("Korallenzuchtfarm");
    // The sentence with its blank has 57 characters. Nine times that, less the last blank that
    // trimmed() takes off, is 512, just above the 500 asked for below.
    const QString note = QString(QStringLiteral("Kam aus der Quarantäne und frisst gefrorenes Futter gut. ")).repeated(9).trimmed();
    fish.note = note;
    ASSERT_GE(note.size(), 500);
    TAnimalRec& coral = addAnimal("Seriatopora hystrix", 1, 0, 45100, 0);
    coral.PurchasedFrom = QStringLiteral("Meerwasseraquaristikfachhandel");
    addAnimal("Wirbelloser Putzergarnelennachwuchs", 3, 1, 45200, 0).DyingDate = 45350;
    addAnimal("Anemone", 2, 2, 45300, 0).DyingDate = 45360;
    QTableWidget& g = shownGrid();
    ASSERT_EQ(g.rowCount(), 4);
    // Each text, wrapped at its blanks and inside a word too wide for its column, fits its cell.
    const QFontMetrics fm(g.font());
    for (int r = 0; r < g.rowCount(); ++r)
        for (const int c : {0, 1, 3, 4}) {
            const QString text = g.item(r, c)->text();
            const QRect cell = g.visualItemRect(g.item(r, c)).adjusted(3, 1, -3, -1);
            // The rectangle has the width of the cell and a height no text reaches, so the result
            // tells how high the wrapped text wants to be and not where it was cut.
            const QRect needed = fm.boundingRect(QRect(0, 0, cell.width(), 1 << 20), int(Qt::TextWordWrap | Qt::TextWrapAnywhere), text);
            EXPECT_LE(needed.height(), cell.height()) << "cut: " << text.toStdString();
            EXPECT_LE(needed.width(), cell.width()) << "cut: " << text.toStdString();
        }
    EXPECT_EQ(g.horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
    int tallest = 0;
    for (int r = 0; r < g.rowCount(); ++r) tallest = std::max(tallest, g.rowHeight(r));
    // A third of the view at most, so at least three rows are visible at a time even with the long
    // note among them.
    EXPECT_LE(tallest, g.viewport()->height() / 3) << "no row takes the grid";
    // The row depends on the sort order, so the animal is looked up by its name.
    const QList<QTableWidgetItem*> named = g.findItems(QStringLiteral("Segelflossendoktorfisch"), Qt::MatchExactly);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(g.item(named.front()->row(), 7)->toolTip().toStdString(), note.toStdString()) << "the whole note in the cell's hint";
    // Back to English, since the language outlives this test and others compare with English
    // texts.
    SetCurrentLanguage(2);
}

} // namespace

TEST_F(Livestock, GridNewestFirstFiltersAndTheirIndicators) {
    addAnimal("Clownfish", 0, 0, 45000, 0);
    addAnimal("Old coral", 1, 0, 45100, 2);
    addAnimal("Dead coral", 1, 1, 45200, 1);
    addAnimal("Newest coral", 1, 0, 45300, 3);
    addAnimal("Sold fish", 0, 2, 45400, 0);
    repaint();
    // Dates rise in the order of adding, so newest first is that order turned round.
    EXPECT_EQ(column(0), (QStringList{"Sold fish", "Newest coral", "Dead coral", "Old coral", "Clownfish"}));
    EXPECT_EQ(page().SIMyAnimals->value(), 5);
    EXPECT_FALSE(page().SIMyAnimalsInFilter->isVisibleTo(form->Pages[Page::Animals]));
    // CurrentAnimal is the index in LocalAnimals and not the grid row: row 0 shows animal 5.
    EXPECT_EQ(page().CurrentAnimal, 5) << "the top row's animal";
    // The hidden columns carry the index and the identifier; the status cell its tool tip.
    EXPECT_TRUE(grid().isColumnHidden(8));
    EXPECT_TRUE(grid().isColumnHidden(9));
    EXPECT_EQ(grid().item(0, 9)->text(), "ANIMAL-5-000000000000");
    EXPECT_EQ(grid().item(0, 3)->toolTip(), grid().item(0, 3)->text());
    EXPECT_EQ(grid().item(1, 3)->toolTip(), QString());

    // Item 0 of a filter shows all. A genus item is the genus plus one, so item 2 picks the corals
    // of genus 1, and living item 1 picks status 0. With {2, 1} the dead coral drops out and
    // animals 4 and 2 stay; the top one becomes current with the last of its pictures, 3. Picture
    // 0 means that the animal has none.
    struct Case {
        int genusItem, livingItem;
        QStringList rows;
        int current, picture;
    } cases[] = {
        {2, 0, {"Newest coral", "Dead coral", "Old coral"}, 4, 3},
        {2, 1, {"Newest coral", "Old coral"}, 4, 3},
        {0, 1, {"Newest coral", "Old coral", "Clownfish"}, 4, 3},
        {1, 1, {"Clownfish"}, 1, 0},
        {3, 0, {}, 1, 0}, // nothing visible: the selection stays
    };
    // The cases run on the same page and their order matters. The last one leaves no row visible
    // and expects animal 1, which is the selection the Clownfish case before it made.
    for (const Case& c : cases) {
        page().CBAnimalFilter_Genus->setItemIndex(c.genusItem);
        page().CBAnimalFilter_IsLiving->setItemIndex(c.livingItem);
        // Called once both boxes are set, so the page filters by the pair and not by one new and
        // one old choice.
        page().FilterChange();
        EXPECT_EQ(column(0), c.rows) << c.genusItem << " " << c.livingItem;
        EXPECT_EQ(page().CurrentAnimal, c.current) << c.genusItem << " " << c.livingItem;
        // The current picture follows the current animal: 3 for the newest coral, 0 for the
        // Clownfish without pictures.
        EXPECT_EQ(page().CurrentAnimalPic, c.picture);
        EXPECT_EQ(page().PanAnimalPics->showsPicture(), c.picture > 0);
        EXPECT_EQ(page().SIMyAnimalsInFilter->value(), c.rows.size());
        EXPECT_TRUE(page().SIMyAnimalsInFilter->isVisibleTo(form->Pages[Page::Animals]));
        EXPECT_EQ(page().SIMyAnimals->value(), 5) << "the count of all animals stays";
    }
    // The last picture of the newest coral: "3/3", its size in the hint.
    page().CBAnimalFilter_Genus->setItemIndex(2);
    page().FilterChange();
    EXPECT_EQ(page().PanAnimalPics->Position->text(), "3/3");
    EXPECT_EQ(page().PanAnimalPics->View->toolTip(), UiText(652) + "\r\n" + UiText(844) + ": 43x30");
    EXPECT_EQ(page().LAni_->text(), "Animal-#: 4");
    EXPECT_EQ(page().LImgsTotal_->text(), "Total Images: 3");
    EXPECT_EQ(page().LImgFile_->text(), "ANIMAL-4-000000000000-PIC3.jpg(-1)");
    // A double-click on an active filter's picture shows all again.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the double-click before it returns, so the result can be checked at once.
    QCoreApplication::sendEvent(page().ImgFilterAnimalsGenusOn, &dbl);
    EXPECT_EQ(page().CBAnimalFilter_Genus->ItemIndex(), 0);
    // All five are back because the living filter has stood at 0 since the last case; the
    // double-click resets the genus filter.
    EXPECT_EQ(column(0).size(), 5);
    EXPECT_FALSE(page().SIMyAnimalsInFilter->isVisibleTo(form->Pages[Page::Animals]));
}

TEST_F(Livestock, TheDateHeaderTogglesTheOrderAndTheSettingsKeepIt) {
    addAnimal("first", 0, 0, 45000, 0);
    addAnimal("second", 0, 0, 45001, 0);
    repaint();
    EXPECT_EQ(column(0), (QStringList{"second", "first"}));
    // Row -1 is the header. Column 2 is the buying date, the one header cell of the two tried here
    // that changes the order.
    page().SGMyAnimalsClickCell(-1, 1);
    EXPECT_EQ(column(0), (QStringList{"second", "first"})) << "another header cell does not sort";
    page().SGMyAnimalsClickCell(-1, 2);
    EXPECT_FALSE(page().AnimalGridNewestFirst);
    EXPECT_EQ(column(0), (QStringList{"first", "second"}));
    TSettingsModel m;
    // Collects the settings as for saving, so the order the user chose has to reach the model and
    // not just the grid.
    form->Ctx.Loader.CollectSettings.run(m);
    EXPECT_FALSE(m.AnimalGridNewestFirst);
    page().SGMyAnimalsClickCell(-1, 2);
    EXPECT_EQ(column(0), (QStringList{"second", "first"}));
}

TEST_F(Livestock, MenuMessagesWithoutOrWithTooManyRows) {
    addAnimal("a", 0, 0, 45000, 0);
    addAnimal("b", 0, 0, 45001, 0);
    repaint();
    rightClick({0, 1});
    // Editing needs one row. With two selected, a message takes the place of the form.
    page().AniWP_EditClick();
    EXPECT_EQ(messages, QStringList{UiText(1416)});

    // 0 stands for no current animal, as the list counts from 1. Deleting and adding a picture
    // then each give their own message, and the second is appended to the same list.
    page().CurrentAnimal = 0;
    answerWith(mrNo);
    page().AniWP_DeleteClick();
    EXPECT_EQ(messages, QStringList{UiText(1417)});
    page().ImgAddAnimalPicClick();
    EXPECT_EQ(messages, (QStringList{UiText(1417), UiText(662)}));

    // Delete asks first; No keeps the animal.
    rightClick({0});
    answerWith(mrNo);
    page().AniWP_DeleteClick();
    // A single text: the question was asked, and after No nothing further was reported.
    EXPECT_EQ(messages, QStringList{UiText(1418)});
    EXPECT_EQ(column(0).size(), 2);
}

TEST_F(Livestock, ThreeAnimalsAtOnceFromTheEditor) {
    sync->loggedIn = true;
    repaint();
    EXPECT_TRUE(page().ImgEnterAnimalsHere->isVisibleTo(form->Pages[Page::Animals]));
    // The responder stands in for the user. It gets the form when the page opens it, works its
    // controls and returns the form's result to the page.
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TAnimalEditForm&>(d);
        EXPECT_TRUE(f.SENrOfAnimals->isVisibleTo(&f));
        EXPECT_FALSE(f.DTPDyingDate->isVisibleTo(&f));
        EXPECT_EQ(f.BtnSaveAnimal->text(), UiText(548));
        // The name missing: a warning and nothing saved.
        f.BtnSaveAnimalClick();
        // The form is still open after the refused save, so the same form can be filled in and
        // saved again.
        f.EAnimalName->setText("Chromis viridis");
        f.SEAnimalCount->setValue(4);
        EXPECT_TRUE(f.LAnimalCountWarning->isVisibleTo(&f));
        EXPECT_EQ(f.LAnimalCountWarning->text(), UiText(807));
        // The date of death belongs to status 1: it appears when that is chosen. The status is put
        // back to living before the save.
        f.CBAnimalStatus->setItemIndex(1);
        f.CBAnimalStatusChange();
        EXPECT_TRUE(f.DTPDyingDate->isVisibleTo(&f));
        f.CBAnimalStatus->setItemIndex(0);
        // Two counts that are easily mixed up: SEAnimalCount is the number of animals in one
        // record, 4 here, and SENrOfAnimals is how many records the save makes. The result is
        // three records with NrOfAnimals 4, not twelve.
        f.SENrOfAnimals->setValue(3);
        f.BtnSaveAnimalClick();
        return f.result();
    });
    page().AddAnimal();
    EXPECT_EQ(messages, QStringList{UiText(630)});
    AppState& s = form->State;
    ASSERT_EQ(s.LocalAnimals.count(), 3);
    // A set, so two records that came out of one save with the same ID would make it smaller than
    // 3.
    QSet<QString> ids;
    for (const TAnimalRec& a : s.LocalAnimals) {
        ids.insert(a.ID);
        EXPECT_EQ(a.name, "Chromis viridis");
        EXPECT_EQ(a.NrOfAnimals, 4);
    }
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(column(0).size(), 3);
    EXPECT_TRUE(grid().isVisibleTo(form->Pages[Page::Animals]));
    EXPECT_TRUE(sync->calls.contains("upload animals"));
    // Written: a fresh load reads the three.
    AppState again;
    // The loader gets a state with the data folder and one tank and nothing else, so the three
    // animals can come from disk alone.
    again.DataFolder = s.DataFolder;
    again.TankCount = 1;
    again.CurrentTankIndex = 0;
    EXPECT_EQ(LoadAllAnimals_Local(again, folder, s.TankList[0]), 3);

    // Edit mode: one animal changes; the count editor of new records is hidden.
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TAnimalEditForm&>(d);
        EXPECT_FALSE(f.SENrOfAnimals->isVisibleTo(&f));
        EXPECT_EQ(f.EAnimalName->text(), "Chromis viridis");
        f.EAnimalName->setText("Renamed");
        f.BtnSaveAnimalClick();
        return f.result();
    });
    page().SGMyAnimalsDblClickCell(0);
    // One of the three alike records is renamed; the edit must not spread to the others made in
    // the same save.
    EXPECT_EQ(column(0).count("Renamed"), 1);
}

// Every save of the editor, of a new animal and of an edit, first takes what changed on the
// service, then sends: an edit made here before a deletion elsewhere yields to the deletion.
TEST_F(Livestock, TheEditorsSaveTakesTheServicesAnimalsBeforeItSends) {
    sync->loggedIn = true;
    repaint();
    // Only prepares the answer to the next form. The call after it, adding or double-clicking a
    // row, is what opens the form and saves.
    const auto save = [&](const QString& name) {
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<TAnimalEditForm&>(d);
            f.EAnimalName->setText(name);
            f.BtnSaveAnimalClick();
            return f.result();
        });
    };
    save(QStringLiteral("Zebrasoma flavescens"));
    page().AddAnimal();
    ASSERT_EQ(form->State.LocalAnimals.count(), 1);
    // The first two calls are compared, since the order of these two is the point here. What the
    // save asks for afterwards is left open.
    EXPECT_EQ(sync->calls.mid(0, 2), (QStringList{"merge animals", "upload animals"})) << sync->calls.join('|').toStdString();
    // The calls of the first save would otherwise stand in front of those of the edit.
    sync->calls.clear();
    save(QStringLiteral("Renamed"));
    page().SGMyAnimalsDblClickCell(0);
    EXPECT_EQ(form->State.LocalAnimals[1].name, QStringLiteral("Renamed"));
    EXPECT_EQ(sync->calls.mid(0, 2), (QStringList{"merge animals", "upload animals"})) << sync->calls.join('|').toStdString();
}

// The add button's hint titles the window as plain text, in German as in English.
TEST_F(Livestock, TheAddWindowIsTitledWithTheButtonsHint) {
    repaint();
    for (const int language : {1, 2}) {
        SetCurrentLanguage(language);
        // Setting the language changes what UiText returns; the controls take their texts anew
        // through ApplyLanguage.
        form->ApplyLanguage();
        QString title;
        SetFormResponder([&](QDialog& d) {
            title = d.windowTitle();
            // Closed without saving, so the second language starts with the same empty list.
            return int(QDialog::Rejected);
        });
        page().BtnAnimalAdd->click();
        EXPECT_EQ(title, UiText(627)) << language;
        // Hints may carry markup, which a window title would show as it stands.
        EXPECT_FALSE(title.contains(QLatin1Char('<'))) << title.toStdString();
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(Livestock, TheRefusedLimits) {
    AppState& s = form->State;
    TAnimalRec& a = addAnimal("many pictures", 0, 0, 45000, 0);
    // The count alone is raised. No picture files are needed, because the refusal has to come
    // before any file is touched.
    a.NrOfPics = 50;
    repaint();
    page().ImgAddAnimalPicClick();
    EXPECT_EQ(messages, QStringList{AnimalPicturesFullMessage()});
    EXPECT_EQ(s.LocalAnimals[1].NrOfPics, 50);

    // Starts at 1 because one animal is in the list already: 1 + 999 makes the limit of 1000.
    for (int k = 1; k < MaxAnimals; ++k) s.LocalAnimals.append(TAnimalRec{});
    bool formShown = false;
    SetFormResponder([&](QDialog&) {
        formShown = true;
        return int(QDialog::Rejected);
    });
    answerWith(mrOk);
    page().AddAnimal();
    // The limit is checked before the form opens, so nobody fills in an animal that cannot be
    // stored.
    EXPECT_FALSE(formShown);
    EXPECT_EQ(messages, QStringList{AnimalListFullMessage(s)});
    EXPECT_EQ(s.LocalAnimals.count(), 1000);

    for (int k = 0; k < MaxDocuPics; ++k) s.LocalDocuPics.append(TDocuPicRec{});
    // The documentation pictures are made together with the journal page, so that page is asked
    // for first.
    form->pages.get<WaterParamsPage>();
    answerWith(mrOk);
    form->pages.get<DocuPicsPane>()->ImgDocuPicAddClick();
    EXPECT_EQ(messages, QStringList{DocuPicturesFullMessage()});
    EXPECT_EQ(s.LocalDocuPics.count(), MaxDocuPics);
}

// The picture imports of the animal page, the documentation pictures and the tank sheet show the
// window's one open dialog: the caller's title and filter, the desktop folder, and the hint of
// the frame's binding row 530 in the window's language; a cancel imports nothing.
TEST_F(Livestock, ThePictureImportsShowTheWindowsOneOpenDialog) {
    addAnimal("Anemone", 2, 0, 45000, 0);
    repaint();
    std::vector<QFileDialog*> shown;
    QStringList titles;
    SetFormResponder([&](QDialog& d) {
        // Gives null for a dialog of another class. The check then records the failure and the
        // lambda returns early, as ASSERT cannot be used in a function that returns a value.
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        EXPECT_NE(dialog, nullptr) << d.objectName().toStdString();
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        shown.push_back(dialog);
        titles << dialog->windowTitle();
        EXPECT_EQ(Hint(dialog), UiText(530));
        EXPECT_EQ(dialog->nameFilters(), QStringList{FileDialogFilter(UiText(474))});
        EXPECT_EQ(QDir(dialog->directory()).absolutePath(), QDir(DesktopOrHomeFolder()).absolutePath());
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        return static_cast<int>(QDialog::Rejected);
    });
    const int pictures = form->State.LocalAnimals[1].NrOfPics;
    form->pages.get<WaterParamsPage>(); // the documentation pictures are made with the journal
    page().ImgAddAnimalPicClick();
    form->pages.get<DocuPicsPane>()->ImgDocuPicAddClick();
    form->pages.get<TanksTab>()->ImgTankImageAddClick();
    // Taken away after the three imports, so that a later dialog is not counted among them.
    SetFormResponder({});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(titles, (QStringList{UiText(548), UiText(518), UiText(548)}));
    QFileDialog* dialog = shown.front();
    // Three times the same object, so each caller has to set its own title every time: 548, then
    // 518, then 548 again.
    for (QFileDialog* d : shown) EXPECT_EQ(d, dialog);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("OpenDlgImport"));
    EXPECT_EQ(dialog->parent(), form.get());
    EXPECT_EQ(form->State.LocalAnimals[1].NrOfPics, pictures);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    // The hint follows the language.
    SetLanguage(form->Ctx, 1);
    EXPECT_EQ(Hint(dialog), UiText(530, 1));
    // Makes the check before it meaningful: with equal texts in both languages a hint that never
    // changed would pass.
    EXPECT_NE(UiText(530, 1), UiText(530, 2));
}

TEST_F(Livestock, ImportedPicturesAreLimitedAndStoredAsJpeg) {
    AppState& s = form->State;
    // Wider pictures are scaled down to this width in proportion; narrower ones keep their size.
    s.PictureMaxWidth = 1280;
    addAnimal("Anemone", 2, 0, 45000, 0);
    repaint();
    QTemporaryDir source;
    struct Case {
        const char* file;
        QSize size;
        QSize stored;
    } cases[] = {
        {"big.png", {4000, 3000}, {1280, 960}}, // 3000 * 1280 / 4000 = 960
        {"small.png", {1000, 700}, {1000, 700}},
    };
    // The lambda refers to this variable, so setting it decides which file the next import gets.
    // An empty path stands for a cancelled dialog.
    QString chosen;
    page().ChooseOpenFile = [&](const QString& title, const QString&) {
        EXPECT_EQ(title, UiText(548));
        return chosen;
    };
    int k = 0;
    for (const Case& c : cases) {
        QImage image(c.size, QImage::Format_RGB888);
        image.fill(QColor(10, 120, 200));
        chosen = source.filePath(c.file);
        ASSERT_TRUE(image.save(chosen, "PNG"));
        page().ImgAddAnimalPicClick();
        ++k;
        const TAnimalRec& a = s.LocalAnimals[1];
        ASSERT_EQ(a.NrOfPics, k) << c.file;
        const QString stored = PicID2Filename(s.DataFolder, s.ListsTankID, a.PicID[k]);
        // The reader looks at the stored file itself, so a PNG merely copied under a .jpg name
        // would not pass as jpeg.
        QImageReader reader(stored);
        EXPECT_EQ(reader.format(), "jpeg") << c.file;
        EXPECT_EQ(reader.size(), c.stored) << c.file;
        // Both marks are set on the new picture: its file has still to be sent, and so has its
        // entry.
        EXPECT_TRUE(a.PicFileToBeUploaded[k]);
        EXPECT_EQ(a.PicNeedsNimboUpdate[k], 1);
        // The new picture is appended and shown at once, so the current picture equals the count.
        EXPECT_EQ(page().CurrentAnimalPic, k);
    }
    // One request for each import, made although this test is logged out.
    EXPECT_EQ(sync->calls.count("upload animal pictures"), 2);
    // Cancelled: nothing; a file that is no picture: row 805, nothing added.
    chosen.clear();
    page().ImgAddAnimalPicClick();
    EXPECT_TRUE(messages.isEmpty());
    chosen = source.filePath("broken.png");
    {
        // The inner block closes the file before the import reads it, so the text is on disk by
        // then.
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture");
    }
    page().ImgAddAnimalPicClick();
    EXPECT_EQ(messages, QStringList{UiText(805)});
    EXPECT_EQ(s.LocalAnimals[1].NrOfPics, 2);
}

TEST_F(Livestock, RotatingMarksThePictureAndTheCopyTakesACleanName) {
    AppState& s = form->State;
    // The name looks like a path to the folder above. The offered file name has to come out as
    // "Nemo.jpg" and not lead out of the folder.
    TAnimalRec& a = addAnimal("../Nemo", 0, 0, 45000, 1);
    // Cleared first, so that the mark found after the rotation must come from the rotation.
    a.PicFileToBeUploaded[1] = false;
    repaint();
    const QString file = PicID2Filename(s.DataFolder, s.ListsTankID, a.PicID[1]);
    EXPECT_EQ(QImageReader(file).size(), QSize(41, 30));
    page().RotateAnimalPic(false);
    // A quarter turn swaps the sides in the file on disk, from 41x30 to 30x41.
    EXPECT_EQ(QImageReader(file).size(), QSize(30, 41));
    EXPECT_TRUE(s.LocalAnimals[1].PicFileToBeUploaded[1]);
    EXPECT_EQ(s.LocalAnimals[1].PicNeedsNimboUpdate[1], 1);

    QTemporaryDir out;
    QString offered;
    // Records the suggested name but returns a fixed path, so the second save meets the file of
    // the first.
    page().ChooseSaveFile = [&](const QString& title, const QString&, const QString& suffix, const QString& start) {
        EXPECT_EQ(title, UiText(1990));
        EXPECT_EQ(suffix, "jpg");
        offered = QFileInfo(start).fileName();
        return out.filePath("copy.jpg");
    };
    page().ImgSaveAnimalAsClick();
    EXPECT_EQ(offered, "Nemo.jpg");
    EXPECT_TRUE(QFile::exists(out.filePath("copy.jpg")));
    EXPECT_TRUE(messages.isEmpty());
    // Over an existing file: asked first; No keeps it.
    {
        QFile f(out.filePath("copy.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mine");
    }
    answerWith(mrNo);
    page().ImgSaveAnimalAsClick();
    EXPECT_EQ(messages, QStringList{UiText(1991)});
    QFile f(out.filePath("copy.jpg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // After No the content is still what this test wrote, so the question came before the file was
    // opened for writing.
    EXPECT_EQ(f.readAll(), "mine");
}

TEST_F(Livestock, DeletionsReachTheServiceWhileLoggedIn) {
    sync->loggedIn = true;
    TAnimalRec& withPictures = addAnimal("with", 0, 0, 45000, 2);
    // A copy of the ID, because the record changes and leaves the list in the course of the test.
    const QString A = withPictures.ID;
    addAnimal("without", 0, 0, 45001, 0);
    repaint();
    // The animal picture in the middle of three: deleted with OK.
    page().CurrentAnimal = 1;
    page().CurrentAnimalPic = 1;
    answerWith(mrOk);
    page().ImgDeleteAnimalPicClick();
    EXPECT_EQ(messages, QStringList{UiText(517)});
    // The picture, its thumbnail and its journal entry are deleted in this order. Calls that
    // follow are left open.
    EXPECT_EQ(sync->calls.mid(0, 3), (QStringList{"picture " + A + "-PIC1", "thumbnail " + A + "-PIC1-T", "journal " + A + "-PIC1-J"}));
    // The arrays of the animal close up after a deletion: what was picture 2 now stands at index
    // 1, and the position reads 1/1.
    EXPECT_EQ(form->State.LocalAnimals[1].PicNote[1], "picture 2");
    EXPECT_EQ(page().PanAnimalPics->Position->text(), "1/1");

    // The animal without pictures: deleted on the service at once.
    sync->calls.clear();
    page().CurrentAnimal = 2;
    answerWith(mrYes);
    page().AniWP_DeleteClick();
    // The whole list is compared: an animal without pictures must cause no picture calls.
    EXPECT_EQ(sync->calls, QStringList{"animal ANIMAL-2-000000000000"});
    EXPECT_EQ(column(0), QStringList{"with"});
    // The one with a picture: its deletions, then the animal.
    sync->calls.clear();
    page().CurrentAnimal = 1;
    page().AniWP_DeleteClick();
    // The picture that is left goes first and the animal last. The answer Yes given above still
    // holds for this question.
    EXPECT_EQ(sync->calls, (QStringList{"picture " + A + "-PIC2", "thumbnail " + A + "-PIC2-T", "journal " + A + "-PIC2-J", "animal " + A}));
    EXPECT_TRUE(page().ImgEnterAnimalsHere->isVisibleTo(form->Pages[Page::Animals]));
    // What the service took while logged in must not be left in the file to be sent again.
    EXPECT_EQ(pendingText(), QString());
}

// Deleted while logged out: the deletions wait in their file across a restart. With an account
// known the animal stays in the list, marked, until the service confirmed them; without one it
// leaves the list at once.
TEST_F(Livestock, DeletedWhileLoggedOutTheDeletionsWaitAcrossARestart) {
    for (const bool accountKnown : {true, false}) {
        SCOPED_TRACE(accountKnown ? "an account is known" : "no account");
        // The first round ends by destroying the form, and the recording service with it. The
        // second round needs both anew, and SetUp also sets sync to the new one.
        if (!form) SetUp();
        sync->accountKnown = accountKnown;
        TAnimalRec& a = addAnimal("gone", 0, 0, 45000, 1);
        const QString A = a.ID;
        repaint();
        page().CurrentAnimal = 1;
        answerWith(mrYes);
        page().AniWP_DeleteClick();
        EXPECT_TRUE(sync->calls.isEmpty());
        if (accountKnown) {
            ASSERT_EQ(form->State.LocalAnimals.count(), 1);
            // Still in the list and marked as deleted, so that the service can be told later.
            // Without an account nobody would ever confirm it, so the other branch expects an
            // empty list.
            EXPECT_TRUE(form->State.LocalAnimals[1].LocallyDeletedAni);
            EXPECT_EQ(form->State.LocalAnimals[1].NeedsNimboUpdate, 2);
        } else {
            EXPECT_EQ(form->State.LocalAnimals.count(), 0);
        }
        // The parts of the picture come first, the animal last, the same order as when logged in.
        const QString expected = "0:" + A + "-PIC1 1:" + A + "-PIC1-T 2:" + A + "-PIC1-J 3:" + A;
        EXPECT_EQ(pendingText(), expected);
        // A new window over the same data folder: the list is where it was.
        form.reset();
        // Read after the window is gone, so the deletions were on disk before it closed.
        EXPECT_EQ(pendingText(), expected);
        // The second round uses the same IDs, and an old file would mix its deletions with the new
        // ones.
        QDir(folder).removeRecursively();
    }
}

TEST_F(Livestock, DocumentationPicturesBrowseDeleteAndTheLargeView) {
    AppState& s = form->State;
    for (int k = 1; k <= 3; ++k) {
        TDocuPicRec p;
        p.ID = QStringLiteral("DOC-%1").arg(k);
        p.thumbID = p.ID + "T";
        p.journalID = p.ID + "J";
        p.note = QStringLiteral("note %1").arg(k);
        p.date = 45000 + k;
        writeJpeg(p.ID, QSize(60 + k, 40), Qt::darkGreen);
        s.LocalDocuPics.append(p);
    }
    form->pages.get<WaterParamsPage>();
    DocuPicsPane& pane = *form->pages.get<DocuPicsPane>();
    // Showing the tank goes to the newest end of the list: position 3 of 3.
    pane.tankShown(0);
    EXPECT_EQ(pane.DocuPicPosition, 3);
    EXPECT_EQ(pane.Pane->Position->text(), "3/3 (Total:3)");
    // A step that would leave the list is ignored and not cut to the end: from 3, two forward
    // changes nothing, while two back gives 1.
    pane.BrowseDocuPic(2);
    EXPECT_EQ(pane.DocuPicPosition, 3) << "nothing past the end";
    pane.BrowseDocuPic(-2);
    EXPECT_EQ(pane.Pane->Position->text(), "1/3 (Total:3)");
    pane.BrowseDocuPic(-1);
    EXPECT_EQ(pane.DocuPicPosition, 1);
    pane.BrowseDocuPic(1);
    // The position counts the pictures that are shown, CurrentDocuPic gives the index in the list.
    // Both are 2 here, but they part once a picture is marked as deleted.
    EXPECT_EQ(pane.CurrentDocuPic(), 2);

    // The large view: the save button only after a change, then the note into the record.
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TPicForm&>(d);
        EXPECT_EQ(f.windowTitle(), UiText(843));
        EXPECT_EQ(f.Note(), "note 2");
        EXPECT_FALSE(f.BtnSaveChanges->isVisibleTo(&f));
        f.ENote->setText("new note");
        // setText does not emit textEdited, which Qt sends for typing alone. It is emitted by hand
        // so that the form sees the change as the user's.
        Q_EMIT f.ENote->textEdited("new note");
        EXPECT_TRUE(f.BtnSaveChanges->isVisibleTo(&f));
        f.BtnSaveChanges_Click();
        return f.result();
    });
    pane.ImageEnDocuPicDblClick();
    EXPECT_EQ(s.LocalDocuPics[2].note, "new note");
    // The mark tells that the record differs from what the service has.
    EXPECT_EQ(s.LocalDocuPics[2].HasChanged, 1);

    // Deleted while logged in: the file, the thumbnail and the journal entry on the service.
    sync->loggedIn = true;
    answerWith(mrYes);
    pane.ImgDocuPicDeleteClick();
    EXPECT_EQ(sync->calls, (QStringList{"picture DOC-2", "thumbnail DOC-2T", "journal DOC-2J"}));
    // The record stays in the list with its mark, so list indexes do not shift. Position 2/2 is
    // now list index 3, which is why the next deletion meets DOC-3.
    EXPECT_TRUE(s.LocalDocuPics[2].LocallyDeleted);
    EXPECT_FALSE(s.LocalDocuPics[2].RequiresNimboUpload);
    EXPECT_EQ(pane.Pane->Position->text(), "2/2 (Total:2)");
    // Logged out: the deletion waits in the list.
    sync->loggedIn = false;
    sync->calls.clear();
    pane.ImgDocuPicDeleteClick();
    EXPECT_TRUE(sync->calls.isEmpty());
    EXPECT_EQ(pendingText(), "0:DOC-3 1:DOC-3T 2:DOC-3J");
    // Nobody has told the service yet, so the mark stays, unlike for picture 2 above.
    EXPECT_TRUE(s.LocalDocuPics[3].RequiresNimboUpload);
}

// The user clicks into the day, the month and the year of a date and types each: the animal is
// saved as bought and as died on the typed dates, the documentation picture on its typed date.
TEST_F(Livestock, DatesTypedIntoTheFormsAreTheDatesSaved) {
    // Dates are compared as texts such as 2025-12-01, so a failure prints readable dates.
    const auto iso = [](const QDate& d) { return d.toString(Qt::ISODate).toStdString(); };
    const auto isoDay = [&](TDateTime t) { return iso(TDateTimeToQDateTime(t).date()); };
    repaint();
    // 29 February exists in 2024 but not in 2026, the year the picture's field starts with. A
    // field that corrects the day before the year is typed would save another date.
    const QDate bought(2025, 12, 1), died(2026, 6, 15), edited(2024, 2, 29);
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TAnimalEditForm&>(d);
        // The dates are entered with real clicks and keys, which need the form to be on the
        // screen.
        EXPECT_TRUE(ShowOnScreen(f));
        f.EAnimalName->setText("Amphiprion ocellaris");
        // The status goes first: the date of death can be clicked once the status has made its
        // field visible.
        f.CBAnimalStatus->setItemIndex(1);
        f.CBAnimalStatusChange();
        ClickAndTypeDate(f.DTPBuyingDate, bought);
        ClickAndTypeDate(f.DTPDyingDate, died);
        f.BtnSaveAnimalClick();
        return f.result();
    });
    page().AddAnimal();
    AppState& s = form->State;
    ASSERT_EQ(s.LocalAnimals.count(), 1);
    EXPECT_EQ(isoDay(s.LocalAnimals[1].BuyingDate), iso(bought));
    EXPECT_EQ(isoDay(s.LocalAnimals[1].DyingDate), iso(died));
    // Edited: only the day of the buying date typed, the month and the year stay.
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TAnimalEditForm&>(d);
        EXPECT_TRUE(ShowOnScreen(f));
        // Only the day section is typed: 1 December becomes 5 December 2025, and a field that
        // rebuilds the whole date from the typed text would lose the month or the year.
        ClickAndType(f.DTPBuyingDate, QDateTimeEdit::DaySection, "05");
        f.BtnSaveAnimalClick();
        return f.result();
    });
    page().SGMyAnimalsDblClickCell(0);
    EXPECT_EQ(isoDay(s.LocalAnimals[1].BuyingDate), iso(QDate(2025, 12, 5)));
    AppState again;
    // Tank count and current index are the least the loader is given besides the folder, so the
    // dates below come from the written file.
    again.DataFolder = s.DataFolder;
    again.TankCount = 1;
    again.CurrentTankIndex = 0;
    ASSERT_EQ(LoadAllAnimals_Local(again, folder, s.TankList[0]), 1);
    EXPECT_EQ(isoDay(again.LocalAnimals[1].DyingDate), iso(died)) << "as written";

    // The large view of a documentation picture.
    TDocuPicRec p;
    p.ID = QStringLiteral("DOC-1");
    p.thumbID = p.ID + "T";
    p.journalID = p.ID + "J";
    p.date = EncodeDateTime(2026, 12, 17);
    writeJpeg(p.ID, QSize(60, 40), Qt::darkGreen);
    s.LocalDocuPics.append(p);
    form->pages.get<WaterParamsPage>();
    DocuPicsPane& pane = *form->pages.get<DocuPicsPane>();
    pane.tankShown(0);
    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TPicForm&>(d);
        EXPECT_TRUE(ShowOnScreen(f));
        ClickAndTypeDate(f.DTPDate, edited);
        // Typing a date counts as a change just like editing the note, and brings up the save
        // button.
        EXPECT_TRUE(f.BtnSaveChanges->isVisibleTo(&f));
        f.BtnSaveChanges_Click();
        return f.result();
    });
    pane.ImageEnDocuPicDblClick();
    EXPECT_EQ(isoDay(s.LocalDocuPics[1].date), iso(edited));
    SetFormResponder({});
}

TEST_F(Livestock, TheWorkbookHoldsEveryCellAndAFileInUseIsRefused) {
    addAnimal(QString::fromUtf8("Doktorfisch Ä"), 0, 0, 45000, 0).note = "two\r\nlines";
    addAnimal("Hidden by the filter", 1, 1, 45001, 0);
    repaint();
    // Genus item 1 shows genus 0, so the coral is hidden. One row stays visible, but the workbook
    // must hold three: the header and both animals.
    page().CBAnimalFilter_Genus->setItemIndex(1);
    page().FilterChange();
    ASSERT_EQ(column(0).size(), 1);
    QTemporaryDir out;
    const QString target = out.filePath("MyAnimals.xls");
    QString offered;
    page().ChooseSaveFile = [&](const QString& title, const QString& filter, const QString&, const QString& start) {
        EXPECT_EQ(title, UiText(128));
        EXPECT_EQ(filter, "MS-Excel (*.xls)");
        offered = QFileInfo(start).fileName();
        return target;
    };
    page().SaveAnimalsAsExcel();
    EXPECT_EQ(offered, "MyAnimals.xls");
    EXPECT_TRUE(messages.isEmpty());
    QProcess p;
    p.start("/usr/bin/python3", {QStringLiteral(ORLO_SOURCE_DIR "/tests/journal/read_xls.py"), target});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    EXPECT_EQ(book["sheets"].toArray(), QJsonArray{"MyAnimals"});
    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray()[0].toString(), UiText(620));
    // Eleven cells a row: the hidden columns are written too. Cell 8 is the index in the list and
    // cell 9 the identifier, as the checks on the last row show.
    EXPECT_EQ(rows[1].toArray().size(), 11);
    // The rows follow the grid's order, newest first, with the filtered one in its place.
    EXPECT_EQ(rows[1].toArray()[0].toString(), "Hidden by the filter");
    EXPECT_EQ(rows[2].toArray()[0].toString(), QString::fromUtf8("Doktorfisch Ä"));
    EXPECT_EQ(rows[2].toArray()[7].toString(), "two\r\nlines");
    EXPECT_EQ(rows[2].toArray()[8].toString(), "1");
    EXPECT_EQ(rows[2].toArray()[9].toString(), "ANIMAL-1-000000000000");

    // Another program holds a lock on it: row 838, the file stays.
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const int fd = ::open(QFile::encodeName(target).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed, so the length 0 makes the lock reach to the end of the file, and l_pid is 0 as an
    // open file description lock demands.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A lock of the open file description also conflicts with other descriptors of the same
    // process. A plain F_SETLK lock belongs to the process and would not be noticed here, so it
    // could not stand in for another program.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    page().SaveAnimalsAsExcel();
    ::close(fd);
    EXPECT_EQ(messages, QStringList{UiText(838)});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The refusal has to come before anything is written, so the bytes are the same as before the
    // second export.
    EXPECT_EQ(file.readAll(), before);
}
