// The program's modules as the program loads them. This test program is linked as the program
// is (without the modules' code) and lies beside the modules in the build folder, so every
// feature below loads its module from there: a module that does not load, or whose entry does not
// resolve, fails here. Run again from a folder without the modules (ORLO_EXPECT_NO_MODULES=1),
// each feature says that it is not available and nothing crashes.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include "app/TForm1.h"
#include "core/LateLibrary.h"
#include "core/ui/ChartPanel.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/Printing.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "i18n/TextTable.h"
#include "journal/JournalTestSupport.h"
#include "journal/ui/TWPGraphicForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "online/HttpClient.h"
#include "storage/SecretStore.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"

namespace {

bool ModulesExpected() { return !qEnvironmentVariableIsSet("ORLO_EXPECT_NO_MODULES"); }

// Records the message boxes.
class Messages {
public:
    Messages() {
        SetDialogResponder([this](const DialogRecord& d) {
            texts.push_back(d.text);
            return int(mrOk);
        });
    }
    ~Messages() {
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return int(mrCancel);
        });
    }
    std::vector<QString> texts;
};

// The module loaded from the program's folder, or (without the modules) failed with a reason.
void ExpectLoaded(const char* module) {
    TLateLibrary& library = TLateLibrary::Module(module);
    QString why;
    const bool loaded = library.Load(&why);
    if (ModulesExpected()) {
        EXPECT_TRUE(loaded) << module << ": " << why.toStdString();
    } else {
        EXPECT_FALSE(loaded) << module;
        EXPECT_TRUE(why.contains(library.FileName())) << why.toStdString();
    }
}

class LateModules : public ProcessStateTest {
protected:
    void SetUp() override {
        Language = 2;
        form = std::make_unique<TForm1>();
        form->State.StartupDone = true;
        // A tank with one measurement in the grid: the chart window shows a log.
        AppState& s = form->State;
        s.MainGuiReady = s.GridsReady = true;
        s.TankCount = 1;
        s.TankList[0].TankID = QStringLiteral("TANK-0001");
        s.CurrentTankIndex = s.SelectedTankIndex = 0;
        s.LocalMeasurements.append(Measurement(QStringLiteral("A"), EncodeDateTime(2024, 1, 1, 8, 0), {{2, 5}}));
        form->WaterParams->PaintWPChart();
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(LateModules, TheChartsOfPage16AndOfTheChartWindow) {
    Messages messages;
    form->showPage(Page::CamCorrect);
    CaAlkMgPage& page = *form->CaAlkMg;
    ExpectLoaded("orlo_charts");
    // The page's charts work on either way; only the module draws them.
    ASSERT_EQ(page.Chart4Zone->Points(page.Series1).size(), 1);
    EXPECT_EQ(page.Chart4Zone->Widget()->inherits("QChartView"), ModulesExpected());

    SetFormResponder([&](QDialog& d) {
        auto& f = static_cast<TWPGraphicForm&>(d);
        EXPECT_EQ(f.Charts[2].chart->Widget()->inherits("QChartView"), ModulesExpected());
        EXPECT_EQ(f.Charts[2].chart->SeriesName(f.Charts[2].data), "Series2");
        return 0;
    });
    form->WaterParams->BtnWPShowDiagrammClick();
    SetFormResponder({});
    if (ModulesExpected()) {
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front().toStdString();
    } else {
        ASSERT_EQ(messages.texts.size(), 1u) << "told once: " << messages.texts.back().toStdString();
        EXPECT_TRUE(messages.texts[0].startsWith(UiText(2925, 2).section(QLatin1Char(':'), 0, 0)));
        EXPECT_EQ(static_cast<QWidget*>(page.Chart4Zone->Widget())->property("text").toString(), messages.texts[0])
            << "the note in the chart's place";
    }
}

TEST_F(LateModules, PrintingToAPdfFile) {
    Messages messages;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    int asked = 0;
    SetFormResponder([&](QDialog& d) {
        auto* dialog = qobject_cast<QPrintDialog*>(&d);
        if (!dialog) return int(QDialog::Rejected);
        ++asked;
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    QWidget content;
    content.resize(200, 100);
    EXPECT_EQ(PrintWidgetToFit(content, nullptr), ModulesExpected());
    SetFormResponder({});
    ExpectLoaded("orlo_print");
    EXPECT_EQ(QFile(pdf).size() > 500, ModulesExpected());
    EXPECT_EQ(asked, ModulesExpected() ? 1 : 0);
    if (!ModulesExpected()) {
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_TRUE(messages.texts[0].startsWith(UiText(2926, 2).section(QLatin1Char(':'), 0, 0)));
    }
}

TEST(LateModulesModel, AnHttpRequestToALocalServerAndTheTlsCheck) {
    TestServer server;
    server.Http().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const HttpReply reply = HttpClient::Instance().Get(QUrl(server.BaseUrl() + QStringLiteral("hello")));
    ExpectLoaded("orlo_net");
    if (ModulesExpected()) {
        ASSERT_TRUE(reply.ok) << reply.errorText.toStdString();
        EXPECT_EQ(reply.body, "hello");
        EXPECT_TRUE(TlsAvailable()) << "Qt's TLS backend, through the module";
    } else {
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.failure, HttpFailure::Network);
        EXPECT_TRUE(reply.errorText.startsWith(UiText(2927).section(QLatin1Char(':'), 0, 0))) << reply.errorText.toStdString();
        EXPECT_EQ(server.RequestCount(), 0);
        EXPECT_FALSE(TlsAvailable());
    }
}

TEST(LateModulesModel, TheSecretStoreAsksTheDesktopThroughTheModule) {
    // No secret service answers in a test session: the store says so in its time, either way.
    KeychainSecretStore store(500);
    QString secret = QStringLiteral("unchanged");
    const SecretStore::Status s = store.read(QStringLiteral("orlo-test-key"), secret);
    ExpectLoaded("orlo_keychain");
    if (!ModulesExpected()) {
        EXPECT_EQ(s, SecretStore::Status::Unavailable);
    }
    EXPECT_EQ(secret, QStringLiteral("unchanged"));
}

} // namespace
