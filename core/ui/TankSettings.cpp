// The tank settings and targets of the main window: the top-off water and the tap water's
// composition (tank sheet), the targets and ranges (targets sheet), the unit settings and what
// follows them on every page, the volumes spread over the calculator pages, and the copies of
// these controls into the tank record and the settings model.
//
// Pages built later are reached by the object names of their controls and by the handlers they
// register in Handlers; a control or handler that does not exist yet is skipped.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/TankList.h"
#include "core/UnitSettings.h"
#include "core/Units.h"
#include "core/ui/ConverterPage.h"
#include "core/ui/TForm1.h"
#include "core/ui/TanksTab.h"
#include "core/ui/TargetsTab.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "storage/SettingsModel.h"

namespace {
constexpr int kRowMadeOf = 1484;
constexpr int kRowFreshWaterVolume = 1482;
constexpr int kRowSaltWaterVolume = 1462;
constexpr int kRowDesiredSaltWater = 1483;
constexpr int kRowAddNewTank = 905;
constexpr int kRowResetTargets = 73;
constexpr int kRowAmmonium = 99;

// Under the default rounding mode halves go to the even neighbour: 412.5 gives 412 and 413.5 gives
// 414. The value must fit an int, as the cast does not check it.
int wholeNumber(double v) { return static_cast<int>(std::nearbyint(v)); }

// Sets a linked editor to a value unless it already stands for that value, so that a mirror
// that only echoes the editor's own value leaves it as it is.
void mirror(TFloatSpinEdit* e, double value) {
    const double held = LinkedValue(e);
    // The tolerance is relative above 1 and absolute below: for 1300 it is 0.0000013, for 0.06 it
    // is 0.000000001. Only the noise of a conversion there and back is ignored, so a real edit
    // still gets through.
    if (std::abs(held - value) <= 1e-9 * std::max(1.0, std::abs(value))) return;
    SetLinked(e, value);
}

// Paints the meq/l or ppm twin of a stored dKH value. The twin's own field holds the value as its
// editor showed it; while that agrees with the dKH value at the editor's decimals, the editor
// takes the precise conversion, so that its mirror back into dKH gives the stored dKH value.
void paintTwin(TFloatSpinEdit* e, double storedTwin, double fromDkh) {
    const int d = e->decimals();
    // At two decimals, a stored 2.85 and a conversion of 2.848 both round to 2.85, so the editor
    // takes 2.848. A stored 2.90 differs from the conversion and is kept as it is.
    SetLinked(e, RoundFloat(storedTwin, d) == RoundFloat(fromDkh, d) ? fromDkh : storedTwin);
}

QString volumeHeader(double litres) {
    return UnitSystem == 2 ? FormatRealFixed(Liter2Gal(litres), 1) + QStringLiteral(" gal")
                           : FormatRealFixed(litres, 1) + QStringLiteral(" L");
}

// The name is looked up again at each call and no pointer is kept, so a control created later is
// found from then on.
void setEditorOf(QWidget* root, const char* name, double value) {
    if (auto* e = FindNamed<TFloatSpinEdit>(root, QString::fromLatin1(name))) SetLinked(e, value);
}

// The hidden holder of the reference temperature's caption, "@25.0°C", in the unit system in use.
void paintRelDensityHelp(TanksTab& s) {
    if (UnitSystem != 1 && UnitSystem != 2) return;
    // Reads the editor of the unit system in use, the one that leads its twin, so the caption is
    // right even before the twin has been mirrored.
    const TFloatSpinEdit* temp = UnitSystem == 1 ? s.SERelDensTemp : s.SERelDensTempF;
    s.LRelDensityHlp->setText(QStringLiteral("@") + FormatRealFixed(LinkedValue(temp), 1) + UnitText(152));
}
} // namespace

void TForm1::runHandler(const char* name) const { Handlers.run(QString::fromLatin1(name)); }

