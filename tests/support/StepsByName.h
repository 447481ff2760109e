/*
 * Builds flat lists that tie a handler's name to the place where it is called, so that a test can
 * ask whether anything answers there, run it, or add a call of its own. StepInList makes such an
 * entry for a number in a step list and StepOnSignal for a signal of the loader; LoaderStepsByName
 * and UnitStepsByName apply them to fixed tables of names. StepsByName joins both lists and
 * StepsNamed picks from the result by name. The entries refer to the loader and the step lists
 * without owning them, so these must outlive the entries.
 */
#pragma once
// Where the handlers that the settings loader (storage/SettingsLoader.h) and a unit change
// (core/ui/UnitSettingsCalls.h) run take part, under the names of these handlers, for tests that
// record or check them by name: a step under a number of an ordered list, or a signal of the
// loader.
#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ui/UnitSettingsCalls.h"
#include "storage/SettingsLoader.h"

// One place where a handler takes part.
struct TNamedStep {
    // Not unique: a handler that takes part in several places has an entry for each, so a lookup
    // by name can give more than one.
    QString name;
    // Whether anything answers there: a step under the number, a receiver of the signal.
    std::function<bool()> answers;
    // Runs what answers there, as the list or the signal does.
    std::function<void()> run;
    // Adds a call there, after what is there.
    std::function<void(std::function<void()>)> add;
};

// The list is captured by reference, so the entry sees steps added after it was made; the number
// is copied.
inline TNamedStep StepInList(const QString& name, TStepList<>& list, int number) {
    return {name, [&list, number] { return list.mark().count(number) > 0; },
            [&list, number] {
                // The steps added since a mark that knows none under the number: those of the number.
                TStepList<>::Mark mark = list.mark();
                // The copied mark covers the steps under the other numbers as they stand now.
                // Setting this one entry to 0 makes only the steps of this number look new, so
                // addedSince picks them out and run() leaves the rest alone. The list itself is
                // not changed.
                mark[number] = 0;
                list.addedSince(mark).run();
            },
            [&list, number](std::function<void()> call) { list.add(number, std::move(call)); }};
}

// Whether the signal has a receiver (QObject::isSignalConnected, reached through a derived class).
inline bool SignalConnected(const QObject& sender, const QMetaMethod& signal) {
    // isSignalConnected is protected in QObject. Named through Probe, its address may be taken,
    // and as it is still a member pointer of QObject it can be applied to a sender that is no
    // Probe.
    struct Probe : QObject {
        static bool of(const QObject& o, const QMetaMethod& s) { return (o.*&Probe::isSignalConnected)(s); }
    };
    return Probe::of(sender, signal);
}

// The signal as it is emitted with args; a call added there runs only for these.
template <typename... Params, typename... Args>
TNamedStep StepOnSignal(const QString& name, TSettingsLoader& loader, void (TSettingsLoader::*signal)(Params...), Args... args) {
    return {name, [&loader, signal] { return SignalConnected(loader, QMetaMethod::fromSignal(signal)); },
            [&loader, signal, args...] { (loader.*signal)(args...); },
            [&loader, signal, args...](std::function<void()> call) {
                // The loader is also the context object, so the connection ends with it. The
                // received values are compared with the wanted ones: a call added for true stays
                // quiet when the signal carries false. Without parameters both tuples are empty
                // and equal, and the call runs at each emission.
                QObject::connect(&loader, signal, &loader, [call, args...](Params... got) {
                    if (std::tuple(got...) == std::tuple(args...)) call();
                });
            }};
}

