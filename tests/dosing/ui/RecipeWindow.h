#pragma once
// The real window with its pictures, painted as the start-up leaves it, for the recipe tests.
#include <memory>

#include "app/TForm1.h"
#include "core/ui/ImageLists.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

class RecipeWindowTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        form = std::make_unique<TForm1>();
        InitImageListData(form->ImageLists);
        form->State.MainGuiReady = true;
        form->State.StartupDone = true;
    }
    void TearDown() override { form.reset(); }
    RecipeSettingsPage& page() { return *form->RecipeSettings; }
    // A recipe chosen as the recipe chooser chooses it.
    void apply(int row) {
        page().SelectRecipe(row);
        page().ComboR_CAMRecipeTypeChange();
    }
    std::unique_ptr<TForm1> form;
};
