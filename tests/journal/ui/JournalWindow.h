#pragma once
// The real window as the journal pages' tests start from it: English, the start-up done, the data
// folder a scratch folder of the test's own; the message boxes answered by the test.
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "app/TForm1.h"
#include "core/AppState.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksModel.h"
#include "core/ui/TanksTab.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

class JournalWindowTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        form = std::make_unique<TForm1>();
        AppState& s = form->State;
        s.MainGuiReady = s.GridsReady = s.StartupDone = true;
        s.DataFolder = data.path();
    }
    void TearDown() override {
        SetFormResponder({});
        SetDialogResponder({});
        form.reset();
    }
    // One tank of 300 l, "TANK-0001", in the chooser and current.
    void oneTank(const QString& name) {
        AppState& s = form->State;
        s.TankCount = 1;
        s.TankList[0].name = name;
        s.TankList[0].TankID = QStringLiteral("TANK-0001");
        s.TankList[0].Vol = 300;
        form->pages.get<TTanksModel>()->FillTankChooser(0);
        s.CurrentTankIndex = s.SelectedTankIndex = 0;
    }
    // From now on every message box is answered with `answer` (which a test may change) and its
    // text recorded in `messages`, which starts empty.
    void answerWith(int result) {
        messages.clear();
        answer = result;
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            return answer;
        });
    }

    QTemporaryDir data;
    std::unique_ptr<TForm1> form;
    QStringList messages;
    int answer = mrOk;
};
