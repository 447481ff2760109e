// The FAQ page: the mini FAQ in the info window, the language chooser where a text is missing,
// opening and saving the compendium documents, the page's language, and the version history.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/AppState.h"
#include "core/ui/Dialogs.h"
#include "app/TForm1.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/VersionHistory.h"
#include "i18n/ui/FaqLangSel.h"
#include "i18n/ui/FaqPage.h"
#include "i18n/ui/UpdateLanguage.h"
#include "online/Endpoints.h"
#include "tables/BuiltInTables.h"
#include "support/TestServer.h"
#include "support/ProcessState.h"

// Receives the addresses handed to the desktop's handler for web addresses.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    // setUrlHandler finds this slot by the name given as text in SetUp, so a rename has to be made
    // in both places.
    void open(const QUrl& url) { opened << url; }
};

namespace {

// What the info window showed.
struct Shown {
    QString caption, header, text;
};

// What the chooser offered.
struct Offer {
    QString caption, line1, line2;
    // Indexed by language number minus one, like the chooser's FlagButtons.
    std::array<bool, 7> enabled{};
    // The chooser's tag as it opens: 0 for the mini FAQ, the number of the document for a
    // compendium.
    int tag = 0;
};

// The text table breaks lines with CR LF, while toPlainText gives bare line feeds; expected texts
// pass through here before they are compared.
QString Plain(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The page as the main window builds it, with the language applied through the binding table.
class FaqPageTest : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override {
        // The page is made when it is first shown.
        form.PageControlMainView->setTabIndex(Page::Faq);
        page = form.Pages[Page::Faq];
        faq = page->findChild<FaqPage*>();
        ASSERT_NE(faq, nullptr);
        info = form.pages.get<TInfoForm>();
                SwitchTo(2);
        form.State.Connection.InternetConnected = true;
        // Both responders answer in place of a user, so no test waits at a dialog. They capture
        // this fixture and must be replaced in TearDown before it is destroyed.
        SetFormResponder([this](QDialog& d) { return Respond(d); });
        SetDialogResponder([this](const DialogRecord& r) {
            messages.push_back(r);
            return answer;
        });
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    }
    void TearDown() override {
        // The desktop services hold a pointer to the recorder, which is a member of the fixture
        // and goes away with it.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        SetFormResponder({});
        // From here on a message box counts as a failure again; only this fixture's tests collect
        // them.
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.caption.toStdString() << ": " << d.text.toStdString();
            return static_cast<int>(mrCancel);
        });
        // Undoes the extra CA file that CompendiumDownloadTest sets, since that class has no
        // TearDown of its own.
        SetEndpoints(DefaultEndpoints());
    }

    // The language is set first, then applied to the form. Setting it alone leaves the captions
    // already on the page as they were.
    void SwitchTo(int language) {
        SetCurrentLanguage(language);
        form.ApplyLanguage();
    }

    // Plays the user for the three kinds of form the page can open: it records what the form
    // shows, then returns the result a user's action would give. A form of another kind fails the
    // test.
    int Respond(QDialog& d) {
        if (auto* f = qobject_cast<TInfoForm*>(&d)) {
            shown.push_back({f->windowTitle(), f->LInfoHeader->text(), f->MInfo->toPlainText()});
            return QDialog::Accepted;
        }
        if (auto* sel = qobject_cast<TFAQ_LangSel*>(&d)) {
            // Read before the flag is clicked, because the pick sets the tag back to 0.
            Offer o{sel->windowTitle(), sel->LFAQNotavail01->text(), sel->LFAQNotavail02->text(), {}, Tag(sel)};
            for (int l = 0; l < 7; ++l) o.enabled[l] = sel->FlagButtons[l]->isEnabled();
            offers.push_back(o);
            // The chooser is reused and keeps its last result. Without this reset, a click on a
            // disabled flag after a successful pick would still return the earlier acceptance.
            sel->setResult(QDialog::Rejected);
            if (pick > 0) sel->FlagButtons[pick - 1]->click(); // a disabled flag does nothing
            tagAfterPick = Tag(sel);
            return sel->result();
        }
        if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
            // The name the page proposes has to be read before selectFile puts the test's own
            // choice in its place.
            proposed = fd->selectedFiles().value(0);
            nameFilters = fd->nameFilters();
            // An empty saveAs plays the user cancelling the save dialog.
            if (saveAs.isEmpty()) return QDialog::Rejected;
            fd->selectFile(saveAs);
            return QDialog::Accepted;
        }
        ADD_FAILURE() << "unexpected form " << d.objectName().toStdString();
        return QDialog::Rejected;
    }

    // The mini FAQ with entry 1 missing in Swedish and Spanish (entry 5 stays in Swedish).
    void UseTextsWithGaps() {
        // A changed copy of the built-in texts. It is a member because the page keeps a pointer to
        // it, so a local copy would be gone by the time of the click.
        gaps = BuiltInMiniFaq();
        gaps.Titles[MiniFaqSlot(1, 3)].clear();
        gaps.Titles[MiniFaqSlot(1, 6)].clear();
        faq->Texts = &gaps;
    }

    TForm1 form;
    QWidget* page = nullptr;
    TInfoForm* info = nullptr;
    FaqPage* faq = nullptr;
    MiniFaqTable gaps;
    UrlRecorder recorder;
    std::vector<Shown> shown;
    std::vector<Offer> offers;
    std::vector<DialogRecord> messages;
    int answer = mrOk;
    int pick = 0; // the chooser's flag to click, 0: close it
    // Stays at -1 until a chooser has been answered, so an expected 0 also proves that one came
    // up.
    int tagAfterPick = -1;
    QString saveAs, proposed;
    QStringList nameFilters;
};

