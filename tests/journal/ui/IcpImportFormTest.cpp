// The ICP import through the real window against the fake's laboratories, and the report of an
// imported measurement; the desktop's handler is replaced by a recorder.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>

#include "NimboFake.h"
#include "app/TForm1.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Artwork.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "journal/IcpLabs.h"
#include "journal/WaterParams.h"
#include "journal/JournalTestSupport.h"
#include "journal/ui/IcpJournal.h"
#include "journal/ui/TFormICPImport.h"
#include "journal/ui/WaterParamsPage.h"
#include "online/Endpoints.h"
#include "online/NimboTransport.h"
#include "storage/MeasurementFile.h"
#include "storage/TankFolder.h"
#include "support/ProcessState.h"
#include "support/TankSheetDriver.h"
#include "support/TestServer.h"

namespace {

// The sync service while logged in: it records each record handed to the upload.
class RecordingSync : public TankSyncServices {
public:
    bool NimboLoggedIn() override { return true; }
    // Works through the whole log each time. The copy is pushed before the flag is cleared, so the
    // recorded copies still have NeedsUpload set, while the record in the log loses it and a
    // second call does not record it again. The result is the number handed over by this call
    // alone.
    int Sychronize_Measurements_2Nimbo(AppState& s, const QString&) override {
        int n = 0;
        for (TMeasurementRec& r : s.LocalMeasurements)
            if (r.NeedsUpload) {
                uploaded.push_back(r);
                r.NeedsUpload = false;
                ++n;
            }
        return n;
    }
    std::vector<TMeasurementRec> uploaded;
};

// The desktop's handler for a scheme, recording every address handed to it.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(std::initializer_list<const char*> schemes) {
        for (const char* s : schemes) {
            schemes_ << QString::fromLatin1(s);
            // Qt finds the slot by its name at run time, so "open" has to stay a slot under
            // Q_OBJECT with one QUrl parameter. The registration holds for the whole process until
            // the destructor removes it, so a recorder must live as long as the clicks it watches.
            QDesktopServices::setUrlHandler(schemes_.back(), this, "open");
        }
    }
    ~UrlRecorder() override {
        for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }

private:
    QStringList schemes_;
};

// One reply with the different shapes a value can take: numbers, a number in quotes (ca), null
// (na, sample_taken) and an empty string (k). The null "sample_taken" lets "date" win over
// "analysis_date", which lies two days later.
const char* const kReply1 = R"({"id":"FM4711","analysis_date":"2024-03-10 10:00:00","sample_taken":null,"date":"2024-03-08 09:15:00",
    "mg":1350.5,"ca":"432","alkalinityDkH":7.8,"li":182,"na":null,"k":""})";

