// The recipe settings as the user feels them: a recipe applied (every step with its reruns, the
// settings tab shown) and the recipe chooser opened with its 141 rows.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "WidgetBenchMain.h"
#include "app/TForm1.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageNumbers.h"
#include "dosing/ui/RecipeSettingsPage.h"
#include "dosing/ui/TFormCaAlkMg_Recipe.h"

namespace {
struct Window {
    TForm1 form;
    Window() {
        InitImageListData(form.ImageLists);
        form.State.MainGuiReady = true;
        form.show();
        form.showPage(Page::Settings, SettingsTab::CamRecipes);
        QApplication::processEvents();
    }
};
} // namespace

static void BM_ApplyARecipe(benchmark::State& state) {
    Window w;
    RecipeSettingsPage& page = *w.form.pages.get<RecipeSettingsPage>();
    const int rows[] = {0, 116, 7, 95};
    int i = 0;
    for (auto _ : state) {
        page.SelectRecipe(rows[i++ % 4]);
        page.ComboR_CAMRecipeTypeChange();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ApplyARecipe)->Unit(benchmark::kMillisecond);

static void BM_OpenTheRecipeChooser(benchmark::State& state) {
    Window w;
    TFormCaAlkMg_Recipe& chooser = *w.form.pages.get<RecipeSettingsPage>()->FormCaAlkMg_Recipe;
    for (auto _ : state) {
        chooser.show();
        QApplication::processEvents();
        chooser.hide();
    }
}
BENCHMARK(BM_OpenTheRecipeChooser)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