TEST_F(FaqPageTest, EveryQuestionShowsItsAnswerInTheFaqLanguage) {
    for (int l = 1; l <= 7; ++l) {
        SwitchTo(l);
        for (int id = 1; id <= kMiniFaqUsedEntries; ++id) {
            // Keeps only the window of this click, so the size check below catches a click that
            // opens nothing or opens twice.
            shown.clear();
            QTest::mouseClick(faq->MFaqLabels[id - 1], Qt::LeftButton, {}, QPoint(4, 4));
            ASSERT_EQ(shown.size(), 1u) << id << " " << l;
            EXPECT_EQ(shown[0].caption, QStringLiteral("Mini FAQ"));
            EXPECT_EQ(shown[0].header, BuiltInMiniFaq().Title(id, l));
            EXPECT_EQ(shown[0].text, Plain(BuiltInMiniFaq().Answer(id, l)));
            EXPECT_EQ(FaqShownLanguage, l);
        }
    }
    EXPECT_TRUE(offers.empty()) << "the built-in texts never need the chooser";
    EXPECT_EQ(info->MInfo->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(FaqPageTest, AfterALanguageSwitchTheNextClickUsesTheNewLanguage) {
    SwitchTo(2);
    QTest::mouseClick(page->findChild<TLinkLabel*>(QStringLiteral("MFaq_WWopt03")), Qt::LeftButton, {}, QPoint(4, 4));
    SwitchTo(4);
    // The page's own language is set through the binding table when the form applies the language;
    // the test never sets it directly.
    EXPECT_EQ(FaqLanguage, 4);
    QTest::mouseClick(page->findChild<TLinkLabel*>(QStringLiteral("MFaq_WWopt03")), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(shown.size(), 2u);
    // The labels are numbered across their groups: nine of MFaq_WW come first, so the third
    // MFaq_WWopt is entry 9 + 3 = 12.
    EXPECT_EQ(shown[0].header, BuiltInMiniFaq().Title(12, 2));
    EXPECT_EQ(shown[1].header, BuiltInMiniFaq().Title(12, 4));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("MFaq_WWopt03"))->text(), UiText(590, 4));
}

TEST_F(FaqPageTest, TheChooserOffersTheLanguagesWithTextWhenEntryOneIsMissing) {
    UseTextsWithGaps();
    SwitchTo(3);
    pick = 4;
    // Entry 5 has Swedish text, but entry 1 decides.
    faq->MFaqClick(5);
    ASSERT_EQ(offers.size(), 1u);
    const Offer& o = offers[0];
    // Entry 1 has no title in languages 3 and 6, so the flags at indexes 2 and 5 are off.
    EXPECT_EQ((o.enabled), (std::array<bool, 7>{true, true, false, true, true, false, true}));
    // The chooser's own captions stay in language 3, the one in use, although the answer is then
    // shown in the picked language 4.
    EXPECT_EQ(o.caption, UiText(575, 3));
    EXPECT_EQ(o.line1, UiText(604, 3));
    EXPECT_EQ(o.line2, UiText(605, 3));
    EXPECT_EQ(o.tag, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].header, gaps.Title(5, 4));
    EXPECT_EQ(shown[0].text, Plain(gaps.Answer(5, 4)));
    EXPECT_EQ(FaqShownLanguage, 4);
    EXPECT_EQ(tagAfterPick, 0);
}

