// A page or tab that nothing is built on yet says so in one line of the current language; a page
// that lands takes the line away by itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/TForm1.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/NotBuiltNote.h"
#include "i18n/TextTable.h"
#include "i18n/ui/UpdateLanguage.h"
#include "support/ProcessState.h"

namespace {

class NotBuiltNote : public ProcessStateTest {
protected:
    void SetUp() override {
        SetCurrentLanguage(1);
        form.ApplyLanguage();
        form.show();
    }
    // The note of a page as the user sees it: its text, or nothing when it is not shown.
    QString noteShown(QWidget* page) {
        QApplication::processEvents();
        auto* note = page->findChild<QLabel*>(QStringLiteral("LPageNotBuiltYet"), Qt::FindDirectChildrenOnly);
        return note && note->isVisible() ? note->text() : QString();
    }
    TForm1 form;
};

TEST_F(NotBuiltNote, AnEmptyPageSaysSoInTheCurrentLanguage) {
    const struct { int page, tab; bool empty; } cases[] = {
        {Page::MyTasks, -1, false},      {Page::Animals, -1, false},      {Page::Salting, -1, false},
        {Page::Convert, -1, false},
        {Page::Faq, -1, false},          {Page::Info, -1, false},         {Page::Settings, SettingsTab::Nimbo, false},
        {Page::Settings, SettingsTab::Tanks, false}, {Page::Settings, SettingsTab::Targets, false},
        {Page::Settings, SettingsTab::Backup, false}, {Page::Settings, SettingsTab::MySalts, false},
        {Page::Settings, SettingsTab::WebUpdate, false},
    };
    for (int language : {1, 2}) {
        SetLanguage(form.Ctx, language);
        for (const auto& c : cases) {
            form.showPage(c.page, c.tab);
            QWidget* sheet = c.tab >= 0 ? form.SettingsTabs[c.tab] : form.Pages[c.page];
            EXPECT_EQ(noteShown(sheet), c.empty ? UiText(2001, language) : QString())
                << sheet->objectName().toStdString() << " in language " << language;
        }
    }
}

TEST_F(NotBuiltNote, APageThatLandsTakesTheNoteAway) {
    // Every page of the window holds controls of its own: blank sheets stand for pages still empty.
    QWidget page;
    page.resize(400, 300);
    new TNotBuiltNote(&page, *form.pages.get<TLanguageApplication>());
    page.show();
    ASSERT_EQ(noteShown(&page), UiText(2001, 1));
    SetLanguage(form.Ctx, 2);
    EXPECT_EQ(noteShown(&page), UiText(2001, 2)) << "the note follows the language";
    auto* header = new QLabel(QStringLiteral("Aufgaben"), &page);
    header->show();
    EXPECT_EQ(noteShown(&page), QString()) << "a control of the page's own hides the note";
    // Built while the page is out of sight, it is seen at the next showing.
    QWidget other;
    new TNotBuiltNote(&other, *form.pages.get<TLanguageApplication>());
    other.show();
    ASSERT_EQ(noteShown(&other), UiText(2001, 2));
    other.hide();
    new QLabel(QStringLiteral("Update"), &other);
    other.show();
    EXPECT_EQ(noteShown(&other), QString());
}

} // namespace
