#pragma once
// The real window with its pictures, painted as the start-up leaves it, for the recipe tests.
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"

// Records every message box and gives it one answer; afterwards a message box fails the test.
class RecordedDialogs {
public:
    explicit RecordedDialogs(int answer = mrOk) {
        SetDialogResponder([this, answer](const DialogRecord& d) {
            texts.push_back(d.text);
            return answer;
        });
    }
    ~RecordedDialogs() {
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
    }
    RecordedDialogs(const RecordedDialogs&) = delete;
    RecordedDialogs& operator=(const RecordedDialogs&) = delete;
    std::vector<QString> texts;
};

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
    RecipeSettingsPage& page() { return *form->pages.get<RecipeSettingsPage>(); }
    // A recipe chosen as the recipe chooser chooses it.
    void apply(int row) {
        page().SelectRecipe(row);
        page().ComboR_CAMRecipeTypeChange();
    }
    // One tank "Reef" of 300 l at Ca 400 mg/l, 7 dKH and Mg 1250 mg/l; more sets the rest.
    void giveReef(const std::function<void(TTAnkRec&)>& more = {}) {
        GiveTanks(*form, 1, [&more](TTAnkRec& t, int) {
            t.name = QStringLiteral("Reef");
            t.TankID = QStringLiteral("ID0");
            t.Vol = 300;
            t.CaActual = 400;
            t.AlkActual = 7;
            t.MgActual = 1250;
            if (more) more(t);
        });
    }
    std::unique_ptr<TForm1> form;
};