// Creates the targets sheet, connects both sheets, registers the handlers that others call by
// name, and paints the first state. TankSheet, the settings tabs and Converter are dereferenced
// here and so must exist before the call.
void TForm1::buildTankSettings() {
    TanksTab& s = *TankSheet;
    TargetSheet = new TargetsTab(SettingsTabs[SettingsTab::Targets]);
    TargetsTab& t = *TargetSheet;

    BtnAddTankNimbo = new QPushButton(SettingsTabs[SettingsTab::Nimbo]);
    BtnAddTankNimbo->setObjectName(QStringLiteral("BtnAddTankNimbo"));
    BtnAddTankNimbo->setGeometry(80, 490, 260, 32);
    BtnAddTankNimbo->setCursor(Qt::PointingHandCursor);
    BtnAddTankNimbo->setText(UiText(kRowAddNewTank));
    // Stays hidden until PaintBtnAddTankNimbo finds its conditions met.
    BtnAddTankNimbo->hide();
    connect(BtnAddTankNimbo, &QPushButton::clicked, this, &TForm1::BtnAddTankNimboClick);

    // The tank sheet.
    connect(s.RGFreshwater, &TRadioGroup::Click, this, &TForm1::RGFreshwaterClick);
    connect(s.SE_TapwaterKH, &TFloatSpinEdit::Change, this, &TForm1::SE_TapwaterKHChange);
    connect(s.SE_TapwatermEq, &TFloatSpinEdit::Change, this, &TForm1::SE_TapwatermEqChange);
    connect(s.SE_TapwaterAlkPPM, &TFloatSpinEdit::Change, this, &TForm1::SE_TapwaterAlkPPMChange);
    connect(s.SE_TapwaterCa, &TFloatSpinEdit::Change, this, &TForm1::SE_TapwaterCaChange);
    connect(s.SE_TapwaterMg, &TFloatSpinEdit::Change, this, &TForm1::SE_TapwaterMgChange);
    // A switch toggles both buttons of the pair, so only the one turned on acts and
    // unitSystemClick runs once. The signal also comes from setChecked in code, which means that
    // loading a tank or the settings can start the whole unit switch.
    connect(s.RB_SI_Units, &QRadioButton::toggled, this, [this](bool on) { if (on) RB_SI_UnitsClick(); });
    connect(s.RB_US_Units, &QRadioButton::toggled, this, [this](bool on) { if (on) RB_US_UnitsClick(); });
    connect(s.CBUnitySystemBalLiq, &TComboBox::Change, this, &TForm1::CBUnitySystemBalLiqChange);
    connect(s.CInputAlkalinity, &TComboBox::Change, this, &TForm1::CInputAlkalinityChange);
    // The reference temperature: the editor of the unit system in use mirrors its twin; the
    // salinity pages add their own reaction by name.
    connect(s.SERelDensTemp, &TFloatSpinEdit::Change, this, [this] {
        // Only the editor of the unit system in use converts. When the mirror changes the other
        // editor, that editor's handler fails its own unit check, so the value does not go round
        // in circles.
        if (UnitSystem == 1) mirror(TankSheet->SERelDensTempF, Celsius2Fahrenheit(LinkedValue(TankSheet->SERelDensTemp)));
        paintRelDensityHelp(*TankSheet);
        runHandler("SERelDensTempChange");
        MarkCurrentTankChanged();
    });
    connect(s.SERelDensTempF, &TFloatSpinEdit::Change, this, [this] {
        if (UnitSystem == 2) mirror(TankSheet->SERelDensTemp, Fahrenheit2Celsius(LinkedValue(TankSheet->SERelDensTempF)));
        paintRelDensityHelp(*TankSheet);
        runHandler("SERelDensTempFChange");
        MarkCurrentTankChanged();
    });

    // The targets sheet.
    const std::pair<TFloatSpinEdit*, void (TForm1::*)()> handlers[] = {
        {t.MyStdKh, &TForm1::MyStdKhChange},     {t.MyStdALk, &TForm1::MyStdALkChange},   {t.MyStdAlkPPM, &TForm1::MyStdAlkPPMChange},
        {t.MinKh, &TForm1::MinKhChange},         {t.MaxKh, &TForm1::MaxKhChange},         {t.MinAlk, &TForm1::MinAlkChange},
        {t.MaxAlk, &TForm1::MaxAlkChange},       {t.MinAlkPPM, &TForm1::MinAlkPPMChange}, {t.MaxAlkPPM, &TForm1::MaxAlkPPMChange},
        {t.MyStdCa, &TForm1::MyStdCaChange},     {t.MyStdMg, &TForm1::MyStdMgChange},     {t.MyStdTemp, &TForm1::MyStdTempChange},
        {t.MyStdTempF, &TForm1::MyStdTempFChange}, {t.MyN2, &TForm1::MyN2Change},         {t.MyN3, &TForm1::MyN3Change},
        {t.MyAmmo, &TForm1::MyAmmoChange},       {t.MyIod, &TForm1::MyIodChange},         {t.MyStro, &TForm1::MyStroChange},
        {t.MySi, &TForm1::MySiChange},           {t.MyK, &TForm1::MyKChange},
    };
    // Each editor goes straight to its member function. An alkalinity value needs all three of its
    // editors in this table, because any of them can be the leading one.
    for (const auto& [editor, handler] : handlers) connect(editor, &TFloatSpinEdit::Change, this, handler);
    // The salinity targets and the Ca and Mg ranges belong to the salinity and journal pages,
    // which register their handlers under the editor's name.
    for (TFloatSpinEdit* e : {t.MyStdSal, t.MinSal, t.MaxSal, t.MyStdDens, t.MinDens, t.MaxDens, t.MyStdDensRel, t.MinDensRel,
                              t.MaxDensRel, t.MyStdCond, t.MinCond, t.MaxCond, t.MinCa, t.MaxCa, t.MinMg, t.MaxMg})
        connect(e, &TFloatSpinEdit::Change, this, [this, e] { Handlers.run(e->objectName() + QStringLiteral("Change")); });
    connect(t.BtnResetMystd, &QPushButton::clicked, this, &TForm1::BtnResetMystdClick);

    // The captions the binding table does not carry.
    t.BtnResetMystd->setText(UiText(kRowResetTargets));
    for (const char* n : {"LMinSalHeader", "LMinCAMHeader"}) SetCaptionOf(this, QString::fromLatin1(n), QStringLiteral("Min"));
    for (const char* n : {"LMaxSalHeader", "LMaxCAMHeader"}) SetCaptionOf(this, QString::fromLatin1(n), QStringLiteral("Max"));
    SetCaptionOf(this, QStringLiteral("LTargetCAM"), UiText(54));
    SetCaptionOf(this, QStringLiteral("LAmmonium"), UiText(kRowAmmonium));

    // The converter reads the reference temperature and the standard values where they live.
    Converter->Inputs.RelDensTemp = [this] { return LinkedValue(TankSheet->SERelDensTemp); };
    // The converter gets functions, not copies, so it reads the value of the moment and needs no
    // notice of a change. The Celsius editor serves it in US units as well, because the Fahrenheit
    // editor mirrors into it.
    Converter->Inputs.StdSalinity = [this] { return LinkedValue(TargetSheet->MyStdSal); };
    Converter->Inputs.StdDensity = [this] { return LinkedValue(TargetSheet->MyStdDens); };
    Converter->Inputs.StdConductivity = [this] { return LinkedValue(TargetSheet->MyStdCond); };
    Converter->Inputs.StdTemperature = [this] { return LinkedValue(TargetSheet->MyStdTemp); };

    // What the language application, the settings loader and the other pages rerun.
    const std::pair<const char*, void (TForm1::*)()> named[] = {
        {"UpdateDisplayFreshwater", &TForm1::UpdateDisplayFreshwater}, {"CInputAlkalinityChange", &TForm1::CInputAlkalinityChange},
        {"UpdateUnits", &TForm1::UpdateUnits},                         {"RGFreshwaterClick", &TForm1::RGFreshwaterClick},
        {"TankVolChange", &TForm1::TankVolChange},                     {"MyStdKhChange", &TForm1::MyStdKhChange},
        {"MyStdCaChange", &TForm1::MyStdCaChange},                     {"MyStdMgChange", &TForm1::MyStdMgChange},
        {"ResetWPTargets", &TForm1::ResetWPTargets},                   {"PaintBtnAddTankNimbo", &TForm1::PaintBtnAddTankNimbo},
        {"CBUnitySystemBalLiqChange", &TForm1::CBUnitySystemBalLiqChange},
    };
    // The member pointer is captured by value, as the table it comes from ends with this function
    // while the registered handler lives on.
    for (const auto& [name, handler] : named) Handlers.setHandler(QString::fromLatin1(name), [this, handler] { (this->*handler)(); });

    // The start values come first because the calls below paint from them: the water line, the
    // target line and the unit-dependent fields all read the editors.
    ResetWPTargets();
    RGFreshwaterClick();
    CInputAlkalinityChange();
    TankVolChange();
}

// --- Top-off water -------------------------------------------------------------------------

void TForm1::SE_TapwaterKHChange() {
    // Only the editor of the alkalinity unit in use (1 dKH, 2 meq/l, 3 ppm) is a source. A twin
    // changed by mirror() returns at the same check in its own handler, so no rounded value is
    // converted back over the one the user typed.
    if (AlkalinityUnit != 1) return;
    TanksTab& s = *TankSheet;
    const double dkh = LinkedValue(s.SE_TapwaterKH);
    mirror(s.SE_TapwatermEq, dKH2Alkalinity(dkh));
    mirror(s.SE_TapwaterAlkPPM, dKH2AlkPPM(dkh));
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged();
}