// The loader's steps and signals.
inline std::vector<TNamedStep> LoaderStepsByName(TSettingsLoader& l) {
    std::vector<TNamedStep> out;
    // The order of this table only sets the order of the entries returned; where a step stands in
    // the loader's list depends on its number.
    const std::pair<const char*, int> afterReading[] = {
        {"RGInputFormatSalinityClick", ReadSteps::InputFormatSalinity}, {"CInputAlkalinityChange", ReadSteps::AlkalinityUnit},
        {"SEActualAlkdKHChange", ReadSteps::ActualAlkalinity}, {"CBoxMyTanksChange", ReadSteps::TankChooser},
        {"RGFreshwaterClick", ReadSteps::Freshwater}, {"RG_Ca_Alk_AdaptationClick", ReadSteps::CaAlkAdaptation},
        {"RGCAMAlkDoseSpeedClick", ReadSteps::DoseSpeed}, {"SE_Alk_Ratio1Change", ReadSteps::AlkShare},
        {"SE_MG_Ratio1Change", ReadSteps::MgShare}, {"CB_NaCl_freeSalt_YNClick", ReadSteps::SaltFree},
        {"SECaPerDayChange", ReadSteps::CaPerDay}, {"SEAlkPerDayChange", ReadSteps::AlkPerDay}, {"SEMgPerDayChange", ReadSteps::MgPerDay},
        {"SECaDefStartChange", ReadSteps::CaStart}, {"SEAlkDefStartChange", ReadSteps::AlkStart}, {"SEMgDefStartChange", ReadSteps::MgStart},
        {"TargetSalDensChange", ReadSteps::TargetSalinity}, {"SETanksActualSalDensChange", ReadSteps::ActualSalinity},
        {"ComboRaiseNO3Change", ReadSteps::NitrateSalt}, {"ComboRaisePO4Change", ReadSteps::PhosphateSalt},
        {"SERaiseNO3Change", ReadSteps::NitrateRise}, {"SERaisePo4Change", ReadSteps::PhosphateRise},
        {"CBMysaltsChange", ReadSteps::OwnSaltList}, {"CBoxDocuGridDisplayChange", ReadSteps::GridDisplay},
        {"RGImageMaxResolutionClick", ReadSteps::PictureLimit}, {"CBoxSaltChange", ReadSteps::Salt},
        {"PaintMySaltDisplay", ReadSteps::OwnSaltDisplay}, {"SEMySaltSalfactChange", ReadSteps::OwnSaltFactor},
        {"UpdateLanguage", ReadSteps::Language}, {"UpdateUnits", ReadSteps::Units}, {"CBUseProxyClick", ReadSteps::Proxy},
        {"ComboR_CAMRecipeTypeChange", ReadSteps::Recipe}, {"ChangeDPI", ReadSteps::Scale}};
    for (const auto& [name, number] : afterReading) out.push_back(StepInList(QString::fromLatin1(name), l.AfterReading, number));
    // Many of these names stand in the table above too, here with the numbers of another list:
    // UpdateUnits gets one entry for AfterReading and one for FirstStart.
    const std::pair<const char*, int> firstStart[] = {
        {"RGInputFormatSalinityClick", FirstStartSteps::InputFormatSalinity}, {"CInputAlkalinityChange", FirstStartSteps::AlkalinityUnit},
        {"CBoxMyTanksChange", FirstStartSteps::TankChooser}, {"CBMysaltsChange", FirstStartSteps::OwnSaltList},
        {"RGFreshwaterClick", FirstStartSteps::Freshwater}, {"TargetSalDensChange", FirstStartSteps::TargetSalinity},
        {"SETanksActualSalDensChange", FirstStartSteps::ActualSalinity}, {"CBCorrectionWP_ModeChange", FirstStartSteps::CorrectionMode},
        {"UpdateLanguage", FirstStartSteps::Language}, {"UpdateUnits", FirstStartSteps::Units},
        {"Switch2PageControls", FirstStartSteps::Pages}, {"ShowFirstStartPage", FirstStartSteps::Wizard},
        {"CBDisclamerOKClick", FirstStartSteps::Disclaimer}};
    for (const auto& [name, number] : firstStart) out.push_back(StepInList(QString::fromLatin1(name), l.FirstStart, number));
    using L = TSettingsLoader;
    // With its steps in both lists, this name now has three places.
    out.push_back(StepOnSignal(QStringLiteral("CInputAlkalinityChange"), l, &L::alkalinityUnitRead));
    out.push_back(StepOnSignal(QStringLiteral("MyDirListBoxChange"), l, &L::dataFolderRead));
    out.push_back(StepOnSignal(QStringLiteral("CAMRecipeShowHide"), l, &L::recipeInUseRead));
    out.push_back(StepOnSignal(QStringLiteral("ComboR_CAMRecipeTypeChange"), l, &L::tankSlotsAboutToBeFilled));
    out.push_back(StepOnSignal(QStringLiteral("CBCorrectionWP_ModeChange"), l, &L::correctionModeRead));
    // One signal serves two names, told apart by its argument. Running or adding respects the
    // argument, but answers() looks only at the signal, so a receiver for either value makes both
    // entries answer.
    out.push_back(StepOnSignal(QStringLiteral("RBCaX_Measure_CaClick"), l, &L::reactorMeasureRead, true));
    out.push_back(StepOnSignal(QStringLiteral("RBCaX_Measure_AlkClick"), l, &L::reactorMeasureRead, false));
    out.push_back(StepOnSignal(QStringLiteral("SEKalkCaRaiseChange"), l, &L::kalkRiseRead));
    out.push_back(StepOnSignal(QStringLiteral("PaintMysalt"), l, &L::ownSaltChosen));
    return out;
}