TEST_F(FaqPageTest, ClosingTheChooserOrADisabledFlagShowsNothing) {
    UseTextsWithGaps();
    for (int flag : {0, 6}) { // closed; Spanish has no text, its flag is disabled
        shown.clear();
        pick = flag;
        // Entry 2 itself has its Swedish text; the chooser comes up because entry 1 has none.
        faq->ShowMFaq(2, 3);
        EXPECT_TRUE(shown.empty()) << flag;
        // -1 stands for no answer on show, both after closing the chooser and after a click on the
        // disabled flag.
        EXPECT_EQ(FaqShownLanguage, -1) << flag;
    }
    EXPECT_EQ(offers.size(), 2u);
    // A language with text needs no chooser.
    faq->ShowMFaq(2, 1);
    EXPECT_EQ(offers.size(), 2u);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(FaqPageTest, OfflineEveryCompendiumControlShowsOnlyTheTwoLineMessage) {
    form.State.Connection.InternetConnected = false;
    std::vector<TImage*> images(faq->OpenImages.begin(), faq->OpenImages.end());
    images.insert(images.end(), faq->DownloadImages.begin(), faq->DownloadImages.end());
    for (TImage* img : images) QTest::mouseClick(img, Qt::LeftButton, {}, QPoint(4, 4));
    for (TLinkLabel* l : {faq->LShowFAQ_WP, faq->LShowFAQ_Balling, faq->LShowFAQ_Balling2, faq->LShowFAQ_Algae,
                          faq->LShowFAQ_Monsters, faq->LShowFAQ_Anemones})
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(4, 4));
    // Five open images, five download images and six labels make 16 clicks, with one message each.
    // The dosing document has two labels, which is why there are more labels than images.
    ASSERT_EQ(messages.size(), 16u);
    for (const DialogRecord& m : messages)
        EXPECT_EQ(m.text, QStringLiteral("No Internet connection!\nFAQ can not be downloaded/displayed."));
    // The connection is checked before anything else happens: no address is opened, no chooser
    // appears and no save dialog comes up.
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_TRUE(offers.empty());
    EXPECT_TRUE(proposed.isEmpty());
}