// Drives the real main window with its three laboratory roots pointed at the fake. Message boxes
// are collected in messages and answered from the answers queue, and records sent to the upload
// end in the RecordingSync that the window owns.
class IcpImport : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(2);
        ASSERT_TRUE(fake.Start()) << fake.Error().toStdString();
        EndpointSettings e = DefaultEndpoints();
        // The conditional yields the setting itself, not a copy, so the assignment writes
        // IcpLabRoot1, 2 or 3 in turn.
        for (int lab = 1; lab <= 3; ++lab) (lab == 1 ? e.IcpLabRoot1 : lab == 2 ? e.IcpLabRoot2 : e.IcpLabRoot3) = fake.LabRoot(lab);
        e.IcpLabReportSite1 = QStringLiteral("https://reports.lab-one.example");
        e.AdditionalCaFile = TestCertificates::Get().caFile;
        // Set before the window is built, so that anything it reads while being constructed
        // already names the fake. The setting outlives the window, therefore TearDown puts the
        // defaults back.
        SetEndpoints(e);
        form = std::make_unique<TForm1>();
        AppState& s = form->State;
        s.MainGuiReady = s.GridsReady = s.StartupDone = true;
        s.DataFolder = data.path();
        GiveTanks(*form, 1, [](TTAnkRec& t, int) {
            t.name = QStringLiteral("Reef 1");
            t.TankID = QStringLiteral("TANK-ICP-1");
        });
        auto sync = std::make_unique<RecordingSync>();
        // The plain pointer is taken before the ownership moves into the window. It is valid only
        // while the window lives, that is until form.reset().
        recording = sync.get();
        form->Sync = std::move(sync);
        form->pages.get<WaterParamsPage>();
        // Answers are used up in the order in which the boxes appear. With the queue empty a box
        // gets mrOk, so a test that names no answers accepts every question, and an unexpected box
        // shows only in messages.
        SetDialogResponder([this](const DialogRecord& d) {
            messages << d.text;
            if (answers.empty()) return int(mrOk);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // The responders go first because the dialog responder captures this fixture. The window is
    // destroyed while the fake and the temporary data folder still exist.
    void TearDown() override {
        SetFormResponder({});
        SetDialogResponder({});
        form.reset();
        SetEndpoints(DefaultEndpoints());
    }
    TIcpJournal& icp() { return *form->pages.get<TIcpJournal>(); }
    TFormICPImport& importForm() { return icp().ImportForm(); }
    // The log counts from 1: after one import the record is log()[1], not log()[0]. The tank list
    // counts from 0.
    const RecordList<TMeasurementRec, MaxMeasurements>& log() { return form->State.LocalMeasurements; }
    // The user opens the import, chooses the laboratory, types the identifier and starts it; the
    // message boxes get the answers given. The form's result: 1 accepted, 0 rejected, -1 open.
    int runImport(int lab, const QString& id, std::initializer_list<int> boxAnswers = {}) {
        // Replaces the queue, so answers left over from an earlier run cannot reach this one.
        answers.assign(boxAnswers.begin(), boxAnswers.end());
        int result = -1;
        // The responder stands in for the user in front of the modal form. It holds references to
        // the locals of this call, so it has to be removed again before runImport returns.
        SetFormResponder([&](QDialog& d) {
            auto& f = static_cast<TFormICPImport&>(d);
            // QDialog sets 1 on accept and 0 on reject, so -1 survives only if the click closed
            // nothing. A disabled start button gives -1 too, because then no import is started;
            // tests that expect -1 therefore also look at the messages or the mark.
            f.setResult(-1);
            // The radio group counts from 0 and the laboratories from 1.
            f.RGICPVendor->setItemIndex(lab - 1);
            f.EICP_ID->setText(id);
            if (f.BtnStartImport->isEnabled()) f.BtnStartImport->click();
            result = f.result();
            return result;
        });
        icp().BtnAddNewICPResult->click();
        SetFormResponder({});
        return result;
    }
    // Asks whether the widget would be visible if the form were. isVisible() would be false for
    // every widget as long as the form itself is not on the screen.
    bool shown(QWidget* w) { return w->isVisibleTo(&importForm()); }
    QString measurementFile() {
        return TankFilePath(form->State.DataFolder, form->State.TankList[0].TankID, MeasurementFileName);
    }

    NimboFake fake;
    QTemporaryDir data;
    std::unique_ptr<TForm1> form;
    RecordingSync* recording = nullptr;
    QStringList messages;
    std::deque<int> answers;
};

TEST_F(IcpImport, TheIdentifierCheckOnTheForm) {
    struct Case {
        int lab;
        const char* text;
        bool enabled, onlyNumbers;
    };
    // The cases sit on the edges of each rule. Laboratory 1 takes 3 and 8 characters but not 2 or
    // 9. Laboratory 2 takes ten digits, and a letter among ten characters brings up the
    // numbers-only hint. Laboratory 3 takes 10 and 12 characters but not 9 or 13.
    const Case cases[] = {
        {1, "ab", false, false},       {1, "abc", true, false},         {1, "abcd5678", true, false}, {1, "abcd56789", false, false},
        {2, "1234567890", true, false}, {2, "123456789A", false, true}, {2, "", false, false},
        {3, "123456789", false, false}, {3, "1234567890", true, false}, {3, "123456789012", true, false},
        {3, "1234567890123", false, false},
    };
    TFormICPImport& f = importForm();
    // Called directly, since this test reads the form without opening it through the button.
    f.FormShow();
    const int idNames[] = {1964, 1965, 1983};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lab) + " '" + c.text + "'");
        f.RGICPVendor->setItemIndex(c.lab - 1);
        // QLineEdit reports a change only when the text differs from the one before. Neighbouring
        // cases all have different texts, so the check runs anew for each of them, with the
        // laboratory already chosen.
        f.EICP_ID->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(f.BtnStartImport->isEnabled(), c.enabled);
        EXPECT_EQ(shown(f.ImgCorrectAnalysisIDFormat), c.enabled);
        EXPECT_EQ(shown(f.LIDIsIncomplete), !c.enabled);
        EXPECT_EQ(shown(f.LOnlyNumbers), c.onlyNumbers);
        EXPECT_FALSE(shown(f.LAnalysisRejected));
        EXPECT_EQ(f.LICPID->text(), UiText(idNames[c.lab - 1]));
    }
    EXPECT_EQ(f.LOnlyNumbers->text(), UiText(1968) + UiText(1965) + UiText(1969));
    EXPECT_EQ(f.LIDIsIncomplete->text(), QStringLiteral("Complete ICP-ID entry..."));
    EXPECT_EQ(f.RGICPVendor->items(), (QStringList{QStringLiteral("Fauna Marin - Reef ICP / Reef ICP Total"),
                                                   QStringLiteral("ATI - Professional ICP-OES Water Analysis"),
                                                   QStringLiteral("reef zlements - Z ICP-OES")}));
}