void TForm1::SE_TapwatermEqChange() {
    if (AlkalinityUnit != 2) return;
    TanksTab& s = *TankSheet;
    // dKH is the hub of the three units. It has to be set first, because the next line derives the
    // ppm value from the dKH editor and not from the meq/l one.
    mirror(s.SE_TapwaterKH, Alkalinity2dKH(LinkedValue(s.SE_TapwatermEq)));
    mirror(s.SE_TapwaterAlkPPM, dKH2AlkPPM(LinkedValue(s.SE_TapwaterKH)));
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged();
}

void TForm1::SE_TapwaterAlkPPMChange() {
    if (AlkalinityUnit != 3) return;
    TanksTab& s = *TankSheet;
    // The same path as for meq/l: ppm into dKH, then meq/l from the dKH value just set.
    mirror(s.SE_TapwaterKH, AlkPPM2dKH(LinkedValue(s.SE_TapwaterAlkPPM)));
    mirror(s.SE_TapwatermEq, dKH2Alkalinity(LinkedValue(s.SE_TapwaterKH)));
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged();
}

// Calcium and magnesium have no twin in another unit, so their handlers need no unit check and no
// mirror.
void TForm1::SE_TapwaterCaChange() {
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged();
}

void TForm1::SE_TapwaterMgChange() {
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged();
}

void TForm1::RGFreshwaterClick() {
    // Index 0 is purified water. Any other index counts as tap water here and shows the tap water
    // group, so exactly one of the two groups is visible after each call.
    const bool purified = TankSheet->RGFreshwater->ItemIndex() == 0;
    for (const char* n : {"ImgTreatedWater", "Img_FreshwaterSalting01", "Img_FreshwaterSaltingTank01", "PanROWater"})
        SetVisibleOf(this, QString::fromLatin1(n), purified);
    for (const char* n : {"Img_Freshwater", "PanTapwaterData", "Img_FreshwaterSalting02", "Img_FreshwaterSaltingTank02", "ImgTapWaterWarn"})
        SetVisibleOf(this, QString::fromLatin1(n), !purified);
    UpdateDisplayFreshwater();
    MarkCurrentTankChanged();
}

void TForm1::UpdateDisplayFreshwater() {
    const TanksTab& s = *TankSheet;
    const int item = s.RGFreshwater->ItemIndex();
    // An index outside the buttons gives an empty name, so the caption then holds just the leading
    // text.
    const QString water = item >= 0 && item < s.RGFreshwater->count() ? s.RGFreshwater->button(item)->text() : QString();
    SetCaptionOf(this, QStringLiteral("LTapwaterInfoTxt"), UiText(kRowMadeOf) + QLatin1Char(' ') + water);
    SetVisibleOf(this, QStringLiteral("LTapwaterInfo"), item == 1);
    // The text is set even while the label is hidden, so it is already right when the label
    // appears. The alkalinity goes in as dKH whatever unit is chosen, which is why every tap water
    // handler keeps the dKH editor up to date.
    SetCaptionOf(this, QStringLiteral("LTapwaterInfo"),
                 CAMvalues2Str(s.SE_TapwaterCa->Value(), LinkedValue(s.SE_TapwaterKH), s.SE_TapwaterMg->Value()));
}

// --- Targets -------------------------------------------------------------------------------

namespace {
// Returns a pointer into the state's own list, not a copy, so the handlers below edit the live
// record. It is null when the chooser's index is negative or not below MaxTanks, and each caller
// skips the store in that case.
TTAnkRec* selectedTank(TForm1& f) {
    const int i = f.TankSheet->CBoxMyTanks->ItemIndex();
    return i >= 0 && i < MaxTanks ? &f.State.TankList[static_cast<size_t>(i)] : nullptr;
}
} // namespace

// Paints calcium, alkalinity and magnesium as one line, so the handler of each of these targets
// has to call it. Like the tap water line it takes the alkalinity as dKH.
void TForm1::paintCamTargets() {
    const TargetsTab& t = *TargetSheet;
    SetCaptionOf(this, QStringLiteral("LSalChangeCAMTarget"),
                 CAMvalues2Str(t.MyStdCa->Value(), LinkedValue(t.MyStdKh), t.MyStdMg->Value()));
}

void TForm1::MyStdKhChange() {
    TargetsTab& t = *TargetSheet;
    const double dkh = LinkedValue(t.MyStdKh);
    if (AlkalinityUnit == 1) {
        mirror(t.MyStdALk, dKH2Alkalinity(dkh));
        mirror(t.MyStdAlkPPM, dKH2AlkPPM(dkh));
    }
    // From here on the unit is not checked: a dKH target that changes while meq/l or ppm leads has
    // to reach the other pages and the tank record too.
    setEditorOf(this, "SETArgetAlkdKH", dkh);
    runHandler("CAMAlkChange");
    paintCamTargets();
    runHandler("FourZoneModell");
    // Read from the editor again and stored as the linked value, not as the rounded one it shows.
    if (TTAnkRec* k = selectedTank(*this)) k->dKHTarget = LinkedValue(t.MyStdKh);
    MarkCurrentTankChanged();
}

void TForm1::MyStdALkChange() {
    TargetsTab& t = *TargetSheet;
    if (AlkalinityUnit == 2) {
        // As with the tap water, dKH is set first and the ppm value is then derived from it.
        mirror(t.MyStdKh, Alkalinity2dKH(LinkedValue(t.MyStdALk)));
        mirror(t.MyStdAlkPPM, dKH2AlkPPM(LinkedValue(t.MyStdKh)));
    }
    const bool wasUpdating = State.GuiUpdating;
    // The flag covers both editor updates, so code that checks it can tell them from input by the
    // user. CAMAlkChange runs after it is restored and finds both editors already set.
    State.GuiUpdating = true;
    setEditorOf(this, "SETArgetAlkdKH", LinkedValue(t.MyStdKh));
    setEditorOf(this, "SETArgetAlkMeq", LinkedValue(t.MyStdALk));
    // The former value is put back instead of false, so a call made inside a larger update does
    // not end that update early.
    State.GuiUpdating = wasUpdating;
    runHandler("CAMAlkChange");
    paintCamTargets();
    // Stores the value as shown, with the editor's decimals. paintTwin relies on this when it
    // compares the record with the precise conversion of the dKH value.
    if (TTAnkRec* k = selectedTank(*this)) k->AlkTarget = t.MyStdALk->Value();
    MarkCurrentTankChanged();
}

