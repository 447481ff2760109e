// The pages made on their first show (the converter, the FAQ, the info page, the first-start
// wizard, the backup tab, the salinity assistant) look exactly as they would had they been made
// with the window: after a start with a settings file, after the user changed the units and the language, and at the
// first start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardPaths>

#include "app/SettingsWiring.h"
#include "app/TForm1.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/Dialogs.h"
#include "core/ui/UiHelpers.h"
#include "core/ui/UnitSettingsPage.h"
#include "core/ui/Wizard.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "i18n/ui/FaqPage.h"
#include "i18n/ui/UpdateLanguage.h"
#include "support/ProcessState.h"
#include "support/SettingsFixture.h"

namespace {

// A page of the main page control, or a tab of the settings page (page Settings).
struct Shown {
    int page, tab;
};
const Shown kPagesMadeOnShow[] = {{Page::Convert, -1},       {Page::Faq, -1},         {Page::Info, -1},
                                  {Page::WizardLanguage, -1}, {Page::WizardTakeOver, -1}, {Page::WizardUnits, -1},
                                  {Page::WizardEnd, -1},      {Page::Settings, SettingsTab::Backup},
                                  {Page::SalinityAssistant, -1}, {Page::SalinityAssistant + 1, -1}, {Page::SalinityAssistant + 2, -1},
                                  {Page::SalinityAssistant + 3, -1}, {Page::SalinityAssistant + 4, -1}, {Page::SalinityAssistant + 5, -1},
                                  {Page::SalinityAssistant + 6, -1}};

QString DataRoot() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator"); }

// A list's pop-up, which Qt makes when it likes.
bool InListPopup(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->inherits("QComboBoxPrivateContainer")) return true;
    return false;
}

// Everything a user can read of the controls below a page, one line per widget, and the page as
// it is painted.
QStringList Picture(QWidget* page) {
    QStringList lines;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (InListPopup(w)) continue;
        const QRect g = w->geometry();
        QString line = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() +
                       QStringLiteral(" %1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()) +
                       (w->isVisibleTo(page) ? QStringLiteral(" shown") : QStringLiteral(" hidden")) +
                       (w->isEnabled() ? QString() : QStringLiteral(" disabled")) + QStringLiteral(" hint=") + Hint(w) +
                       QStringLiteral(" title=") + w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(w)) line += QStringLiteral(" text=") + l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" text=") + b->text() + (b->isChecked() ? QStringLiteral(" checked") : QString());
        if (auto* g2 = qobject_cast<QGroupBox*>(w)) line += QStringLiteral(" title=") + g2->title();
        if (auto* e = qobject_cast<QLineEdit*>(w)) line += QStringLiteral(" text=") + e->text() + QStringLiteral(" prompt=") + e->placeholderText();
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) line += QStringLiteral(" value=") + s->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) line += QStringLiteral(" text=") + p->toPlainText();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) line += QStringLiteral(" item=") + c->itemText(i);
            line += QStringLiteral(" index=%1 prompt=").arg(c->currentIndex()) + c->placeholderText();
        }
        if (auto* r = qobject_cast<TRadioGroup*>(w)) line += QStringLiteral(" items=") + r->items().join(QLatin1Char('|')) + QStringLiteral(" index=%1").arg(r->ItemIndex());
        lines << line;
    }
    const QImage painted = page->grab().toImage();
    lines << QStringLiteral("painted %1x%2 %3")
                 .arg(painted.width())
                 .arg(painted.height())
                 .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(painted.constBits()), painted.sizeInBytes()).toBase64()));
    return lines;
}

// The first line in which two pictures differ, or an empty text.
std::string FirstDifference(const QStringList& made, const QStringList& shown) {
    for (qsizetype i = 0; i < std::max(made.size(), shown.size()); ++i) {
        const QString a = made.value(i), b = shown.value(i);
        if (a != b) return "made with the window: " + a.toStdString() + "\nmade on first show: " + b.toStdString();
    }
    return {};
}