TEST_F(FaqPageTest, OpenHandsTheAddressOfTheCurrentLanguageToTheDesktop) {
    SwitchTo(7);
    struct Case {
        const char* control;
        const char* document;
    };
    const Case cases[] = {
        {"ImgBallingFAQ", "Dosing_Compendium"}, {"LShowFAQ_Balling", "Dosing_Compendium"},
        {"LShowFAQ_Balling2", "Dosing_Compendium"}, {"ImgWPFAQ", "Reeftank-Compendium"},
        {"LShowFAQ_WP", "Reeftank-Compendium"}, {"ImgAnemoneFAQ", "Anemones"}, {"LShowFAQ_Anemones", "Anemones"},
        {"ImgAlgaeFAQ", "Plagues01"}, {"LShowFAQ_Algae", "Plagues01"}, {"ImgMonsterFAQ", "Plagues02"},
        {"LShowFAQ_Monsters", "Plagues02"},
    };
    for (const Case& c : cases) {
        // Cleared for each control, so that exactly one address per click is proved and index 0
        // belongs to this control.
        recorder.opened.clear();
        auto* w = page->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(recorder.opened.size(), 1) << c.control;
        EXPECT_EQ(recorder.opened[0].toString(),
                  DefaultEndpoints().CompendiumSiteRoot + "/docu/" + c.document + "_it.pdf") << c.control;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(FaqPageTest, ACompendiumMissingInTheLanguageAsksForAnother) {
    // The addresses lie in one flat list, seven languages per document: document 3 in language 5
    // would be at 2 * 7 + 4 = 18. An empty entry means that the document does not exist in that
    // language.
    faq->CompendiumUrls[(Compendium::Anemones - 1) * 7 + (5 - 1)].clear();
    faq->CompendiumUrls[(Compendium::Anemones - 1) * 7 + (1 - 1)].clear();
    SwitchTo(5);
    // isVisibleTo asks whether the image would show along with its page, so the result does not
    // depend on the main window being on screen.
    EXPECT_FALSE(faq->DownloadImages[Compendium::Anemones - 1]->isVisibleTo(page));
    EXPECT_TRUE(faq->DownloadImages[Compendium::Dosing - 1]->isVisibleTo(page));
    // In a language that has it, it shows again.
    SwitchTo(2);
    EXPECT_TRUE(faq->DownloadImages[Compendium::Anemones - 1]->isVisibleTo(page));
    SwitchTo(5);

    // A pick opens the picked language, this time only.
    pick = 2;
    faq->DisplayFAQ(Compendium::Anemones, FaqPage::Open);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ((offers[0].enabled), (std::array<bool, 7>{false, true, true, true, false, true, true}));
    EXPECT_EQ(offers[0].caption, UiText(614, 5));
    // While the chooser is open its tag holds the number of the wanted document, which tells this
    // use from the mini FAQ's 0.
    EXPECT_EQ(offers[0].tag, Compendium::Anemones);
    EXPECT_EQ(tagAfterPick, 0);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_TRUE(recorder.opened[0].toString().endsWith(QStringLiteral("/docu/Anemones_en.pdf")));
    // The pick of language 2 above must not have changed the page's language: this document opens
    // in Dutch, without another chooser.
    faq->DisplayFAQ(Compendium::Dosing, FaqPage::Open);
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_TRUE(recorder.opened.last().toString().endsWith(QStringLiteral("/docu/Dosing_Compendium_nl.pdf")));

    // Closed without a pick: opening stops silently, a download says why.
    pick = 0;
    recorder.opened.clear();
    faq->DisplayFAQ(Compendium::Anemones, FaqPage::Open);
    EXPECT_TRUE(messages.empty());
    faq->DisplayFAQ(Compendium::Anemones, FaqPage::Download);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("This compendium is not yet available in your language"));
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_TRUE(proposed.isEmpty()) << "no save dialog";
}

// Downloads from a loopback server with a certificate of the test CA.
class CompendiumDownloadTest : public FaqPageTest {
protected:
    void SetUp() override {
        // The base part comes first because it creates the page whose addresses are replaced
        // below.
        FaqPageTest::SetUp();
        const TestCertificates& certs = TestCertificates::Get();
        ASSERT_TRUE(certs.error.isEmpty()) << certs.error.toStdString();
        EndpointSettings e = DefaultEndpoints();
        // The server's certificate is signed by the test CA, so the download has to be told of
        // that CA for the TLS connection to succeed.
        e.AdditionalCaFile = certs.caFile;
        SetEndpoints(e);
        server.Http().Get("/docu/Dosing_Compendium_en.pdf", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("%PDF-1.4 the new document", "application/pdf");
        });
        server.Http().Get("/docu/Plagues01_en.pdf", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
        ASSERT_TRUE(server.Start()) << server.Error().toStdString();
        // Built only after the server has started, when its base address can be used. From here on
        // every compendium address of the page leads to the loopback server.
        faq->CompendiumUrls = BuildCompendiumUrls(server.BaseUrl());
        ASSERT_TRUE(dir.isValid());
        // Only a path so far. The file does not exist until a test calls WriteOld or a download
        // creates it.
        target = dir.filePath(QStringLiteral("mine.pdf"));
    }

    void WriteOld() {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("my own notes");
    }
    QByteArray Content() const {
        // A missing file gives a marker instead of an empty array, so a comparison can tell it
        // from an empty file.
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TestServer server{TestServer::Tls::TrustedCa};
    QTemporaryDir dir;
    QString target;
};

TEST_F(CompendiumDownloadTest, SavesTheDocumentUnderTheNameTheUserPicks) {
    saveAs = target;
    QTest::mouseClick(page->findChild<TImage*>(QStringLiteral("ImgDLFaq_Dosing")), Qt::LeftButton, {}, QPoint(4, 4));
    // The proposed name is the document's own file name in the current language, which SetUp left
    // at 2. The file is then written under the picked name instead.
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Dosing_Compendium_en.pdf"))) << proposed.toStdString();
    EXPECT_EQ(nameFilters, QStringList{QStringLiteral("PDF file (*.pdf *.PDF)")});
    EXPECT_EQ(Content(), QByteArray("%PDF-1.4 the new document"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(CompendiumDownloadTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    WriteOld();
    saveAs = target;
    answer = mrNo;
    faq->DisplayFAQ(Compendium::Dosing, FaqPage::Download);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Overwrite existing file?"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("OrloCalculator"));
    EXPECT_EQ(messages[0].buttons, static_cast<TMsgDlgButtons>(mbYes | mbNo));
    EXPECT_EQ(Content(), QByteArray("my own notes"));
    // The question comes before the request, so after a No the server has not been contacted at
    // all.
    EXPECT_EQ(server.RequestCount(), 0);

    answer = mrYes;
    faq->DisplayFAQ(Compendium::Dosing, FaqPage::Download);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Content(), QByteArray("%PDF-1.4 the new document"));
}

TEST_F(CompendiumDownloadTest, AFailedDownloadKeepsTheOldFileAndSaysSo) {
    WriteOld();
    saveAs = target;
    answer = mrYes;
    // This document's address answers with status 500.
    faq->DisplayFAQ(Compendium::PestsAlgae, FaqPage::Download);
    ASSERT_EQ(messages.size(), 2u); // the overwrite question, then the failure
    EXPECT_EQ(messages[1].type, mtError);
    // The message opens with the general sentence and also carries the server's status, so the
    // user can see the cause.
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("FAQ can not be downloaded/displayed."))) << messages[1].text.toStdString();
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("500"))) << messages[1].text.toStdString();
    // The error reply has a body of its own, "server trouble", which must not end up in the user's
    // file.
    EXPECT_EQ(Content(), QByteArray("my own notes"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("mine.pdf")}) << "no temporary file left";

    // Without a file of that name nothing is created.
    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
    saveAs = fresh;
    faq->DisplayFAQ(Compendium::PestsAlgae, FaqPage::Download);
    // One more than the two above: with no file of that name there is no overwrite question, only
    // the failure.
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(CompendiumDownloadTest, CancellingTheSaveDialogDownloadsNothing) {
    saveAs.clear();
    faq->DisplayFAQ(Compendium::Dosing, FaqPage::Download);
    // Shows that the save dialog did open and was cancelled, rather than the download having
    // stopped earlier.
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_EQ(server.RequestCount(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FaqPageTest, HoveringAnOpenLabelMakesItBoldInTheHighlightColour) {
    for (TLinkLabel* l : {faq->LShowFAQ_WP, faq->LShowFAQ_Balling, faq->LShowFAQ_Balling2, faq->LShowFAQ_Algae,
                          faq->LShowFAQ_Monsters, faq->LShowFAQ_Anemones}) {
        EXPECT_FALSE(l->font().bold());
        // The event is sent straight to the label, so the test needs no real mouse pointer over a
        // visible window.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(l, &enter);
        EXPECT_TRUE(l->font().bold()) << l->objectName().toStdString();
        EXPECT_EQ(l->palette().color(QPalette::WindowText), l->palette().color(QPalette::Highlight));
        EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(l, &leave);
        EXPECT_FALSE(l->font().bold());
        // Leaving sets plain black, not whatever colour the label had before the pointer entered.
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(l->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(FaqPageTest, PdfHelpOpensTheInfoWindow) {
    QTest::mouseClick(faq->LPDFProblems, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Info"));
    EXPECT_EQ(shown[0].header, QStringLiteral("Problems opening the FAQs?"));
    EXPECT_EQ(shown[0].text, Plain(UiText(603, 2)));
}

TEST_F(FaqPageTest, VersionHistoryHeadersAndTexts) {
    for (int l = 1; l <= 7; ++l) {
        // Setting the language without applying it to the form is enough here, because
        // PaintHistory looks up its texts when it is called.
        SetCurrentLanguage(l);
        for (bool updated : {true, false}) {
            shown.clear();
            info->PaintHistory(updated);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, QStringLiteral("Info"));
            // Only the header after an update is translated. The plain one reads "Version History"
            // in all seven languages, while the text below it is German for language 1 and English
            // otherwise.
            EXPECT_EQ(shown[0].header, updated ? VersionUpdatedHeader(l) : QStringLiteral("Version History")) << l;
            EXPECT_EQ(shown[0].text, Plain(VersionHistoryText(l == 1 ? 1 : 2))) << l;
        }
    }
    SetCurrentLanguage(5);
    info->PaintHistory(true);
    EXPECT_EQ(shown.back().header, QStringLiteral("OrloCalculator has been updated to a new version!"));
}

TEST_F(FaqPageTest, TheMainWindowBuildsThePageWithItsControls) {
    const char* const names[] = {
        "LMiniFAQs", "LMFAQ_measuringWP", "LMFAQ_ImprovingWP", "LMFAQ_SetupNewTank", "MFaq_WW01", "MFaq_WW09",
        "MFaq_WWopt01", "MFaq_WWopt07", "MFaq_NewTank01", "MFaq_NewTank06", "LFAQs", "LShowFAQ_Balling",
        "LShowFAQ_Balling2", "LShowFAQ_WP", "LShowFAQ_Anemones", "LShowFAQ_Algae", "LShowFAQ_Monsters", "LPDFProblems",
        "ImgBallingFAQ", "ImgWPFAQ", "ImgAnemoneFAQ", "ImgAlgaeFAQ", "ImgMonsterFAQ", "ImgDLFaq_Dosing", "ImgDLFaq_WP",
        "ImgDLFaq_Anemones", "ImgDLFaq_Pl1", "ImgDLFaq_Pl2",
    };
    for (const char* n : names) {
        auto* w = page->findChild<QWidget*>(QString::fromLatin1(n));
        ASSERT_NE(w, nullptr) << n;
        // The control must sit directly on the page, because the geometry checked next is relative
        // to its parent.
        EXPECT_EQ(w->parentWidget(), page) << n;
        EXPECT_TRUE(QRect(0, 0, 738, 554).contains(w->geometry())) << n;
        // A second control of the same name would mean that part of the page was built twice, and
        // findChild would return just one of the two.
        EXPECT_EQ(page->findChildren<QWidget*>(QString::fromLatin1(n)).size(), 1) << n;
    }
    EXPECT_NE(form.findChild<TFAQ_LangSel*>(), nullptr);
    // Every caption of the page comes with the language.
    for (auto* l : page->findChildren<QLabel*>())
        if (!qobject_cast<TImage*>(l) && !l->objectName().isEmpty()) { EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString(); }
    const QStringList missing = MissingBindingControls(form.Ctx);
    // Only this page's names are looked up in the list, so controls missing elsewhere in the main
    // window do not fail this test.
    for (const char* n : names) EXPECT_FALSE(missing.contains(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(MissingBindingHandlers(form.Ctx).contains(QStringLiteral("SetFaqLanguage")));
}

} // namespace

#include "FaqPageTest.moc"