void TForm1::MyStdAlkPPMChange() {
    TargetsTab& t = *TargetSheet;
    if (AlkalinityUnit == 3) {
        mirror(t.MyStdKh, AlkPPM2dKH(LinkedValue(t.MyStdAlkPPM)));
        mirror(t.MyStdALk, dKH2Alkalinity(LinkedValue(t.MyStdKh)));
    }
    const bool wasUpdating = State.GuiUpdating;
    // The same guarded update as in the meq/l handler, here for the dKH and ppm editors.
    State.GuiUpdating = true;
    setEditorOf(this, "SETArgetAlkdKH", LinkedValue(t.MyStdKh));
    setEditorOf(this, "SETArgetAlkPPM", LinkedValue(t.MyStdAlkPPM));
    State.GuiUpdating = wasUpdating;
    runHandler("CAMAlkChange");
    paintCamTargets();
    if (TTAnkRec* k = selectedTank(*this)) k->AlkPPMTarget = t.MyStdAlkPPM->Value();
    MarkCurrentTankChanged();
}

// The limits mirror like the target; they are stored without marking the tank.
void TForm1::MinKhChange() {
    TargetsTab& t = *TargetSheet;
    const double dkh = LinkedValue(t.MinKh);
    if (AlkalinityUnit == 1) {
        mirror(t.MinAlk, dKH2Alkalinity(dkh));
        mirror(t.MinAlkPPM, dKH2AlkPPM(dkh));
    }
    // Stored in every unit, so a limit mirrored in from meq/l or ppm reaches the record as well.
    if (TTAnkRec* k = selectedTank(*this)) k->dKHMin = dkh;
    // The limit line is repainted only once the main window is ready; changes before that just
    // update the record.
    if (State.MainGuiReady) runHandler("PaintAlkLowerLimitLine");
}

// The upper counterpart of MinKhChange, with its own record field and its own chart line.
void TForm1::MaxKhChange() {
    TargetsTab& t = *TargetSheet;
    const double dkh = LinkedValue(t.MaxKh);
    if (AlkalinityUnit == 1) {
        mirror(t.MaxAlk, dKH2Alkalinity(dkh));
        mirror(t.MaxAlkPPM, dKH2AlkPPM(dkh));
    }
    if (TTAnkRec* k = selectedTank(*this)) k->dKHMax = dkh;
    if (State.MainGuiReady) runHandler("PaintAlkUpperLimitLine");
}

// The meq/l and ppm limit handlers do not repaint the chart line. That is left to the dKH limit's
// handler, which they reach through the mirror.
void TForm1::MinAlkChange() {
    TargetsTab& t = *TargetSheet;
    if (AlkalinityUnit == 2) {
        mirror(t.MinKh, Alkalinity2dKH(LinkedValue(t.MinAlk)));
        mirror(t.MinAlkPPM, dKH2AlkPPM(LinkedValue(t.MinKh)));
    }
    // The shown value is stored here too, in keeping with the meq/l target.
    if (TTAnkRec* k = selectedTank(*this)) k->AlkMin = t.MinAlk->Value();
}

void TForm1::MaxAlkChange() {
    TargetsTab& t = *TargetSheet;
    if (AlkalinityUnit == 2) {
        mirror(t.MaxKh, Alkalinity2dKH(LinkedValue(t.MaxAlk)));
        mirror(t.MaxAlkPPM, dKH2AlkPPM(LinkedValue(t.MaxKh)));
    }
    if (TTAnkRec* k = selectedTank(*this)) k->AlkMax = t.MaxAlk->Value();
}

// The source unit decides the direction only; the ppm field of the record is written whatever unit
// leads.
void TForm1::MinAlkPPMChange() {
    TargetsTab& t = *TargetSheet;
    if (AlkalinityUnit == 3) {
        mirror(t.MinKh, AlkPPM2dKH(LinkedValue(t.MinAlkPPM)));
        mirror(t.MinAlk, dKH2Alkalinity(LinkedValue(t.MinKh)));
    }
    if (TTAnkRec* k = selectedTank(*this)) k->AlkPPMMin = t.MinAlkPPM->Value();
}

void TForm1::MaxAlkPPMChange() {
    TargetsTab& t = *TargetSheet;
    if (AlkalinityUnit == 3) {
        mirror(t.MaxKh, AlkPPM2dKH(LinkedValue(t.MaxAlkPPM)));
        mirror(t.MaxAlk, dKH2Alkalinity(LinkedValue(t.MaxKh)));
    }
    if (TTAnkRec* k = selectedTank(*this)) k->AlkPPMMax = t.MaxAlkPPM->Value();
}

void TForm1::MyStdCaChange() {
    const TargetsTab& t = *TargetSheet;
    // The copy in the calculator is set before CAMCaChange runs, so that handler finds the new
    // target.
    setEditorOf(this, "SETargetCa", t.MyStdCa->Value());
    runHandler("CAMCaChange");
    // The record keeps calcium as a whole number: 440.4 is stored as 440.
    if (TTAnkRec* k = selectedTank(*this)) k->CaTarget = wholeNumber(t.MyStdCa->Value());
    paintCamTargets();
    runHandler("FourZoneModell");
    MarkCurrentTankChanged();
}

// Magnesium goes to the calculator as a caption without decimals, where calcium goes into an
// editor.
void TForm1::MyStdMgChange() {
    const TargetsTab& t = *TargetSheet;
    SetCaptionOf(this, QStringLiteral("LTargetMg"), FormatRealFixed(t.MyStdMg->Value(), 0));
    paintCamTargets();
    runHandler("FourZoneModell");
    if (TTAnkRec* k = selectedTank(*this)) k->MgTarget = wholeNumber(t.MyStdMg->Value());
    MarkCurrentTankChanged();
}

// Converts only, so 25 °C puts 77 into the Fahrenheit editor. Unlike the other targets, the
// temperature is not written to the tank record here, and the tank is not marked.
void TForm1::MyStdTempChange() {
    if (UnitSystem == 1) mirror(TargetSheet->MyStdTempF, Celsius2Fahrenheit(LinkedValue(TargetSheet->MyStdTemp)));
}

void TForm1::MyStdTempFChange() {
    if (UnitSystem == 2) mirror(TargetSheet->MyStdTemp, Fahrenheit2Celsius(LinkedValue(TargetSheet->MyStdTempF)));
}

