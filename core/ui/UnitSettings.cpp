/*
 * Relabels and shows or hides the unit-dependent controls of a window by object name, and keeps
 * full-precision values behind editors that show fewer decimals. The caption and field functions
 * take the units as arguments, look names up in the tables at the top and touch only captions and
 * visibility, so no stored value is converted here. The linked editors share one state, the record
 * in editor->linked(): SetLinked and ShowHeld write it, LinkedValue and HeldOf read it, and
 * MirrorLinked does both. That record has to be written before the editor's value changes, because
 * the change handler reads it.
 */
#include "core/ui/UnitSettings.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <QVariant>
#include <QWidget>

#include "core/Numbers.h"
#include "i18n/UnitTexts.h"
#include "core/Units.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"

namespace {

// The value a spin edit shows for v: rounded to its decimals the way the editor rounds.
double shownFor(const TFloatSpinEdit* e, double v) {
    return QString::number(v, 'f', e->decimals()).toDouble();
}

// One text row and the labels that receive it. The same row can stand in two entries when some of
// its labels follow the unit system and others the dosing unit, as row 138 does. The lists do not
// own their names; they stay valid because the tables are at namespace scope and live as long as
// the program.
struct CaptionRow {
    int row;
    bool dosingUnit; // read with the dosing unit, else with the unit system
    std::initializer_list<const char*> labels;
};
// The tank-volume fields of the consumption, reduction and raising pages are shown, mirrored
// and captioned by the dosing unit, like the dosing volumes they go with: the field shown is the
// one that acts, and its caption names its unit.
const CaptionRow kCaptions[] = {
    {137, false, {"LSWTUnity", "LSalTempUnit1", "LMyWPTempUnit", "LRelDensitySetUnity"}},
    {138, false, {"LBalVolUnity", "LTanksizeUnitBalLiq", "LMyTankvolU1", "LMyTankvolU2", "LKalkVolUnit"}},
    {138, true, {"LNP_RedVolUnit", "LTanksizeUnitNRaise", "LCAMConsumptionByDosingVolUnity"}},
    {142, false, {"LBMgL1", "LBCaL1", "LTankwaterUnity_C", "LTankwaterUnity_M", "LBAlLiqCaUnTxt2", "LBAlLiqMgUnTxt2",
                  "LCAMConsCaUnit", "LCAMConsMgUnit", "LMyCaUnit", "LMyMgUnit", "LTapwaterCaUnit", "LTapwaterMgUnit"}},
    {435, true, {"LUDoseCa", "LUDoseAlk", "LUDoseMg", "LUDoseSalt", "LUDoseSepTrace", "LUCanCa", "LUCanAlk", "LUCanMg", "LUCanSalt",
                 "LUCanSepTrace", "LCamCalcCa", "LCamCalcAlk", "LCamCalcMg"}},
    {139, true, {"LUnitCa", "LUnitAlk1", "LUnitAlk2", "LUnitMg1", "LUnitMg2", "LUnitSalt", "LUnitCaHidden", "LUnitAlkHidden",
                 "LUnitMgHidden", "LUnitSaltHidden"}},
};

// Two sets of controls of which one is shown at a time. showTwins treats each list as a whole, so
// the position of a name within its list has no effect on what is shown.
struct TwinFields {
    std::initializer_list<const char*> first, second; // unit 1, unit 2
};
const TwinFields kUnitSystemFields = {
    {"SESWTemp", "SERelDensTemp", "SETemp", "SEKalkMixVol", "MyStdTemp", "LSWLiterBal", "LSWLiterBalLiq"},
    {"SESWTempF", "SERelDensTempF", "SETempF", "SEKalkMixVolGal", "MyStdTempF", "LSWGalBal", "LSWGalBalLiq"},
};
const TwinFields kDosingUnitFields = {
    {"SECanSizeCa", "SECanSizeAlk", "SECanSizeMg", "SECanSizeSalt", "SECanSizeSepTrace", "SE_Trace1", "SE_Trace2", "SE_Trace3",
     "SE_Trace4", "SESeparateTraceConcentration", "SESeparateTraceAmount", "SEDosageInMlCa", "SEDosageInMlAlk", "SEDosageInMlMg",
     "SEBalConsumptionVolInLiter", "SENoPoX_TanksizeInLiter", "SENRaiseInLiter"},
    {"SECanSizeCaFract", "SECanSizeAlkFract", "SECanSizeMgFract", "SECanSizeSaltFract", "SECanSizeSepTraceFract", "SE_TraceFract1",
     "SE_TraceFract2", "SE_TraceFract3", "SE_TraceFract4", "SESeparateTraceConcentrationFract", "SESeparateTraceAmountFract", "SEDosageInMlCaFract",
     "SEDosageInMlAlkFract", "SEDosageInMlMgFract", "SEBalConsumptionVolInGal", "SENoPoX_TanksizeInGal", "SENRaiseInGal"},
};

// Every alkalinity quantity with editors in dKH, meq/l and ppm.
const char* const kAlkalinityEditors[][3] = {
    {"MyStdKh", "MyStdALk", "MyStdAlkPPM"},
    {"MinKh", "MinAlk", "MinAlkPPM"},
    {"MaxKh", "MaxAlk", "MaxAlkPPM"},
    {"SEActualAlkdKH", "SEActualAlkmEq", "SEActualAlkPPM"},
    {"SETArgetAlkdKH", "SETArgetAlkMeq", "SETArgetAlkPPM"},
    {"MaxdKHPerDay", "MaxAlkPerDay", "MaxAlkPPMPerDay"},
    {"SEKalkAlkRaise", "SEKalkAlkRaiseMeq", "SEKalkAlkRaisePPM"},
    {"SE_TapwaterKH", "SE_TapwatermEq", "SE_TapwaterAlkPPM"},
    {"SEAlkDefStart", "SEAlkDefStartMeq", "SEAlkDefStartPPM"},
    {"SEAlkDefEnd", "SEAlkDefEndMeq", "SEAlkDefEndPPM"},
    {"SEAlkPerDay", "SEAlkPerDayMeq", "SEAlkPerDayPPM"},
};
// Labels that show the bare unit text. Labels with a longer alkalinity caption are set one by one
// in ApplyAlkalinityUnit.
const char* const kAlkalinityUnitLabels[] = {
    "LAlkUnit", "LAlkUnitTapwater", "LBallAlkUnity", "LBAlLiqAlkUnTxt2", "LCAMConsAlkUnit", "LTankwaterUnity_A",
    "CaXMeasUnitAlkReactor", "CaXMeasUnitAlkTAnk", "LKalkAlkUnit",
};

// Every name of the tables above, for the names check.
std::vector<QString> tableNames() {
    std::vector<QString> out;
    for (const CaptionRow& c : kCaptions)
        for (const char* n : c.labels) out.push_back(QString::fromLatin1(n));
    for (const TwinFields* f : {&kUnitSystemFields, &kDosingUnitFields})
        for (const auto& list : {f->first, f->second})
            for (const char* n : list) out.push_back(QString::fromLatin1(n));
    for (const auto& editors : kAlkalinityEditors)
        for (const char* n : editors) out.push_back(QString::fromLatin1(n));
    for (const char* n : kAlkalinityUnitLabels) out.push_back(QString::fromLatin1(n));
    // These names are written as literals in ApplyUnitCaptions and ApplyAlkalinityUnit instead of
    // coming from a table, so a rename there has to be repeated here by hand.
    for (const char* n : {"LChart4Zone", "LChartMg", "LAlkalinity", "LAlkalinityTapwater", "LBallingAlk", "LMaxAlkRaiseUnity",
                          "LAlkInputInfo", "LConsumptionDeltaAlk", "LCAM_CritOverdoseAlk", "LCAM_ConsPerDay_Alk"})
        out.push_back(QString::fromLatin1(n));
    return out;
}
// Stands below the tables because objects of one source file are initialised in the order of their
// definition, and tableNames reads the tables at that moment.
const TNameTable kUnitTableNames(TNameKind::Control, "the unit tables", tableNames());

void showTwins(const TNamedControls& controls, const TwinFields& f, int unit) {
    // Without this return a unit such as 0 would match neither comparison below and hide both
    // sets.
    if (unit != 1 && unit != 2) return;
    for (const char* n : f.first) controls.setVisible(QString::fromLatin1(n), unit == 1);
    for (const char* n : f.second) controls.setVisible(QString::fromLatin1(n), unit == 2);
}
} // namespace

