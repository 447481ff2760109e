// The recipe chooser and the feature form of the real window, driven as a user drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/RecipeListModel.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/TFormBallingFeatures.h"
#include "dosing/ui/TFormCaAlkMg_Recipe.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"
#include "dosing/ui/RecipeWindow.h"

namespace {

// Drives the recipe chooser and the feature form with handler calls, key presses and mouse clicks,
// then compares what they show with the recipe table and the window's state. Every test starts
// with recipe 116 applied, so a pick is proven by the state moving away from 116 and a cancel by
// its staying there. A test usually hands its user actions to open(), which installs them as the
// form responder, triggers the opening click and returns after the form has closed. Checks on the
// form itself therefore belong inside the action, and checks on the picked recipe after it.
class RecipeChooser : public RecipeWindowTest {
protected:
    void SetUp() override {
        RecipeWindowTest::SetUp();
        apply(116);
    }
    void TearDown() override {
        // Responders are installed through free functions and their lambdas capture locals of a
        // test by reference, so none may stay in place once the test body has ended. The dialog
        // responder becomes one that fails on any message box, and this happens before the base
        // class tears down.
        SetFormResponder({});
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        RecipeWindowTest::TearDown();
    }
    TFormCaAlkMg_Recipe& chooser() { return *page().FormCaAlkMg_Recipe; }
    // The grid is reached through the page's single chooser instance, the same one that the
    // responder receives, so helpers such as visibleNames() can be used inside a user action.
    QTableView& grid() { return *chooser().SGCaALkMgRecipeSel; }
    // Opens the chooser from the recipe picture and lets the user act on it; the form closes when
    // the user picks or leaves.
    void open(const std::function<void(TFormCaAlkMg_Recipe&)>& user, bool fromDosage = false) {
        // The responder stands in for the modal run of the form: show, let the user act, hide,
        // hand back the result. The cast is unchecked, so only a click that opens the chooser may
        // run while this responder is installed.
        SetFormResponder([&](QDialog& d) {
            d.show();
            user(static_cast<TFormCaAlkMg_Recipe&>(d));
            d.hide();
            return d.result();
        });
        if (fromDosage) page().ImgCAMRecipeDosingCalcClick();
        else page().ImgChangeCAM_recipeClick();
        // The responder refers to the user parameter, which ends with this call, so it is removed
        // at once.
        SetFormResponder({});
    }
    QStringList visibleNames() {
        QStringList names;
        // The filter and the outdated box hide rows in the view and leave the model whole, so the
        // view has to be asked about each model row.
        for (int row = 0; row < chooser().Model->rowCount(); ++row)
            if (!grid().isRowHidden(row)) names << chooser().Model->Name(row);
        return names;
    }
    QString cell(int recipe, int column) {
        // Recipe numbers and grid rows are different things; the model translates one into the
        // other.
        const int row = chooser().Model->RowOfRecipe(recipe);
        return chooser().Model->index(row, column).data().toString();
    }
};

// The chooser takes a moment to paint its rows with their pictures: from the click until they
// are on the screen the busy cursor shows, and the chooser then waits with the normal one.
TEST_F(RecipeChooser, TheBusyCursorShowsUntilTheRowsArePainted) {
    // Qt returns a null pointer when no override cursor is set, which counts as the normal arrow
    // here.
    const auto cursor = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c ? c->shape() : Qt::ArrowCursor;
    };
    form->show();
    form->showPage(Page::Settings, SettingsTab::CamRecipes);
    // Both start with the opposite of the expected shape, so the test fails if the responder never
    // runs.
    Qt::CursorShape atShow = Qt::ArrowCursor, afterPaint = Qt::WaitCursor;
    bool painted = false;
    SetFormResponder([&](QDialog& d) {
        d.show();
        atShow = cursor();
        // qWaitFor keeps processing events, which lets the pending paint happen; it gives up after
        // 3000 ms and returns false.
        painted = QTest::qWaitFor([&] { return cursor() != Qt::WaitCursor; }, 3000);
        afterPaint = cursor();
        d.hide();
        return d.result();
    });
    QTest::mouseClick(page().ImgChangeCAM_recipe, Qt::LeftButton);
    EXPECT_EQ(atShow, Qt::WaitCursor);
    EXPECT_TRUE(painted);
    EXPECT_EQ(afterPaint, Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "nothing left behind";
}

TEST_F(RecipeChooser, TheFilterIsTrimmedAndIgnoresCaseAndRowsAreOnlyHidden) {
    open([&](TFormCaAlkMg_Recipe& f) {
        // The box is cleared first so that the text filter is the only thing hiding rows.
        f.CBHideOutdatedRecipees->setChecked(false);
        EXPECT_EQ(visibleNames().size(), kCamRecipeCount);
        f.ESGFilter->setText(QStringLiteral("  Balling "));
        int expected = 0;
        // The expected count comes from the table itself, so the test survives added or renamed
        // recipes. Index 2 of the name is the language that UiText(..., 2) reads elsewhere in this
        // test.
        for (int r = 0; r < kCamRecipeCount; ++r)
            if (CamRecipes[static_cast<size_t>(r)].name[2].toLower().contains(QStringLiteral("balling"))) ++expected;
        const QStringList names = visibleNames();
        EXPECT_EQ(names.size(), expected);
        for (const QString& n : names) EXPECT_TRUE(n.toLower().contains(QStringLiteral("balling"))) << n.toStdString();
        EXPECT_EQ(f.Model->rowCount(), kCamRecipeCount);
        EXPECT_TRUE(f.ImgDelFilter->isVisibleTo(&f));
        // Clearing the filter through its picture must also hide that picture, since it is offered
        // only while there is text to delete.
        f.ImgDelFilterClick();
        EXPECT_TRUE(f.ESGFilter->text().isEmpty());
        EXPECT_FALSE(f.ImgDelFilter->isVisibleTo(&f));
        // Ticked, the box hides the outdated recipes.
        f.CBHideOutdatedRecipees->setChecked(true);
        int actual = 0;
        for (const TCAM_Recipe& r : CamRecipes) actual += !r.OutdatedRecipe;
        EXPECT_EQ(visibleNames().size(), actual);
        QTest::keyClick(&grid(), Qt::Key_Escape);
    });
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 116) << "Escape picks nothing";
}