void TForm1::ResetWPTargets() {
    TargetsTab& t = *TargetSheet;
    // Divisor from dKH to meq/l for the start values: 8 dKH gives about 2.848, 6 about 2.136 and
    // 10 about 3.560. The ppm figures in the table are the same three dKH values times 17.85, so 8
    // gives 142.8.
    constexpr double meq = 2.809;
    const std::pair<TFloatSpinEdit*, double> starts[] = {
        {t.MyStdSal, 34.8},      {t.MinSal, 32},          {t.MaxSal, 36},
        {t.MyStdDens, 1.0232},   {t.MinDens, 1.0215},     {t.MaxDens, 1.024},
        {t.MyStdCond, 52.8},     {t.MinCond, 49},         {t.MaxCond, 56},
        {t.MyStdDensRel, 1.0262}, {t.MinDensRel, 1.0245}, {t.MaxDensRel, 1.027},
        {t.MyStdMg, 1300},       {t.MinMg, 1250},         {t.MaxMg, 1350},
        {t.MyStdCa, 440},        {t.MinCa, 360},          {t.MaxCa, 450},
        {t.MyStdTemp, 25},       {t.MyStdTempF, Celsius2Fahrenheit(25)},
        {t.MyN2, 0},             {t.MyN3, 5},             {t.MyIod, 0.06},
        {t.MyStdKh, 8},          {t.MinKh, 6},            {t.MaxKh, 10},
        {t.MyStdALk, 8 / meq},   {t.MinAlk, 6 / meq},     {t.MaxAlk, 10 / meq},
        {t.MyStdAlkPPM, 142.8},  {t.MinAlkPPM, 107.1},    {t.MaxAlkPPM, 178.5},
        {t.MyAmmo, 0},           {t.MySi, 0},             {t.MyStro, 8},           {t.MyK, 390},
    };
    // Every twin has its own entry, so the set is complete whichever unit leads. The meq/l and ppm
    // entries follow the dKH ones, so while dKH leads they stand even if the dKH handler has
    // mirrored its own conversion before.
    for (const auto& [editor, value] : starts) SetLinked(editor, value);
}

// --- Tank volumes on the calculator pages -----------------------------------------------------

void TForm1::TankVolChange() {
    const TComboBox* box = TankSheet->CBoxMyTanks;
    // Without any tank the pages get placeholders: a fixed 500, dashes, and zero in the two
    // editors. Only the two handlers that work on those editors run, and the rest of the method,
    // which needs a record, is left out.
    if (box->count() == 0) {
        SetCaptionOf(this, QStringLiteral("LSWLiter"), QStringLiteral("500"));
        for (const char* n : {"LSWLiterBal", "LSWGalBal", "LSWLiterBalLiq", "LSWGalBalLiq"})
            SetCaptionOf(this, QString::fromLatin1(n), QStringLiteral("---"));
        setEditorOf(this, "SENRaiseInLiter", 0);
        setEditorOf(this, "SENRaiseInGal", 0);
        runHandler("SERaiseNO3Change");
        runHandler("SERaisePo4Change");
        return;
    }
    const int i = box->ItemIndex();
    // Tanks exist but none is validly selected: the pages keep what they showed.
    if (i < 0 || i >= MaxTanks) return;
    const TTAnkRec& t = State.TankList[static_cast<size_t>(i)];
    // The fresh water header takes WWvol, while the headers in the next line take Vol.
    SetCaptionOf(this, QStringLiteral("LFW_Header"), volumeHeader(t.WWvol));
    for (const char* n : {"LSW_Header", "LCaXTankvol", "LKalkTankVol"}) SetCaptionOf(this, QString::fromLatin1(n), volumeHeader(t.Vol));

    QString saltType;
    // If no page supplies the salt type, the first condition fails and the salt counts as not
    // liquid. A text that is not a number converts to 0, with the same result.
    const bool liquidSalt = Handlers.text(QStringLiteral("CurrentSaltType"), saltType) && saltType.toInt() == 1;
    SetCaptionOf(this, QStringLiteral("LFW_HeaderInfo"), UiText(liquidSalt ? kRowDesiredSaltWater : kRowFreshWaterVolume));
    SetCaptionOf(this, QStringLiteral("LFW_HeaderInfoTotal"), liquidSalt ? QString() : UiText(kRowSaltWaterVolume));
    SetVisibleOf(this, QStringLiteral("LFWMixed_Header"), !liquidSalt);
    auto* frame = FindNamed<QWidget>(this, QStringLiteral("BorderSalChangeWCVol"));
    auto* bottom = FindNamed<QWidget>(this, liquidSalt ? QStringLiteral("LFW_Header") : QStringLiteral("LFWMixed_Header"));
    // Ends the frame at the last label in use, which differs because liquid salt hides the
    // mixed-water label. A label at y 100 with height 20 gives a height of 116; the width stays.
    // If either control is not found, the frame keeps its size.
    if (frame && bottom) frame->resize(frame->width(), bottom->y() + bottom->height() - 4);

    for (const char* n : {"LSWLiterBal", "LSWLiterBalLiq"}) SetCaptionOf(this, QString::fromLatin1(n), FormatRealFixed(t.Vol, 0));
    for (const char* n : {"LSWGalBal", "LSWGalBalLiq"}) SetCaptionOf(this, QString::fromLatin1(n), FormatRealFixed(Liter2Gal(t.Vol), 1));
    for (const auto& [litres, gallons] : {std::pair{"SEBalConsumptionVolInLiter", "SEBalConsumptionVolInGal"},
                                          std::pair{"SENoPoX_TanksizeInLiter", "SENoPoX_TanksizeInGal"},
                                          std::pair{"SENRaiseInLiter", "SENRaiseInGal"}}) {
        // Both editors of a pair are filled from the stored litres, so the rounding of one never
        // reaches the other.
        setEditorOf(this, litres, t.Vol);
        setEditorOf(this, gallons, Liter2Gal(t.Vol));
    }
    // The calculations run after all captions and editors are set, so none of them works with the
    // volume of the previous tank.
    for (const char* n : {"SERaiseNO3Change", "SERaisePo4Change", "ComboNoPoX_NLevelChange", "UpdateDisplaySalting", "BallingLiqClearCalc"})
        runHandler(n);
}

// Needs both conditions: a tank count of 0 alone does not show the button while nobody is logged
// in.
void TForm1::PaintBtnAddTankNimbo() { BtnAddTankNimbo->setVisible(Sync->NimboLoggedIn() && NimboTankCount == 0); }

// --- Unit settings ---------------------------------------------------------------------------

void TForm1::RB_SI_UnitsClick() { unitSystemClick(1); }

void TForm1::RB_US_UnitsClick() { unitSystemClick(2); }

