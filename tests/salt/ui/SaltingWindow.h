#pragma once
// The window of the salinity widget tests: the main window with its pages painted, a tank of
// 500 l with 50 l water changes made current on request, and the message boxes recorded and
// answered.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/TForm1.h"
#include "core/FormatSettings.h"
#include "core/TankList.h"
#include "core/ui/Dialogs.h"
#include "core/ui/TanksTab.h"
#include "salt/ui/SalinityMeasurementPanel.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/SaltingPage.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"
#include "tables/BuiltInTables.h"

class SaltingWindow : public ProcessStateTest {
protected:
    void SetUp() override {
        FillBuiltInTables();
        SetCurrentLanguage(2);
        form = std::make_unique<TForm1>();
        form->State.MainGuiReady = true;
        form->State.StartupDone = true;
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            return static_cast<int>(answer);
        });
    }
    void TearDown() override {
        SetFormResponder({});
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        form.reset();
    }
    void addTank(const std::function<void(TTAnkRec&)>& edit = {}) {
        GiveTanks(*form, 1, [&edit](TTAnkRec& t, int) {
            t.name = QStringLiteral("Reef");
            t.TankID = QStringLiteral("ID0");
            t.Vol = 500;
            t.WWvol = 50;
            if (edit) edit(t);
        });
    }
    // Page 3, made when first asked for; the values and rules it shows; the tank sheet's part.
    SaltingPage& page() { return *form->pages.get<SaltingPage>(); }
    TSaltingModel& model() { return *form->pages.get<TSaltingModel>(); }
    TSalinityMeasurementPanel& panel() { return *form->pages.get<TSalinityMeasurementPanel>(); }
    // A number as the editors and labels write it: with the user's decimal separator.
    static QString local(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('.'), LocaleDecimalSeparator()); }

    std::unique_ptr<TForm1> form;
    QStringList messages;
    TModalResult answer = mrYes;
};