// The names are in the same order in both arrays, so one index names the two editors of one
// container. The extern declaration in the header gives these constants external linkage; without
// it they would be private to this file.
const char* const kMlContainerSizes[5] = {"SECanSizeCa", "SECanSizeAlk", "SECanSizeMg", "SECanSizeSalt", "SECanSizeSepTrace"};
const char* const kFlOzContainerSizes[5] = {"SECanSizeCaFract", "SECanSizeAlkFract", "SECanSizeMgFract", "SECanSizeSaltFract",
                                            "SECanSizeSepTraceFract"};

// For example, 2.345678 in an editor with one decimal is shown as 2.3, and LinkedValue still
// returns 2.345678. Once the user enters 2.4, LinkedValue returns 2.4.
void SetLinked(TFloatSpinEdit* editor, double value) {
    // Kept before the value is set: the change handler that setting runs reads it already.
    editor->linked() = {true, value, shownFor(editor, value)};
    editor->setValue(value);
    // Taken again from the editor, since LinkedValue compares for exact equality: if the editor
    // settled on another number than shownFor predicted, the link would otherwise be lost at once.
    editor->linked().shown = editor->value();
}

void MirrorLinked(TFloatSpinEdit* editor, double value) {
    const double held = LinkedValue(editor);
    // The tolerance is relative for values above 1 and absolute below: for 500 it is 0.0000005,
    // for 0.2 it is 0.000000001. It absorbs the rounding of a conversion there and back, so two
    // twins that mirror each other do not keep resetting one another.
    if (std::abs(held - value) <= 1e-9 * std::max(1.0, std::abs(value))) return;
    SetLinked(editor, value);
}