void TForm1::unitSystemClick(int system) {
    // Set before everything else, since the next line and the later repaint depend on it. 1 is
    // metric, 2 is US.
    UnitSystem = system;
    // The dosing unit is derived again because the unit system is one of its inputs, even if the
    // choice in the list has not changed.
    DosingVolumeUnit = DosingVolumeUnitFromChoice(TankSheet->CBUnitySystemBalLiq->ItemIndex(), UnitSystem, DosingVolumeUnit);
    for (const char* n : {"ComboR_CAMRecipeTypeChange", "SENoPoX_Amount_StocksolutionChange", "ComboNoPoX_NLevelChange"}) runHandler(n);
    UpdateUnits();
    runHandler("FourZoneModell");
    // The other button of the pair was unchecked by checking this one.
    runHandler("BallingLiqClearCalc");
    MarkCurrentTankChanged();
}

void TForm1::CBUnitySystemBalLiqChange() {
    // The tank is not marked as changed here, because takeTankSettings does not copy this choice
    // into the record.
    DosingVolumeUnit = DosingVolumeUnitFromChoice(TankSheet->CBUnitySystemBalLiq->ItemIndex(), UnitSystem, DosingVolumeUnit);
    UpdateUnits();
}

// Repaints everything that depends on a unit. It decides no unit itself: callers set UnitSystem,
// DosingVolumeUnit and AlkalinityUnit first, and then call it once for all pages.
void TForm1::UpdateUnits() {
    ApplyUnitCaptions(this);
    TanksTab& s = *TankSheet;
    paintRelDensityHelp(s);
    ApplyUnitSystemFields(this);
    ApplyDosingUnitFields(this);
    // Builds the handler names from the editor names plus "Change". The parameter is a reference
    // to an array of exactly five names, so a list of another length does not compile.
    const auto runContainerHandlers = [this](const char* const (&names)[5]) {
        for (const char* n : names) Handlers.run(QString::fromLatin1(n) + QStringLiteral("Change"));
    };
    if (DosingVolumeUnit == 1) runContainerHandlers(kMlContainerSizes);
    else if (DosingVolumeUnit == 2) runContainerHandlers(kFlOzContainerSizes);
    runHandler("Clear4ZoneDisplay");
    runHandler("BallingLiqClearCalc");
    // The millilitre handlers run after the two clearing handlers in either dosing unit, so the
    // container fields are worked out again on the cleared pages.
    runContainerHandlers(kMlContainerSizes);
    runHandler("UpdateWPGridUnits");
    runHandler("RGInputFormatSalinityClick");
    Converter->UpdateUnits();
    // The tank's volumes and the composition lines are shown in the units their captions name.
    if (s.CBoxMyTanks->count() > 0) PaintTankVolumes(s.CBoxMyTanks->ItemIndex());
    // The composition lines come last, when the unit settings and all editors have been brought up
    // to date.
    UpdateDisplayFreshwater();
    paintCamTargets();
}

void TForm1::CInputAlkalinityChange() {
    // The focus is taken away before the unit changes, so an editor being typed in gets its
    // focus-out event while the old alkalinity unit still applies.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    const int item = TankSheet->CInputAlkalinity->ItemIndex();
    if (item < 0) return;
    if (item <= 2) {
        // The list counts from 0 and the unit from 1: items 0, 1 and 2 become dKH (1), meq/l (2)
        // and ppm (3). An item above 2 leaves the unit alone, but the repaint below still runs.
        AlkalinityUnit = item + 1;
        ApplyAlkalinityUnit(this);
    }
    auto* byCa = FindNamed<QRadioButton>(this, QStringLiteral("RBCaX_Measure_Ca"));
    // Repeats the click of whichever measuring mode is active. Alkalinity is the fallback, also
    // when the calcium button does not exist yet.
    runHandler(byCa && byCa->isChecked() ? "RBCaX_Measure_CaClick" : "RBCaX_Measure_AlkClick");
    // Has to follow the new AlkalinityUnit, because the captions and composition lines are painted
    // from it; the charts and diagrams come after it.
    UpdateUnits();
    for (const char* n : {"PaintWPChart", "ColFilterWPChart", "PaintDocuGUI", "RePaint4ZoneDiagram", "FourZoneModell",
                          "PaintBallingAlkalinityControls"})
        runHandler(n);
    MarkCurrentTankChanged();
}

// --- The copies into the tank record and the settings model -----------------------------------

void TForm1::paintTankSettings(TTAnkRec& t) {
    TanksTab& s = *TankSheet;
    TargetsTab& g = *TargetSheet;
    // The record counts unit systems from 0 and the program from 1; takeTankSettings subtracts the
    // 1 again. Any other stored value keeps the system in use. UnitSystem is assigned directly
    // because setChecked reports nothing when the button is already checked.
    if (t.UsedUnitSystem == 0) {
        UnitSystem = 1;
        s.RB_SI_Units->setChecked(true);
    } else if (t.UsedUnitSystem == 1) {
        UnitSystem = 2;
        s.RB_US_Units->setChecked(true);
    }
    // The dosing-unit choice is a program setting (the settings file keeps it), not the tank's.
    UpdateUnits();
    // A stored index outside the list is pulled to its nearest end: 7 becomes 2 and -1 becomes 0.
    const int alk = std::clamp(t.UsedMethodAlkMeasurement, 0, 2);
    s.CInputAlkalinity->setItemIndex(alk);
    // The editors and captions follow the list: a tank kept in another unit brings its unit.
    if (alk != AlkalinityUnit - 1) CInputAlkalinityChange();
    // A reference temperature below 2 °C counts as not set. The default of 25 °C is written into
    // the record itself, not just shown.
    if (t.relDichteTemp < 2.0) t.relDichteTemp = 25.0;
    // Fahrenheit goes first: in US units its handler may mirror into the Celsius editor, and the
    // next line then puts the exact stored value there.
    SetLinked(s.SERelDensTempF, Celsius2Fahrenheit(t.relDichteTemp));
    SetLinked(s.SERelDensTemp, t.relDichteTemp);
    s.RGFreshwater->setItemIndex(t.PurifiedWater ? 0 : 1);
    SetLinked(s.SE_TapwaterCa, t.TapWaterCa);
    SetLinked(s.SE_TapwaterMg, t.TapWaterMg);
    SetLinked(s.SE_TapwaterKH, t.TapWaterKH);
    // The record holds the tap water alkalinity in dKH only. Both twins are derived from that one
    // value rather than from each other, so no rounding adds up.
    SetLinked(s.SE_TapwatermEq, dKH2Alkalinity(t.TapWaterKH));
    SetLinked(s.SE_TapwaterAlkPPM, dKH2AlkPPM(t.TapWaterKH));
    // Only the four salinity targets are painted here; TankDataLocal2GUI handles the ranges and
    // the calcium, magnesium and alkalinity targets.
    SetLinked(g.MyStdSal, t.salTarget);
    SetLinked(g.MyStdDens, t.densityTarget);
    SetLinked(g.MyStdCond, t.conductivityTarget);
    SetLinked(g.MyStdDensRel, t.relDensityTarget);
}