TEST_F(IcpImport, AnAcceptedImportJoinsTheLogTheGridAndTheUpload) {
    fake.SetLabReply(1, "FM4711", 200, kReply1);
    // The blanks around the identifier are dropped before the request, which asks for FM4711. The
    // log keeps the identifier in lower case, fm4711.
    EXPECT_EQ(runImport(1, QStringLiteral(" FM4711 "), {mrOk}), QDialog::Accepted);
    // The date question: the sample date ("date", since "sample_taken" is null) in local time.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Analysis date: 08.03.24 09:15:00\r\nAdopt ICP analysis data?"));
    ASSERT_EQ(log().count(), 1);
    const TMeasurementRec& r = log()[1];
    EXPECT_EQ(r.ICPVendor, 1);
    EXPECT_EQ(r.ICPAnalysisID, QStringLiteral("fm4711"));
    // The question shows local time but the record holds UTC. The tolerance of 1e-9 days is about
    // 0.09 milliseconds.
    EXPECT_NEAR(r.date, LocalToUtcByQt(2024, 3, 8, 9, 15), 1e-9);
    EXPECT_TRUE(r.Measured[3] && r.Measured[4] && r.Measured[6] && r.Measured[28]);
    EXPECT_DOUBLE_EQ(r.Values[4], 432);
    EXPECT_DOUBLE_EQ(r.Values[28], 0.182); // lithium: 182 µg/l
    // These belong to the null and the empty string in the reply: neither counts as a measurement,
    // not even as 0.
    EXPECT_FALSE(r.Measured[31] || r.Measured[14]);
    EXPECT_TRUE(importForm().EICP_ID->text().isEmpty());
    // The grid shows it with its grey comment.
    TWPGridModel& grid = form->pages.get<WaterParamsPage>()->Grid;
    int row = -1;
    // Grid rows and records are numbered separately, so the row has to be searched for; -1 means
    // that the record is not in the grid.
    for (int g = 0; g < grid.rowCount(); ++g)
        if (grid.recordIndexOfRow(g) == 1) row = g;
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid.cellComment(row, 0), UiText(1971) + QStringLiteral(" Fauna Marin #fm4711"));
    EXPECT_TRUE(grid.commentIsGrey(row, 0));
    // Logged in, the record went to the upload; the file holds it.
    ASSERT_EQ(recording->uploaded.size(), 1u);
    EXPECT_EQ(recording->uploaded[0].ID, r.ID);
    EXPECT_TRUE(QFile::exists(measurementFile()));
    // The request as the laboratory saw it.
    const auto sent = fake.JournalOf("lab1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/api/v1/orlocalculator/get_analysis?id=FM4711&key=Qp7RtnWb2LxcVy8Hsj5KaZ");
    EXPECT_EQ(sent[0].userAgent, TNimboTransport::kLaboratoryUserAgent.toStdString());
    EXPECT_EQ(sent[0].contentType, "application/json");
    EXPECT_EQ(sent[0].authorization, "Basic Og=="); // base64 of ":"
}

