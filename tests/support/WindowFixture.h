#pragma once
// A fixture of the widget tests: the main window made in English, as after its start (the main
// window ready, the start done), and destroyed after each test.
#include <memory>

#include "app/TForm1.h"
#include "i18n/TextTable.h"
#include "support/ProcessState.h"

class ReadyWindowTest : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        form = std::make_unique<TForm1>();
        form->State.MainGuiReady = true;
        form->State.StartupDone = true;
    }
    void TearDown() override { form.reset(); }
    std::unique_ptr<TForm1> form;
};
