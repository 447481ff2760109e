// The Ca/Alk/Mg status page as the user feels it: one keystroke in the actual calcium editor
// (the four-zone model with both charts repainted on screen), and one correction with its four
// result grids.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>

#include "WidgetBenchMain.h"
#include "app/TForm1.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageNumbers.h"
#include "core/ui/widgets/Controls.h"
#include "dosing/ui/CaAlkMgPage.h"
#include "support/TankSheetDriver.h"

namespace {
struct Window {
    TForm1 form;
    Window() {
        InitImageListData(form.ImageLists);
        form.State.MainGuiReady = true;
        form.State.StartupDone = true;
        GiveTanks(form, 1, [](TTAnkRec& t, int) {
            t.name = QStringLiteral("Reef");
            t.Vol = 400;
            t.CaActual = 400;
            t.AlkActual = 7;
            t.MgActual = 1250;
            t.caAlkMgAusgleichDosierungCal = t.caAlkMgAusgleichDosierungAlk = t.caAlkMgAusgleichDosierungMg = true;
        });
        form.show();
        form.showPage(Page::CamCorrect);
        page().SETargetCa->setValue(440);
        page().SETArgetAlkdKH->setValue(8);
        page().ShowCaMgInfo = [](const TOneOffResult&) {};
        QApplication::processEvents();
    }
    CaAlkMgPage& page() { return *form.pages.get<CaAlkMgPage>(); }
};
} // namespace

static void BM_KeystrokeInActualCalcium(benchmark::State& state) {
    Window w;
    TFloatSpinEdit* editor = w.page().SEActualCa;
    editor->setFocus();
    int i = 0;
    for (auto _ : state) {
        // Up and down arrows in turn: the value changes with every key.
        const int key = i++ % 2 ? Qt::Key_Down : Qt::Key_Up;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        w.page().Chart4Zone->Widget()->repaint();
        w.page().ChartMg->Widget()->repaint();
    }
}
BENCHMARK(BM_KeystrokeInActualCalcium)->Unit(benchmark::kMillisecond);

static void BM_OneCorrectionWithItsGrids(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.page().BtnCalcBal1xAdaptation->click();
        w.page().GridDosage->repaint();
        w.page().GridDosageLiq->repaint();
    }
}
BENCHMARK(BM_OneCorrectionWithItsGrids)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