// The steps of a unit change. The five container sizes share one step of the recipe settings.
inline std::vector<TNamedStep> UnitStepsByName(IUnitSettings& u) {
    std::vector<TNamedStep> out;
    // The run chooses the list and the number the step in it, so a name such as FourZoneModell can
    // be entered once for SystemChanged and once for AlkalinityUnit.
    const auto add = [&](const char* name, TUnitRun run, int number) { out.push_back(StepInList(QString::fromLatin1(name), u.steps(run), number)); };
    add("ComboR_CAMRecipeTypeChange", TUnitRun::DosingUnits, UnitSteps::DosingUnits::Recipe);
    add("SENoPoX_Amount_StocksolutionChange", TUnitRun::DosingUnits, UnitSteps::DosingUnits::NoPoXAmount);
    add("ComboNoPoX_NLevelChange", TUnitRun::DosingUnits, UnitSteps::DosingUnits::NoPoXNitrateLevel);
    add("FourZoneModell", TUnitRun::SystemChanged, UnitSteps::SystemChanged::FourZoneModel);
    add("BallingLiqClearCalc", TUnitRun::SystemChanged, UnitSteps::SystemChanged::LiquidResults);
    add("Clear4ZoneDisplay", TUnitRun::Pass, UnitSteps::Pass::Correction);
    add("BallingLiqClearCalc", TUnitRun::Pass, UnitSteps::Pass::LiquidResults);
    add("UpdateWPGridUnits", TUnitRun::Pass, UnitSteps::Pass::GridUnits);
    add("RGInputFormatSalinityClick", TUnitRun::Pass, UnitSteps::Pass::SalinityFormat);
    add("PaintWPChart", TUnitRun::AlkalinityUnit, UnitSteps::AlkalinityUnit::Chart);
    add("ColFilterWPChart", TUnitRun::AlkalinityUnit, UnitSteps::AlkalinityUnit::ChartFilter);
    add("PaintDocuGUI", TUnitRun::AlkalinityUnit, UnitSteps::AlkalinityUnit::Documentation);
    add("RePaint4ZoneDiagram", TUnitRun::AlkalinityUnit, UnitSteps::AlkalinityUnit::FourZoneChart);
    add("FourZoneModell", TUnitRun::AlkalinityUnit, UnitSteps::AlkalinityUnit::FourZoneModel);
    add("PaintBallingAlkalinityControls", TUnitRun::AlkalinityUnit, UnitSteps::AlkalinityUnit::AlkalinityEditors);
    const char* const containers[5] = {"Ca", "Alk", "Mg", "Salt", "SepTrace"};
    for (const char* c : containers) {
        // Five names lead to one number, so running SECanSizeCaChange runs the same steps as
        // SECanSizeMgChange, and a call added under all five is added to that number five times.
        // The names with Fract do the same in the list for fluid ounces.
        out.push_back(StepInList(QStringLiteral("SECanSize%1Change").arg(QLatin1String(c)), u.steps(TUnitRun::ContainerSizesMl),
                                 UnitSteps::ContainerSizes::Recipe));
        out.push_back(StepInList(QStringLiteral("SECanSize%1FractChange").arg(QLatin1String(c)), u.steps(TUnitRun::ContainerSizesFlOz),
                                 UnitSteps::ContainerSizes::Recipe));
    }
    return out;
}

inline std::vector<TNamedStep> StepsByName(TSettingsLoader& loader, IUnitSettings& units) {
    std::vector<TNamedStep> out = LoaderStepsByName(loader);
    // The loader's entries come first, then those of the unit change.
    for (TNamedStep& s : UnitStepsByName(units)) out.push_back(std::move(s));
    return out;
}

// The places of that name.
inline std::vector<TNamedStep> StepsNamed(const std::vector<TNamedStep>& steps, const QString& name) {
    std::vector<TNamedStep> out;
    // The copies keep the order of steps and act on the same lists and signals as the originals;
    // an unknown name gives an empty result.
    for (const TNamedStep& s : steps)
        if (s.name == name) out.push_back(s);
    return out;
}
