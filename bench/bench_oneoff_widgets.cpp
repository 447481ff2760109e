// The one-off correction as the user feels it: one run of the correction (its dose table, four
// grids of texts, checks and chart points), and the refill of its two forms, painted.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "dosing/OneOffCorrection.h"
#include "dosing/ui/TCaMgInfoForm.h"
#include "dosing/ui/TFormIonicBalance.h"
#include "i18n/TextTable.h"
#include "WidgetBenchMain.h"

namespace {
// 500 l, all three elements low, Mg first, the four containers of a separate-salt recipe.
TOneOffInput Correction() {
    TOneOffInput in;
    in.VolumeLitres = 500;
    in.CBCa = in.CBAlk = in.CBMg = true;
    in.ActualCa = 360, in.TargetCa = 440;
    in.ActualAlkdKH = 6, in.TargetAlkdKH = 8.5;
    in.ActualMg = 1120, in.TargetMg = 1320;
    in.Recipe.AllowDryDosage = true;
    in.Recipe.MG = 836, in.Recipe.Salt = 20;
    in.Recipe.Def_CaCl2_Watercontent = in.Recipe.Def_MgCl2_Watercontent = 100;
    TBallingEditors& e = in.Editors;
    e.MsCa = 800, e.MsAlk = 80, e.MsMg = 836, e.MsSalt = 20;
    e.NaClFreeSaltBox = true;
    e.Containers.AlkRatio1 = 70, e.Containers.AlkRatio2 = 30;
    e.Containers.MgRatio1 = 50, e.Containers.MgRatio2 = 50;
    e.Containers.RealCa = 800, e.Containers.RealAlk1 = 56, e.Containers.RealAlk2 = 24;
    e.Containers.RealMg1 = 418, e.Containers.RealMg2 = 418, e.Containers.RealSalt = 20;
    in.MaxCaPerDay = 20, in.MaxdKHPerDay = 1, in.MaxMgPerDay = 40;
    return in;
}
} // namespace

static void BM_OneOffCorrection(benchmark::State& state) {
    SetCurrentLanguage(2);
    const TOneOffInput in = Correction();
    for (auto _ : state) benchmark::DoNotOptimize(CalculateBalling1xAdaptation(in));
}
BENCHMARK(BM_OneOffCorrection)->Unit(benchmark::kMicrosecond);

static void BM_CaMgInfoFormFill(benchmark::State& state) {
    SetCurrentLanguage(2);
    const TOneOffResult r = CalculateBalling1xAdaptation(Correction());
    TCaMgInfoForm form;
    form.show();
    for (auto _ : state) {
        form.Fill(r);
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_CaMgInfoFormFill)->Unit(benchmark::kMicrosecond);

static void BM_IonicBalanceFormShow(benchmark::State& state) {
    SetCurrentLanguage(2);
    const TOneOffResult r = CalculateBalling1xAdaptation(Correction());
    TFormIonicBalance form;
    form.Values = r.IonicBalance;
    form.show();
    for (auto _ : state) {
        form.FormShow();
        benchmark::DoNotOptimize(form.grab());
    }
}
BENCHMARK(BM_IonicBalanceFormShow)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }
