// The window's page list, app/PageSet.h, against the tree: every entry defined in a page's own
// file has its line in the list, and every line makes its class through the window's registry,
// a page of the contract onto the window's page list.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include "app/TForm1.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/InfoPage.h"
#include "core/ui/TInfoForm.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/Wizard.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "dosing/ui/CaReactorPage.h"
#include "dosing/ui/CaXInfoPages.h"
#include "dosing/ui/CamAssistantPages.h"
#include "dosing/ui/ConsumptionPage.h"
#include "dosing/ui/KalkwasserPage.h"
#include "dosing/ui/LiquidDosingPage.h"
#include "dosing/ui/NoPoXPage.h"
#include "dosing/ui/NutrientAssistant.h"
#include "dosing/ui/NutrientCheckPage.h"
#include "dosing/ui/NutrientRaisePage.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/RefSolutionsTab.h"
#include "dosing/ui/TBalLiqInfoForm.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "i18n/ui/FaqPage.h"
#include "journal/ui/AnimalsPage.h"
#include "journal/ui/CalendarPage.h"
#include "journal/ui/TFormWPEdit.h"
#include "journal/ui/TMeasureTimerForm.h"
#include "journal/ui/WaterParamsPage.h"
#include "online/ui/AccountTab.h"
#include "online/ui/ProxyTab.h"
#include "online/ui/WebUpdateTab.h"
#include "salt/ui/OwnSaltsTab.h"
#include "salt/ui/SalinityAssistant.h"
#include "salt/ui/SaltingPage.h"
#include "storage/ui/BackupTab.h"
#include "storage/ui/GeneralSettingsTab.h"

#include "app/PageSet.h"

namespace {
#define ORLO_PAGE_NAME(T) QStringLiteral(#T),
const QStringList kListed = {ORLO_PAGES(ORLO_PAGE_NAME)};
#undef ORLO_PAGE_NAME

// The classes whose entry (template <> void PageEntry<T>) a source file of the program defines;
// the tests' own pages are not the window's.
QStringList EntriesDefinedInTheTree() {
    static const QRegularExpression entry(QStringLiteral(R"(template\s*<\s*>\s*void\s+PageEntry\s*<\s*(\w+)\s*>\s*\()"));
    QStringList found;
    const QDir root(QStringLiteral(ORLO_SOURCE_DIR));
    for (const QString& top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (top == QLatin1String("tests") || top.startsWith(QLatin1String("build"))) continue;
        QDirIterator files(root.filePath(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = entry.globalMatch(text); m.hasNext();) found << m.next().captured(1);
        }
    }
    return found;
}
} // namespace

TEST(PageList, EveryEntryOfTheTreeHasItsOneLineInTheList) {
    const QStringList defined = EntriesDefinedInTheTree();
    ASSERT_TRUE(defined.contains(QStringLiteral("SaltingPage"))) << "the scan finds the entries in " << ORLO_SOURCE_DIR;
    for (const QString& name : defined) {
        EXPECT_EQ(defined.count(name), 1) << name.toStdString() << " has one entry";
        EXPECT_TRUE(kListed.contains(name)) << name.toStdString() << " defines its entry but has no line in app/PageSet.h: it is never made";
    }
    for (const QString& name : kListed) {
        EXPECT_EQ(kListed.count(name), 1) << name.toStdString() << " has one line in app/PageSet.h";
        EXPECT_TRUE(defined.contains(name)) << name.toStdString() << " is listed but no file of the program defines its entry";
    }
}

namespace {
// T through the window's registry: made, the one made once, and a page of the contract on the
// window's page list; a form is made by its first use.
template <typename T>
void ExpectMadeThroughTheList(TForm1& form, const char* name) {
    SCOPED_TRACE(name);
    T* made = form.pages.get<T>();
    ASSERT_TRUE(made) << "its entry adds it to the registry";
    EXPECT_EQ(form.pages.get<T>(), made);
    if constexpr (ContractPage<T>) EXPECT_TRUE(form.pageList().holds(*made)) << "told of the tank, the language and the units";
    else static_assert(std::is_base_of_v<QDialog, T>);
}
} // namespace

TEST(PageList, EveryLineOfTheListMakesItsClassAndAPageJoinsTheContract) {
    TForm1 form;
    form.BuildAllPages();
    int checked = 0;
#define ORLO_EXPECT_MADE(T) \
    ExpectMadeThroughTheList<T>(form, #T); \
    ++checked;
    ORLO_PAGES(ORLO_EXPECT_MADE)
#undef ORLO_EXPECT_MADE
    EXPECT_EQ(checked, kListed.size());
}