TEST_F(RecipeChooser, AnOutdatedRecipeInUseOpensVisibleAndSelected) {
    int outdated = -1;
    // The search starts at 1 because recipe 0 is the user's own.
    for (int r = 1; r < kCamRecipeCount && outdated < 0; ++r)
        if (CamRecipes[static_cast<size_t>(r)].OutdatedRecipe) outdated = r;
    ASSERT_GT(outdated, 0);
    // With an outdated recipe in use the form must open with the box unticked, or the selected row
    // would be hidden from the user.
    apply(outdated);
    open([&](TFormCaAlkMg_Recipe& f) {
        EXPECT_FALSE(f.CBHideOutdatedRecipees->isChecked());
        const int row = f.Model->RowOfRecipe(outdated);
        EXPECT_FALSE(grid().isRowHidden(row));
        EXPECT_EQ(grid().currentIndex().row(), row);
        f.reject();
    });
    // Back on a current recipe the box is ticked again, so its state follows the recipe in use at
    // each opening and is not carried over from the last one.
    apply(116);
    open([&](TFormCaAlkMg_Recipe& f) {
        EXPECT_TRUE(f.CBHideOutdatedRecipees->isChecked());
        EXPECT_TRUE(grid().isRowHidden(f.Model->RowOfRecipe(outdated)));
        f.reject();
    });
}

TEST_F(RecipeChooser, AFilterThatHidesTheSelectedRowKeepsItAndEnterPicksIt) {
    apply(7);
    open([&](TFormCaAlkMg_Recipe& f) {
        f.ESGFilter->setText(QStringLiteral("no recipe has this name"));
        // Hiding every row must not move the selection: recipe 7 stays selected although its row
        // cannot be seen.
        EXPECT_TRUE(visibleNames().isEmpty());
        EXPECT_EQ(f.SelectedRecipe(), 7);
        // The user had chosen another row before.
        grid().setCurrentIndex(f.Model->index(f.Model->RowOfRecipe(116), 1));
        QTest::keyClick(&grid(), Qt::Key_Return);
    });
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 116);
    EXPECT_EQ(page().LCAMRecName->text(), CamRecipes[116].name[2]);
}

TEST_F(RecipeChooser, AClickOnARowPicksItAndTheHeadingPicksNothing) {
    open([&](TFormCaAlkMg_Recipe& f) {
        QHeaderView* heading = grid().horizontalHeader();
        // The point lies 5 pixels inside the heading of column 1. The click goes to the heading's
        // viewport, because that is the widget that receives mouse events.
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionPosition(1) + 5, 5));
        EXPECT_TRUE(f.isVisible());
        const int row = f.Model->RowOfRecipe(0);
        // visualRect() gives viewport coordinates, so the row must be scrolled into view before
        // its centre can be clicked.
        grid().scrollTo(f.Model->index(row, 1));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(f.Model->index(row, 1)).center());
    });
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 0);
}