// A reply at the edges: a value too large to keep is refused by name, a local time of the hour
// the clocks skip is read, and the rest of the analysis joins the log.
TEST_F(IcpImport, AValueTooLargeIsRefusedByNameAndTheRestJoinsTheLog) {
    // 1.9e302 still fits a double, whose limit is about 1.8e308, so the number is read without
    // overflow and refused by the program's own limit. The refusal and the date question are two
    // boxes, hence the two answers.
    fake.SetLabReply(1, "FM4712", 200, R"({"id":"FM4712","analysis_date":"2024-03-31 02:30:00","mg":1.9e302,"ca":"432"})");
    EXPECT_EQ(runImport(1, QStringLiteral("FM4712"), {mrOk, mrOk}), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], UiText(4004).arg(UiText(WPDefs()[3].TextRow), QStringLiteral("1.9e+302")));
    EXPECT_EQ(messages[1], QStringLiteral("Analysis date: 31.03.24 03:30:00\r\nAdopt ICP analysis data?"));
    ASSERT_EQ(log().count(), 1);
    EXPECT_FALSE(log()[1].Measured[3]);
    EXPECT_TRUE(log()[1].Measured[4]);
    EXPECT_DOUBLE_EQ(log()[1].Values[4], 432);
    // On 31 March 2024 Central European clocks go from 02:00 to 03:00, so 02:30 does not exist. It
    // is read as 03:30 summer time, which is 01:30 UTC. The expectation needs a local time zone
    // with this change.
    EXPECT_NEAR(log()[1].date, EncodeDateTime(2024, 3, 31, 1, 30), 1e-9);
}

// A reply whose only date lies beyond the year 9999 is no analysis, and the keeper reads why.
TEST_F(IcpImport, AnAnalysisDateOutOfRangeSaysWhy) {
    // 23:30 at an offset of -01:00 is 00:30 UTC on the next day, 1 January 10000. The date as
    // written still lies in 9999; only the conversion takes it past the limit.
    fake.SetLabReply(1, "FM4713", 200, R"({"id":"FM4713","analysis_date":"9999-12-31T23:30:00-01:00","ca":"432"})");
    runImport(1, QStringLiteral("FM4713"));
    // A single box means that the date question never came up. The refused date is quoted in lower
    // case, with "t" for "T".
    EXPECT_EQ(messages, QStringList{UiText(1954) + QStringLiteral("\r\n") + UiText(4005).arg(QStringLiteral("9999-12-31t23:30:00-01:00"))});
    EXPECT_EQ(log().count(), 0);
}

TEST_F(IcpImport, EachLaboratorysPathAndLaboratory3OverPlainHttp) {
    fake.SetLabReply(2, "1234567890", 200, R"({"id":"1234567890","analysis_date":"2024-04-01 08:00:00","po4er":0.03})");
    fake.SetLabReply(3, "ZL12345678", 200, R"({"id":"ZL12345678","analysis_date":"2024-04-02 08:00:00","nitrate":4})");
    EXPECT_EQ(runImport(2, QStringLiteral("1234567890"), {mrOk}), QDialog::Accepted);
    EXPECT_EQ(runImport(3, QStringLiteral("ZL12345678"), {mrOk}), QDialog::Accepted);
    ASSERT_EQ(log().count(), 2);
    EXPECT_EQ(fake.JournalOf("lab2").at(0).target, "/api/get_analysis?id=1234567890&key=9b3e6a0d41f8c27e5b90ad36e1c4f7082d5b6e9a");
    EXPECT_EQ(fake.JournalOf("lab3").at(0).target,
              "/wp-json/vtrs/v1/get_result/?barcode=ZL12345678&doing_wp_cron=3100509884.7231463518628166288449");
    EXPECT_TRUE(fake.LabRoot(3).startsWith(QStringLiteral("http://127.0.0.1:")));
    // The sum 2 + 3 holds whichever of the two records comes first in the log.
    EXPECT_EQ(log()[1].ICPVendor + log()[2].ICPVendor, 5);
}