class PagesOnFirstShow : public ProcessStateTest {
protected:
    static void SetUpTestSuite() { FillBuiltInTables(); }
    void SetUp() override {
        QDir(DataRoot()).removeRecursively();
        SetDialogResponder([](const DialogRecord& d) {
            ADD_FAILURE() << "unexpected message box: " << d.text.toStdString();
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override { QDir(DataRoot()).removeRecursively(); }

    void WriteSettingsOfOneTank() {
        const QByteArray bytes = SettingsFileOfTanks(QDir::tempPath() + QStringLiteral("/orlo_pages_fixture"), {{QStringLiteral("Reef"), 400, 40, 35.2}}, 35.2);
        ASSERT_FALSE(bytes.isEmpty());
        QDir().mkpath(DataRoot());
        QFile f(DataRoot() + QStringLiteral("/Korvi.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // What the user did after the start: US units, alkalinity in ppm, German. (The copies of
    // other pages' captions, "@caption_of", are taken at a language application: a page made
    // later takes them as they are then.)
    static void ChangeUnitsAndLanguage(TForm1& form) {
        form.UnitSettings->RB_US_Units->click();
        form.UnitSettings->CInputAlkalinity->setItemIndex(2);
        form.UnitSettings->CInputAlkalinityChange();
        SetLanguage(form.Ctx, 1);
    }
    // Starts a window whose pages are all made with it and one whose pages wait for their first
    // show, runs the same steps in both, then shows every page and compares them.
    void Compare(const std::function<void(TForm1&)>& afterStart) {
        const int language = Language;
        std::vector<QStringList> made, shown;
        for (const bool withTheWindow : {true, false}) {
            Language = language;
            TForm1 form;
            if (withTheWindow) form.BuildAllPages();
            WireSettingsFile(form);
            form.FormCreate();
            if (afterStart) afterStart(form);
            if (!withTheWindow) {
                EXPECT_FALSE(form.Converter.built()) << "nothing showed the converter";
            }
            for (const Shown& s : kPagesMadeOnShow) {
                form.showPage(s.page, s.tab);
                (withTheWindow ? made : shown).push_back(Picture(s.tab < 0 ? form.Pages[s.page] : form.SettingsTabs[s.tab]));
            }
        }
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(kPagesMadeOnShow[i].page * 100 + kPagesMadeOnShow[i].tab);
            EXPECT_GT(made[i].size(), 2);
            EXPECT_EQ(FirstDifference(made[i], shown[i]), std::string());
        }
    }
};

TEST_F(PagesOnFirstShow, AfterAStartWithASettingsFile) {
    WriteSettingsOfOneTank();
    Compare({});
}

TEST_F(PagesOnFirstShow, AfterTheUserChangedTheUnitsAndTheLanguage) {
    WriteSettingsOfOneTank();
    Compare(ChangeUnitsAndLanguage);
}

TEST_F(PagesOnFirstShow, AtTheFirstStart) {
    Language = 4;
    Compare({});
}

// A page shown for the first time after a language switch speaks the new language, with the
// hints of the binding table and the page's own texts.
TEST_F(PagesOnFirstShow, APageShownAfterALanguageSwitchSpeaksTheNewLanguage) {
    WriteSettingsOfOneTank();
    TForm1 form;
    WireSettingsFile(form);
    form.FormCreate();
    SetLanguage(form.Ctx, 1);
    ASSERT_EQ(form.Pages[Page::Convert]->findChild<ConverterPage*>(), nullptr);
    for (const TForm1::MenuEntry& e : form.MenuEntries)
        if (e.page == Page::Convert) e.button->click();
    ConverterPage* converter = form.Converter.ifBuilt();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(form.PageControlMainView->TabIndex(), Page::Convert);
    EXPECT_EQ(converter->LConversionsHeader->text(), UiText(387, 1));
    EXPECT_EQ(converter->GBSaltConvMain->title(), UiText(36, 1));
    EXPECT_EQ(Hint(converter->SESalinity), UiText(70, 1));
    EXPECT_EQ(converter->LDensityUnityT->text(), UiText(40, 1));
}

} // namespace