// The way back of paintTankSettings. It leaves the form alone and writes only to the record passed
// in, so which tank is updated is up to the caller.
void TForm1::takeTankSettings(TTAnkRec& t) const {
    const TanksTab& s = *TankSheet;
    const TargetsTab& g = *TargetSheet;
    t.UsedUnitSystem = UnitSystem - 1;
    // The record is in Celsius, and the value comes from the editor that leads: 77 °F is stored as
    // 25.
    t.relDichteTemp = UnitSystem == 2 ? Fahrenheit2Celsius(LinkedValue(s.SERelDensTempF)) : LinkedValue(s.SERelDensTemp);
    t.UsedMethodAlkMeasurement = s.CInputAlkalinity->ItemIndex();
    t.PurifiedWater = s.RGFreshwater->ItemIndex() == 0;
    t.TapWaterCa = wholeNumber(s.SE_TapwaterCa->Value());
    t.TapWaterMg = wholeNumber(s.SE_TapwaterMg->Value());
    t.TapWaterKH = LinkedValue(s.SE_TapwaterKH);
    t.salTarget = LinkedValue(g.MyStdSal);
    t.densityTarget = LinkedValue(g.MyStdDens);
    t.conductivityTarget = LinkedValue(g.MyStdCond);
    t.relDensityTarget = LinkedValue(g.MyStdDensRel);
}

void TForm1::TankDataLocal2GUI(int TI) {
    if (TI < 0 || TI >= MaxTanks) return;
    const TTAnkRec& k = State.TankList[static_cast<size_t>(TI)];
    TargetsTab& g = *TargetSheet;
    // The table copies the numbers out of the record before the first editor is set, so a handler
    // that writes to the same record during the loop cannot change what later editors in it
    // receive.
    const std::pair<TFloatSpinEdit*, double> values[] = {
        {g.MinSal, k.SalMin},   {g.MaxSal, k.SalMax},   {g.MinDens, k.DensMin},       {g.MaxDens, k.DensMax},
        {g.MinCond, k.CondMin}, {g.MaxCond, k.CondMax}, {g.MinDensRel, k.DensRelMin}, {g.MaxDensRel, k.DensRelMax},
        {g.MyStdCa, k.CaTarget}, {g.MinCa, k.CaMin},    {g.MaxCa, k.CaMax},           {g.MyStdMg, k.MgTarget},
        {g.MinMg, k.MgMin},     {g.MaxMg, k.MgMax},     {g.MyStdKh, k.dKHTarget},     {g.MinKh, k.dKHMin},
        {g.MaxKh, k.dKHMax},
    };
    for (const auto& [editor, value] : values) SetLinked(editor, value);
    // The meq/l and ppm twins, which hold the dKH values with their editors' decimals.
    const double dkh[] = {k.dKHTarget, k.dKHMin, k.dKHMax};
    const double meq[] = {k.AlkTarget, k.AlkMin, k.AlkMax};
    const double ppm[] = {k.AlkPPMTarget, k.AlkPPMMin, k.AlkPPMMax};
    TFloatSpinEdit* const meqEditors[] = {g.MyStdALk, g.MinAlk, g.MaxAlk};
    TFloatSpinEdit* const ppmEditors[] = {g.MyStdAlkPPM, g.MinAlkPPM, g.MaxAlkPPM};
    // The twins are painted after the dKH editors, so they replace whatever a dKH handler has
    // mirrored into them on the way.
    for (int i = 0; i < 3; ++i) paintTwin(meqEditors[i], meq[i], dKH2Alkalinity(dkh[i]));
    for (int i = 0; i < 3; ++i) paintTwin(ppmEditors[i], ppm[i], dKH2AlkPPM(dkh[i]));
}

// The counterpart of TankDataLocal2GUI: collects the ranges and targets from the editors into one
// record, whether or not that tank is the selected one. An index outside the list is ignored.
void TForm1::GUI2TankDataLocal(int TI) {
    if (TI < 0 || TI >= MaxTanks) return;
    TTAnkRec& k = State.TankList[static_cast<size_t>(TI)];
    const TargetsTab& g = *TargetSheet;
    k.SalMin = LinkedValue(g.MinSal);
    k.SalMax = LinkedValue(g.MaxSal);
    k.DensMin = LinkedValue(g.MinDens);
    k.DensMax = LinkedValue(g.MaxDens);
    k.CondMin = LinkedValue(g.MinCond);
    k.CondMax = LinkedValue(g.MaxCond);
    k.DensRelMin = LinkedValue(g.MinDensRel);
    k.DensRelMax = LinkedValue(g.MaxDensRel);
    // Calcium and magnesium are whole numbers in the record, so they are rounded; the salinity
    // values above keep their full linked precision.
    k.CaTarget = wholeNumber(g.MyStdCa->Value());
    k.CaMin = wholeNumber(g.MinCa->Value());
    k.CaMax = wholeNumber(g.MaxCa->Value());
    k.MgTarget = wholeNumber(g.MyStdMg->Value());
    k.MgMin = wholeNumber(g.MinMg->Value());
    k.MgMax = wholeNumber(g.MaxMg->Value());
    k.dKHTarget = LinkedValue(g.MyStdKh);
    k.dKHMin = LinkedValue(g.MinKh);
    k.dKHMax = LinkedValue(g.MaxKh);
    // The meq/l values are taken as shown, unlike the dKH values above. This is the form that
    // paintTwin expects when it compares them at the editor's decimals.
    k.AlkTarget = g.MyStdALk->Value();
    k.AlkMin = g.MinAlk->Value();
    k.AlkMax = g.MaxAlk->Value();
}