TEST_F(IcpImport, RefusedIdentifiersShowTheMarkAndAddNothing) {
    fake.SetLabReply(1, "FM4711", 200, kReply1);
    struct Case {
        const char* what;
        int lab;
        const char* id;
        const char* sentTarget;
    };
    const Case cases[] = {
        {"unknown: 404", 2, "9999999999", "/api/get_analysis?id=9999999999&key=9b3e6a0d41f8c27e5b90ad36e1c4f7082d5b6e9a"},
        // "&", "=" and "#" stay in the identifier: the laboratory knows no such one.
        {"encoded, unknown: 404", 1, "FM&id=4#", "/api/v1/orlocalculator/get_analysis?id=FM%26id%3D4%23&key=Qp7RtnWb2LxcVy8Hsj5KaZ"},
        {"another key: 403", 1, "FM4711", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null sentTarget marks the case with the changed key. It has to stay last: the fake
        // keeps the new key, and the earlier laboratory 1 case must fail for its identifier and
        // not for its key.
        if (!c.sentTarget) fake.SetLabKey(1, "another-key");
        // Emptied for each case, so that at(0) below is this case's own request.
        fake.ClearJournal();
        messages.clear();
        EXPECT_EQ(runImport(c.lab, QString::fromLatin1(c.id)), -1) << "the form stays open";
        // A refusal by the laboratory shows as the mark on the form, without a box. The failures
        // of the next test do the opposite.
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(log().count(), 0);
        EXPECT_TRUE(shown(importForm().LAnalysisRejected));
        EXPECT_EQ(importForm().LAnalysisRejected->text(), QStringLiteral("Invalid ICP-ID !"));
        if (c.sentTarget) { EXPECT_EQ(fake.JournalOf(c.lab == 1 ? "lab1" : "lab2").at(0).target, c.sentTarget); }
        // The mark shows once: the next keystroke takes it away.
        importForm().EICP_ID->setText(importForm().EICP_ID->text() + QLatin1Char('0'));
        EXPECT_FALSE(shown(importForm().LAnalysisRejected));
    }
}

TEST_F(IcpImport, OtherFailuresShowTheImportErrorAndAddNothing) {
    fake.SetLabReply(1, "ERR500", 500, "{\"message\":\"down\"}");
    fake.SetLabReply(1, "NOJSON", 200, "<html>maintenance</html>");
    fake.SetLabReply(1, "NODATE", 200, R"({"id":"NODATE","mg":1300})");
    // A server error, a body that is not JSON, and valid JSON without any date. All three
    // identifiers have six characters and pass the form's check, so each import really starts.
    for (const char* id : {"ERR500", "NOJSON", "NODATE"}) {
        SCOPED_TRACE(id);
        messages.clear();
        EXPECT_EQ(runImport(1, QString::fromLatin1(id)), -1);
        EXPECT_EQ(messages, QStringList{QStringLiteral("Error importing ICP analysis")});
        EXPECT_EQ(log().count(), 0);
        EXPECT_FALSE(shown(importForm().LAnalysisRejected));
    }
    // An unreachable laboratory is a failure of the same kind.
    EndpointSettings e = Endpoints();
    // The top-level domain "invalid" is reserved and never resolves, so no host can answer. The
    // window already exists at this point, so the changed root must be picked up at the time of
    // the import.
    e.IcpLabRoot1 = QStringLiteral("https://icp-lab-1.invalid");
    SetEndpoints(e);
    messages.clear();
    runImport(1, QStringLiteral("FM4711"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Error importing ICP analysis")});
    EXPECT_TRUE(recording->uploaded.empty());
}

TEST_F(IcpImport, CancelAtTheDateQuestionAddsNothing) {
    fake.SetLabReply(1, "FM4711", 200, kReply1);
    // Cancel closes the form with Rejected, whereas a failed import leaves it open with -1.
    EXPECT_EQ(runImport(1, QStringLiteral("FM4711"), {mrCancel}), QDialog::Rejected);
    EXPECT_EQ(log().count(), 0);
    EXPECT_TRUE(recording->uploaded.empty());
    EXPECT_FALSE(QFile::exists(measurementFile()));
}

TEST_F(IcpImport, ASecondImportAsksAndALocallyDeletedCopyDoesNotCount) {
    fake.SetLabReply(1, "FM4711", 200, kReply1);
    ASSERT_EQ(runImport(1, QStringLiteral("FM4711"), {mrOk}), QDialog::Accepted);
    const QString again = QStringLiteral("This ICP analysis data has already been imported.\r\nImport again?");
    // No: the form stays open, nothing is added.
    messages.clear();
    // The date question comes first and the question about the repeated import second, so mrOk
    // answers the date and mrNo refuses the copy.
    EXPECT_EQ(runImport(1, QStringLiteral("FM4711"), {mrOk, mrNo}), -1);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], again);
    EXPECT_EQ(log().count(), 1);
    // Yes: a second copy.
    EXPECT_EQ(runImport(1, QStringLiteral("FM4711"), {mrOk, mrYes}), QDialog::Accepted);
    EXPECT_EQ(log().count(), 2);
    // Both deleted locally: no question.
    form->State.LocalMeasurements[1].LocallyDeleted = form->State.LocalMeasurements[2].LocallyDeleted = true;
    messages.clear();
    EXPECT_EQ(runImport(1, QStringLiteral("FM4711"), {mrOk}), QDialog::Accepted);
    EXPECT_EQ(messages.size(), 1) << "only the date question";
    // Deleted records stay in the list with their flag set, so the third import makes the count 3,
    // not 1.
    EXPECT_EQ(log().count(), 3);
}

TEST_F(IcpImport, AFullLogGivesRow768) {
    fake.SetLabReply(1, "FM4711", 200, kReply1);
    AppState& s = form->State;
    // Dividing by 10.0 puts the records a tenth of a day apart. An integer division would give ten
    // records in a row the same date.
    for (int i = 0; i < MaxMeasurements; ++i) s.LocalMeasurements.append(Measurement(QString::number(i), 45000 + i / 10.0));
    messages.clear();
    EXPECT_EQ(runImport(1, QStringLiteral("FM4711")), -1);
    // The only box is the one about the full log, so neither the date question nor the repeat
    // question was asked.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Maximum number of storable waterparameters reached!")});
    EXPECT_EQ(log().count(), MaxMeasurements);
}

TEST_F(IcpImport, NoTankNoForm) {
    form->State.TankCount = 0;
    form->State.SelectedTankIndex = -1;
    bool opened = false;
    SetFormResponder([&](QDialog&) {
        opened = true;
        return 0;
    });
    icp().BtnAddNewICPResult->click();
    SetFormResponder({});
    EXPECT_FALSE(opened);
}

// ---- The report of an imported measurement ----

class IcpReport : public IcpImport {
protected:
    // Records: 1 plain, 2 laboratory 1, 3 laboratory 2, 4 laboratory 3.
    void SetUp() override {
        IcpImport::SetUp();
        AppState& s = form->State;
        for (int i = 0; i < 4; ++i) {
            // Record i + 1 belongs to laboratory i, with 0 for a measurement typed in by hand.
            // Laboratory 2 gets a ten-digit identifier; the others get "A/7?", whose slash and
            // question mark have a meaning of their own in an address.
            TMeasurementRec r = Measurement(QStringLiteral("R%1").arg(i + 1), 45000 + i, {{4, 420}});
            r.ICPVendor = i;
            r.ICPAnalysisID = i == 0 ? QString() : i == 2 ? QStringLiteral("1234567890") : QStringLiteral("A/7?");
            s.LocalMeasurements.append(r);
        }
        // Fills the grid from the log; without it gridRowOf would not find the new records.
        form->pages.get<WaterParamsPage>()->PaintWPChart();
    }
    int gridRowOf(int record) {
        TWPGridModel& grid = form->pages.get<WaterParamsPage>()->Grid;
        for (int g = 0; g < grid.rowCount(); ++g)
            if (grid.recordIndexOfRow(g) == record) return g;
        return -1;
    }
    // Selects the record's grid row and, for rows above 1, those below it. The record must be in
    // the grid, since a -1 from gridRowOf is not caught here.
    void select(int record, int rows = 1) {
        const int g = gridRowOf(record);
        form->pages.get<WaterParamsPage>()->SGridChangeSelection(g, g + rows - 1);
    }
};

TEST_F(IcpReport, TheButtonShowsForOneRowOfAnImportedRecord) {
    QPushButton* b = icp().BtnOpenICP;
    QWidget* page = form->Pages[Page::WaterParams];
    struct Case {
        int record, rows;
        bool shown;
    };
    const Case cases[] = {{1, 1, false}, {2, 1, true}, {3, 1, true}, {4, 1, true}, {2, 2, false}};
    for (const Case& c : cases) {
        select(c.record, c.rows);
        EXPECT_EQ(b->isVisibleTo(page), c.shown) << c.record << "/" << c.rows;
        // The button carries the index of the selected record in its tag.
        if (c.shown) { EXPECT_EQ(Tag(b), c.record); }
    }
}

// The report button leaves the picture pane, and with it the pane's heading, free to read.
TEST_F(IcpReport, TheButtonCoversNothingOfThePicturePane) {
    QWidget* page = form->Pages[Page::WaterParams];
    select(3);
    QPushButton* b = icp().BtnOpenICP;
    ASSERT_TRUE(b->isVisibleTo(page));
    for (const char* name : {"PanDocuPics", "LSaveDocuPics"}) {
        auto* w = page->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        // Maps the pane into page coordinates, as it may sit inside other widgets. The button's
        // geometry() is relative to its parent, so the comparison relies on the button being a
        // direct child of the page.
        const QRect at(w->mapTo(page, QPoint()), w->size());
        EXPECT_FALSE(at.intersects(b->geometry())) << name;
    }
    EXPECT_TRUE(QRect(0, 0, Artwork::kBackgroundWidth, Artwork::kBackgroundHeight).contains(b->geometry())) << "on the page";
}

TEST_F(IcpReport, Laboratory1OpensItsPageInTheLanguage) {
    UrlRecorder desktop({"https", "http", "file"});
    select(2);
    // Laboratory 1 gets a code of its own for languages 1, 4 and 7, and "en" for the others here.
    // Language 6 is "en" for this laboratory but "es" in laboratory 2's report request.
    const std::pair<int, const char*> languages[] = {{1, "de"}, {2, "en"}, {3, "en"}, {4, "fr"}, {6, "en"}, {7, "it"}};
    for (const auto& [language, code] : languages) {
        SetCurrentLanguage(language);
        icp().BtnOpenICP->click();
    }
    ASSERT_EQ(desktop.opened.size(), 6);
    // The slash and the question mark must arrive as %2F and %3F. Left plain, the slash would
    // split the path and the question mark would begin a query. FullyEncoded keeps the escapes
    // visible in the comparison.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(desktop.opened[i].toString(QUrl::FullyEncoded),
                  QStringLiteral("https://reports.lab-one.example/") + QString::fromLatin1(languages[i].second) +
                      QStringLiteral("/share/analysis/A%2F7%3F"));
    EXPECT_TRUE(fake.Journal().empty()) << "the browser fetches the page, not the program";
}