void SetLinkedOf(QWidget* root, const char* name, double value) {
    if (auto* e = FindNamed<TFloatSpinEdit>(root, QString::fromLatin1(name))) SetLinked(e, value);
}

// h.heldShown and h.shown can differ when the user has changed the value since it was held. The
// link is then stored but not in effect, and LinkedValue returns the shown value.
void ShowHeld(TFloatSpinEdit* editor, const THeldValue& h) {
    editor->linked() = {h.held, h.value, h.heldShown};
    if (editor->value() != h.shown) editor->setValue(h.shown);
}

THeldValue HeldOf(const TFloatSpinEdit* editor) {
    const TFloatSpinEdit::Linked& l = editor->linked();
    return {l.held, l.value, l.shown, editor->value()};
}

// The comparison is exact on purpose, as both sides come from the editor's own value. LinkedValue
// does not clear the link, so an editor brought back to the linked shown value gives the full
// value again.
double LinkedValue(const TFloatSpinEdit* editor) {
    const TFloatSpinEdit::Linked& l = editor->linked();
    return l.held && l.shown == editor->value() ? l.value : editor->value();
}

void ApplyUnitCaptions(QWidget* root, const TUnitChoice& units) {
    const TNamedControls controls(root);
    for (const CaptionRow& c : kCaptions) {
        // The two units are independent: with unit system 1 and dosing unit 2, the row 138 labels
        // of the first entry get the text for 1 and those of the second the text for 2.
        const QString text = c.dosingUnit ? DosingUnitText(c.row, units.DosingVolume) : UnitText(c.row, units.System);
        for (const char* n : c.labels) controls.setCaption(QString::fromLatin1(n), text);
    }
    // The targets tab's readings referred to 25 °C or 77 °F.
    for (const char* n : {"LMyDensAtTemp", "LMyRelDensAtTemp", "LMyCondAtTemp"})
        controls.setCaption(QString::fromLatin1(n), UiText(units.System == 2 ? 538 : 537));
    // The two chart captions hold a name and its unit in one text, so they are joined here and
    // cannot go through kCaptions.
    controls.setCaption(QStringLiteral("LChart4Zone"), UiText(96) + QLatin1Char(' ') + UnitText(142, units.System));
    controls.setCaption(QStringLiteral("LChartMg"), UiText(95) + QLatin1Char(' ') + UnitText(142, units.System));
}

void ApplyUnitFields(QWidget* root, int unitSystem, int dosingVolumeUnit) {
    const TNamedControls controls(root);
    showTwins(controls, kUnitSystemFields, unitSystem);
    showTwins(controls, kDosingUnitFields, dosingVolumeUnit);
}

// Works on the controls alone: it runs none of the unit change steps and leaves the units in use
// as they are, so it can be repeated with the same result.
void ApplyUnits(QWidget* root, const TUnitChoice& units) {
    ApplyAlkalinityUnit(root, units.Alkalinity);
    ApplyUnitCaptions(root, units);
    ApplyUnitFields(root, units.System, units.DosingVolume);
}

void ApplyAlkalinityUnit(QWidget* root, int alkalinityUnit) {
    const AlkalinityUnitTexts t = AlkalinityTexts(alkalinityUnit);
    // Leaves before any control is touched. Going on with a unit outside 1 to 3 would hide all
    // three editors of each quantity, as no column would match below.
    if (t.unit.isEmpty()) return;
    const TNamedControls controls(root);
    controls.setCaption(QStringLiteral("LAlkalinity"), UiText(514));
    controls.setCaption(QStringLiteral("LAlkalinityTapwater"), UiText(144));
    controls.setCaption(QStringLiteral("LBallingAlk"), UiText(144));
    for (const char* n : kAlkalinityUnitLabels) controls.setCaption(QString::fromLatin1(n), t.unit);
    controls.setCaption(QStringLiteral("LMaxAlkRaiseUnity"), t.perDay);
    controls.setCaption(QStringLiteral("LAlkInputInfo"), UiText(t.infoRow));
    controls.setCaption(QStringLiteral("LConsumptionDeltaAlk"), t.consumptionDelta);
    controls.setCaption(QStringLiteral("LCAM_CritOverdoseAlk"), t.critOverdose);
    controls.setCaption(QStringLiteral("LCAM_ConsPerDay_Alk"), t.consPerDay);
    // The column is the unit minus 1: for unit 2 (meq/l) column 1 matches, so MyStdALk is shown
    // while MyStdKh and MyStdAlkPPM are hidden.
    for (const auto& editors : kAlkalinityEditors)
        for (int u = 0; u < 3; ++u) controls.setVisible(QString::fromLatin1(editors[u]), u == alkalinityUnit - 1);
}