void TForm1::TankSettingsToModel(TSettingsModel& m) const {
    const TanksTab& s = *TankSheet;
    const TargetsTab& g = *TargetSheet;
    // Pairs the address of each model field with its editor, so one loop copies them all. A new
    // setting needs an entry here and one in TankSettingsFromModel, or it is lost on the way out
    // or back.
    const std::pair<double*, const TFloatSpinEdit*> values[] = {
        {&m.MyStdSal, g.MyStdSal},   {&m.MyStdDens, g.MyStdDens}, {&m.MyStdCond, g.MyStdCond},   {&m.MyStdMg, g.MyStdMg},
        {&m.MyStdCa, g.MyStdCa},     {&m.MyStdTemp, g.MyStdTemp}, {&m.MyStdTempF, g.MyStdTempF}, {&m.MinSal, g.MinSal},
        {&m.MaxSal, g.MaxSal},       {&m.MinDens, g.MinDens},     {&m.MaxDens, g.MaxDens},       {&m.MinCond, g.MinCond},
        {&m.MaxCond, g.MaxCond},     {&m.MinMg, g.MinMg},         {&m.MaxMg, g.MaxMg},           {&m.MinCa, g.MinCa},
        {&m.MaxCa, g.MaxCa},         {&m.MyN2, g.MyN2},           {&m.MyN3, g.MyN3},             {&m.MyStdKh, g.MyStdKh},
        {&m.MyStdALk, g.MyStdALk},   {&m.MyStdAlkPPM, g.MyStdAlkPPM}, {&m.MinKh, g.MinKh},       {&m.MinAlk, g.MinAlk},
        {&m.MinAlkPPM, g.MinAlkPPM}, {&m.MaxKh, g.MaxKh},         {&m.MaxAlk, g.MaxAlk},         {&m.MaxAlkPPM, g.MaxAlkPPM},
        {&m.MyAmmo, g.MyAmmo},       {&m.MySi, g.MySi},           {&m.MyStro, g.MyStro},         {&m.MyK, g.MyK},
        {&m.MyIod, g.MyIod},         {&m.MyStdDensRel, g.MyStdDensRel}, {&m.MinDensRel, g.MinDensRel},
        {&m.MaxDensRel, g.MaxDensRel}, {&m.SERelDensTemp, s.SERelDensTemp}, {&m.SERelDensTempF, s.SERelDensTempF},
        {&m.SE_TapwaterKH, s.SE_TapwaterKH},
    };
    for (const auto& [field, editor] : values) *field = LinkedValue(editor);
    m.RB_SI_Units = s.RB_SI_Units->isChecked();
    m.RB_US_Units = s.RB_US_Units->isChecked();
    // List positions are stored unchecked, even when nothing is selected. The range checks are
    // made on loading.
    m.CInputAlkalinity = s.CInputAlkalinity->ItemIndex();
    m.CBUnitySystemBalLiq = s.CBUnitySystemBalLiq->ItemIndex();
    m.RGFreshwater = s.RGFreshwater->ItemIndex();
    m.SE_TapwaterCa = wholeNumber(s.SE_TapwaterCa->Value());
    m.SE_TapwaterMg = wholeNumber(s.SE_TapwaterMg->Value());
}

// Puts saved settings back into the controls. AlkalinityUnit itself is not set here; it follows
// the restored list when CInputAlkalinityChange runs.
void TForm1::TankSettingsFromModel(const TSettingsModel& m) {
    TanksTab& s = *TankSheet;
    TargetsTab& g = *TargetSheet;
    // The lists first: selecting in code runs no handler.
    if (m.CInputAlkalinity >= 0 && m.CInputAlkalinity <= 2) s.CInputAlkalinity->setItemIndex(m.CInputAlkalinity);
    // A position outside the list, as from an empty selection, leaves the present choice standing.
    if (m.CBUnitySystemBalLiq >= 0 && m.CBUnitySystemBalLiq <= 2) s.CBUnitySystemBalLiq->setItemIndex(m.CBUnitySystemBalLiq);
    // Uses the unit system in force before the buttons below are restored. If they change it,
    // unitSystemClick derives the dosing unit once more, already from the restored list.
    DosingVolumeUnit = DosingVolumeUnitFromChoice(s.CBUnitySystemBalLiq->ItemIndex(), UnitSystem, DosingVolumeUnit);
    // US units win if both flags are set, and with neither set the present system stays. Checking
    // a button that was off runs the full unit switch.
    if (m.RB_US_Units) s.RB_US_Units->setChecked(true);
    else if (m.RB_SI_Units) s.RB_SI_Units->setChecked(true);
    const std::pair<TFloatSpinEdit*, double> values[] = {
        {g.MyStdSal, m.MyStdSal},   {g.MyStdDens, m.MyStdDens}, {g.MyStdCond, m.MyStdCond},   {g.MyStdMg, m.MyStdMg},
        {g.MyStdCa, m.MyStdCa},     {g.MyStdTemp, m.MyStdTemp}, {g.MyStdTempF, m.MyStdTempF}, {g.MinSal, m.MinSal},
        {g.MaxSal, m.MaxSal},       {g.MinDens, m.MinDens},     {g.MaxDens, m.MaxDens},       {g.MinCond, m.MinCond},
        {g.MaxCond, m.MaxCond},     {g.MinMg, m.MinMg},         {g.MaxMg, m.MaxMg},           {g.MinCa, m.MinCa},
        {g.MaxCa, m.MaxCa},         {g.MyN2, m.MyN2},           {g.MyN3, m.MyN3},             {g.MyStdKh, m.MyStdKh},
        {g.MyStdALk, m.MyStdALk},   {g.MyStdAlkPPM, m.MyStdAlkPPM}, {g.MinKh, m.MinKh},       {g.MinAlk, m.MinAlk},
        {g.MinAlkPPM, m.MinAlkPPM}, {g.MaxKh, m.MaxKh},         {g.MaxAlk, m.MaxAlk},         {g.MaxAlkPPM, m.MaxAlkPPM},
        {g.MyAmmo, m.MyAmmo},       {g.MySi, m.MySi},           {g.MyStro, m.MyStro},         {g.MyK, m.MyK},
        {g.MyIod, m.MyIod},         {g.MyStdDensRel, m.MyStdDensRel}, {g.MinDensRel, m.MinDensRel},
        {g.MaxDensRel, m.MaxDensRel}, {s.SERelDensTemp, m.SERelDensTemp}, {s.SERelDensTempF, m.SERelDensTempF},
    };
    // Runs after the unit switch, so the saved numbers have the last word over anything the switch
    // has set in these editors.
    for (const auto& [editor, value] : values) SetLinked(editor, value);
    if (m.RGFreshwater == 0 || m.RGFreshwater == 1) s.RGFreshwater->setItemIndex(m.RGFreshwater);
    SetLinked(s.SE_TapwaterCa, m.SE_TapwaterCa);
    SetLinked(s.SE_TapwaterMg, m.SE_TapwaterMg);
    SetLinked(s.SE_TapwaterKH, m.SE_TapwaterKH);
    // The model keeps only the dKH value of the tap water, so both twins are calculated from it
    // here, as they are for a tank record.
    SetLinked(s.SE_TapwatermEq, dKH2Alkalinity(m.SE_TapwaterKH));
    SetLinked(s.SE_TapwaterAlkPPM, dKH2AlkPPM(m.SE_TapwaterKH));
}