TEST_F(IcpReport, Laboratory2sReportIsFetchedIntoAPrivateFile) {
    UrlRecorder desktop({"https", "http", "file"});
    const std::string pdf = "%PDF-1.4\n% a small report\n%%EOF\n";
    fake.SetLabReport("1234567890", pdf);
    SetCurrentLanguage(6);
    select(3);
    icp().BtnOpenICP->click();
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(desktop.opened.size(), 1);
    const QUrl opened = desktop.opened[0];
    ASSERT_TRUE(opened.isLocalFile());
    QFile file(opened.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), pdf);
    // Masks out the owner's bits: neither the group nor others may read or write the report.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    // The key is part of the request, so the test makes sure that it does not end up in the file's
    // name.
    EXPECT_FALSE(opened.toString().contains(DefaultEndpoints().IcpLabKey2));
    EXPECT_EQ(fake.JournalOf("lab2").at(0).target, "/api/pdf?id=1234567890&key=9b3e6a0d41f8c27e5b90ad36e1c4f7082d5b6e9a&lang=es");
    EXPECT_EQ(icp().ReportFiles(), QStringList{opened.toLocalFile()});
    // The file goes with the program (here: with the window).
    const QString path = opened.toLocalFile();
    // Destroying the window removes the file. After this icp() and recording must not be used; the
    // second reset in TearDown finds an empty pointer and does nothing.
    form.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IcpReport, AFailedFetchIsReportedAndNothingOpens) {
    UrlRecorder desktop({"https", "http", "file"});
    select(3); // the fake has no report of it: 404
    icp().BtnOpenICP->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The laboratory's report could not be fetched:\r\n")));
    // The 2 stands for the "\r\n" after the heading, so the text has to be longer than heading and
    // line break together.
    EXPECT_GT(messages[0].size(), UiText(3409).size() + 2) << "a reason follows";
    EXPECT_FALSE(messages[0].contains(DefaultEndpoints().IcpLabKey2));
    EXPECT_TRUE(desktop.opened.isEmpty());
    // A reply that is no PDF is no report either.
    fake.SetLabReport("1234567890", "<html>log in first</html>");
    messages.clear();
    icp().BtnOpenICP->click();
    EXPECT_EQ(messages, QStringList{UiText(3409) + QStringLiteral("\r\n") + UiText(4006)}) << "the reason after the colon";
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(IcpReport, Laboratory3HasNoReport) {
    UrlRecorder desktop({"https", "http", "file"});
    // The button is shown for this record as well, yet the click sends no request, opens no page
    // and brings up no box.
    select(4);
    icp().BtnOpenICP->click();
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_TRUE(fake.Journal().empty());
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace

#include "IcpImportFormTest.moc"