TEST_F(RecipeChooser, FromTheConsumptionPanelItSetsTheDosageRecipeAndEmptiesTheFilter) {
    // Leaving with reject() still keeps the filter text for the next opening from the recipe
    // picture.
    open([&](TFormCaAlkMg_Recipe& f) {
        f.ESGFilter->setText(QStringLiteral("fauna"));
        f.reject();
    });
    open([&](TFormCaAlkMg_Recipe& f) {
        EXPECT_EQ(f.ESGFilter->text(), "fauna") << "opened from the recipe, the filter stays";
        f.reject();
    });
    open(
        [&](TFormCaAlkMg_Recipe& f) {
            EXPECT_TRUE(f.ESGFilter->text().isEmpty());
            grid().setCurrentIndex(f.Model->index(f.Model->RowOfRecipe(7), 1));
            // Key_Enter is the keypad key; Key_Return, the main one, is covered by the hidden row
            // test.
            QTest::keyClick(&grid(), Qt::Key_Enter);
        },
        true);
    EXPECT_EQ(form->State.DosageCamRecipeNr, 7);
    // The dosage recipe is stored apart, so the recipe in use stays 116.
    EXPECT_EQ(form->State.CurrentCamRecipeNr, 116);
}

TEST_F(RecipeChooser, TheGridShowsFeaturesAndSaturations) {
    open([&](TFormCaAlkMg_Recipe& f) {
        EXPECT_EQ(f.Model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), UiText(1116, 2));
        EXPECT_EQ(f.Model->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), "Sat.:Ca");
        EXPECT_EQ(cell(116, 1), CamRecipes[116].name[2]);
        EXPECT_TRUE(f.Model->index(f.Model->RowOfRecipe(116), 1).data(Qt::FontRole).value<QFont>().bold());
        // The five features fill columns 2 to 6, between the name in column 1 and the saturations
        // from column 7 on.
        for (int feature = 0; feature < 5; ++feature)
            EXPECT_EQ(cell(116, 2 + feature), page().Features().CamRecipeFeatures[116][static_cast<size_t>(feature)] ? "X" : "-");
        // 100 of 95 would be about 105 percent; values that reach the limit are shown capped.
        EXPECT_EQ(cell(116, 8), QString::fromUtf8("≥100%")) << "100 g/l of sodium bicarbonate is above its 95 g/l";
        EXPECT_EQ(cell(0, 7), "81%");
        for (int c : {10, 11, 12}) EXPECT_TRUE(grid().isColumnHidden(c));
        EXPECT_EQ(grid().columnWidth(0), 100);
        EXPECT_EQ(grid().columnWidth(2), 40);
        EXPECT_EQ(grid().columnWidth(9), 54);
        f.reject();
    });
    // The own recipe without a calcium container: no saturation.
    apply(0);
    // Zero concentration means there is nothing to relate to a limit, so the cell shows a dash
    // instead of 0%.
    page().SEMsSatCa->setValue(0);
    open([&](TFormCaAlkMg_Recipe& f) {
        EXPECT_EQ(cell(0, 7), "-");
        f.reject();
    });
}

TEST_F(RecipeChooser, TheMissingRecipeLinkExplains) {
    std::vector<QString> texts;
    // Replaces the responder that fails on message boxes. Comparing the whole vector below also
    // proves that exactly one box appeared.
    SetDialogResponder([&](const DialogRecord& d) {
        texts.push_back(d.text);
        return static_cast<int>(mrOk);
    });
    open([&](TFormCaAlkMg_Recipe& f) {
        f.LRecipeNotFound->clicked();
        f.reject();
    });
    EXPECT_EQ(texts, std::vector<QString>{UiText(1629, 2)});
}

TEST_F(RecipeChooser, TheFeatureFormShowsTheStarsOfTheRecipe) {
    apply(7);
    TFormBallingFeatures& f = *page().FormBallingFeatures;
    // Unlike open(), this responder leaves the form showing, so its labels can be checked after
    // the click; the test hides it at the end.
    SetFormResponder([&](QDialog& d) {
        d.show();
        return 1;
    });
    page().ImgBallingRatingInStarsClick();
    SetFormResponder({});
    const QVector<QPixmap>& stars = form->ImageLists.IlStartLitUnlit.pictures();
    const auto& features = page().Features().CamRecipeFeatures[7];
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.LFeature[static_cast<size_t>(i)]->text(), UiText(1105 + i, 2));
        // The feature value itself is the index into the star pictures. The comparison goes
        // through QImage because QPixmap has no equality operator.
        EXPECT_EQ(f.ImgFeature[static_cast<size_t>(i)]->pixmap().toImage(), stars[features[static_cast<size_t>(i)]].toImage()) << i;
    }
    EXPECT_EQ(f.LContainerCount->text(), UiText(1110, 2) + " " + QString::number(page().Features().RecipeContainerCount));
    EXPECT_EQ(page().Features().RecipeContainerCount, 3);
    EXPECT_EQ(f.windowTitle(), UiText(1104, 2));
    f.hide();
}

} // namespace
