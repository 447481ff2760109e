#pragma once
// The window's pages, tabs and forms: one line each. Each line names a class whose own file
// defines its entry, PageEntry<T> (core/ui/PageRegistry.h): where it shows, how it is made and
// how it finishes. The window adds them in this order, which is also the order in which
// BuildAllPages makes them. A line without its entry does not link; an entry without its line
// fails tests/core/ui/PageListTest.cpp, which also makes every line's class through the window.
// Included by app/Pages.cpp, which adds the entries, app/TankSheet.cpp and app/WizardWiring.cpp,
// which define entries, and that test.
#include "core/ui/PageRegistry.h"

#define ORLO_PAGES(X)         \
    X(TanksTab)               \
    X(TInfoForm)              \
    X(WaterParamsPage)        \
    X(AnimalsPage)            \
    X(TBackupTab)             \
    X(ProxyTab)               \
    X(AccountTab)             \
    X(GeneralSettingsTab)     \
    X(TargetsTab)             \
    X(RecipeSettingsPage)     \
    X(ConverterPage)          \
    X(FaqPage)                \
    X(InfoPage)               \
    X(TFirstStartWizard)      \
    X(SaltingPage)            \
    X(SalinityAssistant)      \
    X(CamAssistantPages)      \
    X(TBalLiqInfoForm)        \
    X(LiquidDosingPage)       \
    X(ConsumptionPage)        \
    X(CaAlkMgPage)            \
    X(NutrientAssistant)      \
    X(NoPoXPage)              \
    X(NutrientRaisePage)      \
    X(NutrientCheckPage)      \
    X(CaReactorPage)          \
    X(KalkwasserPage)         \
    X(CaXInfoPages)           \
    X(RefSolutionsTab)        \
    X(TFormWPEdit)            \
    X(TWebUpdateTab)          \
    X(CalendarPage)           \
    X(TMeasureTimerForm)      \
    X(OwnSaltsTab)            \
    X(TCaMgInfoForm)          \
    X(TFormIonicBalance)

// The declaration of each entry, and the call that adds it.
#define ORLO_DECLARE_PAGE(T) \
    class T;                 \
    template <>              \
    void PageEntry<T>(TPageMaking & m);
#define ORLO_JOIN_PAGE(T) PageEntry<T>(Late);

ORLO_PAGES(ORLO_DECLARE_PAGE)
