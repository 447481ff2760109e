/*
 * Runs the dialogs that settle which instrument the salinity is read with and in which format. The
 * choice lives in the public fields of TFChooseMTool: the opener fills them before Execute, and
 * the two small dialogs hold a reference to the chooser and write tool, format and
 * MeasurementMethodChosen straight into it. A click on a picture either sets the tool at once or
 * goes through chooseWithKind, which asks for the kind and puts the old values back when none was
 * picked. PaintFrame and PaintTexts then redraw everything from the fields, so they must run after
 * a change of tool or format.
 */
#include "salt/ui/TFChooseMTool.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettings.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "salt/Salinity.h"
#include "salt/ui/SaltArtwork.h"
#include "salt/ui/SaltControls.h"

namespace {
using namespace SaltControls;
// The size goes to the widget and to the drawing alike, so the picture is made for exactly the
// area it fills.
TImage* picture(QWidget* parent, const char* name, SaltArtwork::Instrument kind, int x, int y, int w, int h) {
    auto* i = named(new TImage(parent), name);
    i->setGeometry(x, y, w, h);
    i->setPicture(SaltArtwork::InstrumentPicture(kind, w, h));
    i->setCursor(Qt::PointingHandCursor);
    return i;
}

} // namespace

// --- The kind of spindle or hydrometer ----------------------------------------------------------

TFormSelDensityType::TFormSelDensityType(TFChooseMTool& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {
    setObjectName(QStringLiteral("TFormSelDensityType"));
    setModal(true);
    // The children sit at absolute pixel positions without a layout, so the dialog must keep this
    // size.
    setFixedSize(560, 330);
    // Both pictures share one spot; Execute shows the one that fits the tool and hides the other.
    ImgSpindle = picture(this, "ImgSpindle", SaltArtwork::Instrument::Spindle, 12, 40, 110, 110);
    ImgHydrometer = picture(this, "ImgHydrometer", SaltArtwork::Instrument::Hydrometer, 12, 40, 110, 110);
    LInfoTextChooseType = Label(this, "LInfoTextChooseType", 12, 8, 536, 28, kBold);
    LTxtDensity = Label(this, "LTxtDensity", 136, 40, 200, 180);
    LTxtSpecDensity = Label(this, "LTxtSpecDensity", 348, 40, 200, 180);
    LHintHdyrometers = Label(this, "LHintHdyrometers", 12, 226, 536, 36, "color: #c0392b;");
    BtnChooseDensity = Button(this, "BtnChooseDensity", 136, 280, 200, 32);
    BtnChooseSpecDensity = Button(this, "BtnChooseSpecDensity", 348, 280, 200, 32);
    connect(BtnChooseDensity, &QPushButton::clicked, this, &TFormSelDensityType::BtnChooseDensityClick);
    connect(BtnChooseSpecDensity, &QPushButton::clicked, this, &TFormSelDensityType::BtnChooseSpecDensityClick);
}

// Takes the tool from the chooser at the moment of the call, so chooseWithKind has to set
// SaltToolID first. Tool 1, for instance, is neither a spindle nor a hydrometer and returns
// Rejected without showing anything.
int TFormSelDensityType::Execute() {
    const int tool = chooser_.SaltToolID;
    const bool spindle = tool == 2 || tool == 3, hydrometer = tool == 4 || tool == 5;
    if (!spindle && !hydrometer) return QDialog::Rejected;
    ImgSpindle->setVisible(spindle);
    ImgHydrometer->setVisible(hydrometer);
    setWindowTitle(UiText(1139));
    LInfoTextChooseType->setText(UiText(1140));
    LTxtDensity->setText(UiText(1120));
    LTxtSpecDensity->setText(UiText(1121));
    LHintHdyrometers->setText(hydrometer ? UiText(1122) : QString());
    BtnChooseDensity->setText(UiText(23));
    BtnChooseSpecDensity->setText(UiText(1127));
    return ShowModal(*this);
}

// The even ids are the density kinds: a hydrometer (4 or 5) becomes 4, a spindle (2 or 3) becomes
// 2. The flag has to be set here as well as the dialog accepted, because chooseWithKind looks at
// the flag and not at the dialog's result.
void TFormSelDensityType::BtnChooseDensityClick() {
    const bool hydrometer = chooser_.SaltToolID == 4 || chooser_.SaltToolID == 5;
    chooser_.SaltToolID = hydrometer ? 4 : 2;
    chooser_.SaltMeasurementType = FormatDensity;
    chooser_.MeasurementMethodChosen = true;
    accept();
}

// The odd ids are the relative-density kinds: 4 becomes 5 and 2 becomes 3. These are the two tools
// for which PaintTexts shows the reference temperature.
void TFormSelDensityType::BtnChooseSpecDensityClick() {
    const bool hydrometer = chooser_.SaltToolID == 4 || chooser_.SaltToolID == 5;
    chooser_.SaltToolID = hydrometer ? 5 : 3;
    chooser_.SaltMeasurementType = FormatRelDensity;
    chooser_.MeasurementMethodChosen = true;
    accept();
}

// --- The kind of conductivity meter -------------------------------------------------------------

TFormSelectConductivityTool::TFormSelectConductivityTool(TFChooseMTool& chooser, QWidget* parent) : QDialog(parent), chooser_(chooser) {
    setObjectName(QStringLiteral("TFormSelectConductivityTool"));
    setModal(true);
    setFixedSize(560, 300);
    picture(this, "ImgConductivityTool", SaltArtwork::Instrument::ConductivityMeter, 12, 40, 110, 110);
    LInfoTextChooseType = Label(this, "LInfoTextChooseType", 12, 8, 536, 28, kBold);
    LTxtConductivity = Label(this, "LTxtConductivity", 136, 40, 200, 180);
    LTxtSalinity = Label(this, "LTxtSalinity", 348, 40, 200, 180);
    BtnConductivity = Button(this, "BtnConductivity", 136, 250, 200, 32);
    BtnSalinity = Button(this, "BtnSalinity", 348, 250, 200, 32);
    connect(BtnConductivity, &QPushButton::clicked, this, &TFormSelectConductivityTool::BtnConductivityClick);
    connect(BtnSalinity, &QPushButton::clicked, this, &TFormSelectConductivityTool::BtnSalinityClick);
}

int TFormSelectConductivityTool::Execute() {
    setWindowTitle(UiText(1111));
    LInfoTextChooseType->setText(UiText(1140));
    LTxtConductivity->setText(UiText(406));
    LTxtSalinity->setText(UiText(408));
    BtnConductivity->setText(UiText(24));
    BtnSalinity->setText(UiText(22));
    return ShowModal(*this);
}

// Both buttons keep tool 6 and differ in the format alone, so the tool id by itself does not tell
// what the meter shows.
void TFormSelectConductivityTool::BtnConductivityClick() {
    chooser_.SaltToolID = 6;
    chooser_.SaltMeasurementType = FormatConductivity;
    chooser_.MeasurementMethodChosen = true;
    accept();
}

// This is the format the refractometer also sets; only the tool id, 6 against 1, keeps the two
// apart.
void TFormSelectConductivityTool::BtnSalinityClick() {
    chooser_.SaltToolID = 6;
    chooser_.SaltMeasurementType = FormatPsu;
    chooser_.MeasurementMethodChosen = true;
    accept();
}

// --- The chooser --------------------------------------------------------------------------------

TFChooseMTool::TFChooseMTool(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFChooseMTool"));
    setModal(true);
    setFixedSize(720, 520);
    LInfo01 = Label(this, "LInfo01", 12, 8, 696, 48);
    LSalToolInfo = Label(this, "LSalToolInfo", 12, 58, 696, 18, "color: #4a6a8a;");
    using I = SaltArtwork::Instrument;
    ImgRefrac = picture(this, "ImgRefrac", I::Refractometer, 12, 82, 160, 120);
    ImgSpindle = picture(this, "ImgSpindle", I::Spindle, 188, 82, 160, 120);
    ImgHydrometer = picture(this, "ImgHydrometer", I::Hydrometer, 364, 82, 160, 120);
    ImgConductivity = picture(this, "ImgConductivity", I::ConductivityMeter, 540, 82, 160, 120);
    Border = named(new QFrame(this), "Border");
    Border->setStyleSheet(QStringLiteral("#Border { border: 3px solid #ff8c00; border-radius: 6px; background: transparent; }"));
    // PaintFrame raises the frame above the chosen picture. Without this attribute the frame would
    // take the mouse, and that picture could no longer be clicked.
    Border->setAttribute(Qt::WA_TransparentForMouseEvents);
    LMeasTool = Label(this, "LMeasTool", 12, 214, 150, 18, "color: #4a6a8a;");
    LChoosenMeasurementTool = Label(this, "LChoosenMeasurementTool", 164, 214, 300, 18, kBold);
    ImgWShieldNoSelectionYet = named(new TImage(this), "ImgWShieldNoSelectionYet");
    ImgWShieldNoSelectionYet->setGeometry(470, 210, 24, 24);
    ImgWShieldNoSelectionYet->setPicture(SaltArtwork::Warning(24));
    LMeasFormat = Label(this, "LMeasFormat", 12, 236, 150, 18, "color: #4a6a8a;");
    LChoosenMeasurmentUnit = Label(this, "LChoosenMeasurmentUnit", 164, 236, 300, 18, kBold);
    LToolInfo = Label(this, "LToolInfo", 12, 262, 696, 80);
    PanTempInfo = named(new QFrame(this), "PanTempInfo");
    PanTempInfo->setGeometry(12, 346, 696, 52);
    LTempInfo1 = Label(PanTempInfo, "LTempInfo1", 0, 0, 696, 52, "color: #33475b;");
    PanTempInfo2 = named(new QFrame(this), "PanTempInfo2");
    PanTempInfo2->setGeometry(12, 400, 696, 72);
    LTempInfo2 = Label(PanTempInfo2, "LTempInfo2", 0, 0, 430, 72, "color: #33475b;");
    LRelDensityTxt1 = Label(PanTempInfo2, "LRelDensityTxt1", 440, 0, 256, 34);
    LRelDensityTxt2 = Label(PanTempInfo2, "LRelDensityTxt2", 440, 40, 110, 20);
    SERelDensTemp = named(new TFloatSpinEdit(PanTempInfo2, 1, 0.1), "SERelDensTemp");
    SERelDensTempF = named(new TFloatSpinEdit(PanTempInfo2, 1, 0.1), "SERelDensTempF");
    // The Celsius and the Fahrenheit editor lie on the same spot; SetReferenceTemperature makes
    // one of them visible.
    for (TFloatSpinEdit* e : {SERelDensTemp, SERelDensTempF}) e->setGeometry(556, 36, 80, 26);
    LRelDensitySetUnity = Label(PanTempInfo2, "LRelDensitySetUnity", 642, 40, 50, 20);
    BtnAcceptValue = Button(this, "BtnAcceptValue", 440, 478, 268, 32);
    // The small dialogs only store the reference to this chooser while it is still being
    // constructed, and read its fields later, in Execute. As children they are deleted with it.
    FormSelDensityType = new TFormSelDensityType(*this, this);
    FormSelectConductivityTool = new TFormSelectConductivityTool(*this, this);

    connect(ImgRefrac, &TImage::clicked, this, &TFChooseMTool::ImgRefracClick);
    connect(ImgSpindle, &TImage::clicked, this, &TFChooseMTool::ImgSpindleClick);
    connect(ImgHydrometer, &TImage::clicked, this, &TFChooseMTool::ImgHydrometerClick);
    connect(ImgConductivity, &TImage::clicked, this, &TFChooseMTool::ImgConductivityClick);
    // Entering a picture repaints the texts of the chosen tool, since PaintTexts goes by
    // SaltToolID and not by the picture under the mouse.
    for (TImage* i : {ImgRefrac, ImgSpindle, ImgHydrometer, ImgConductivity}) connect(i, &TImage::mouseEntered, this, &TFChooseMTool::PaintTexts);
    connect(SERelDensTempF, &TFloatSpinEdit::Change, this, &TFChooseMTool::SERelDensTempFChange);
    connect(BtnAcceptValue, &QPushButton::clicked, this, &TFChooseMTool::BtnAcceptValueClick);
}

// UnitSystem has to be set before this call, because it decides which editor and which unit sign
// are shown. Both editors are filled: 25 °C gives 25 in the one and 77 in the other.
void TFChooseMTool::SetReferenceTemperature(double celsius) {
    SetLinked(SERelDensTemp, celsius);
    SetLinked(SERelDensTempF, Celsius2Fahrenheit(celsius));
    SERelDensTemp->setVisible(UnitSystem != 2);
    SERelDensTempF->setVisible(UnitSystem == 2);
    LRelDensitySetUnity->setText(UnitSystem == 2 ? QStringLiteral("[°F]") : QStringLiteral("[°C]"));
}

// Reads the editor the user can see and returns Celsius in either case: with unit system 2, an
// entry of 77 °F comes back as 25.
double TFChooseMTool::ReferenceTemperature() const {
    return UnitSystem == 2 ? Fahrenheit2Celsius(LinkedValue(SERelDensTempF)) : LinkedValue(SERelDensTemp);
}

// Carries a Fahrenheit entry over to the hidden Celsius editor. Without the check, a change of the
// hidden Fahrenheit editor in another unit system would write over the Celsius value the user
// works with.
void TFChooseMTool::SERelDensTempFChange() {
    if (UnitSystem == 2) MirrorLinked(SERelDensTemp, Fahrenheit2Celsius(LinkedValue(SERelDensTempF)));
}

// Clicks change the public fields at once and a cancel does not undo them, so the opener should
// take the fields over only when this returns true.
bool TFChooseMTool::Execute() {
    FormShow();
    return ShowModal(*this) == QDialog::Accepted;
}

void TFChooseMTool::FormShow() {
    setWindowTitle(UiText(1135));
    LTempInfo1->setText(UiText(1133));
    LMeasTool->setText(UiText(1136));
    LMeasFormat->setText(UiText(1137));
    LInfo01->setText(UiText(1142));
    BtnAcceptValue->setText(UiText(1141));
    LSalToolInfo->setText(UiText(1143));
    // Painted from the fields as the opener left them, so a tool set beforehand is already framed
    // when the dialog appears.
    PaintFrame();
    PaintTexts();
}

// Both kinds of spindle share one picture, as do both kinds of hydrometer, so six tool ids lead to
// four pictures.
void TFChooseMTool::PaintFrame() {
    TImage* chosen = nullptr;
    switch (SaltToolID) {
    case 1: chosen = ImgRefrac; break;
    case 2: case 3: chosen = ImgSpindle; break;
    case 4: case 5: chosen = ImgHydrometer; break;
    case 6: chosen = ImgConductivity; break;
    default: break;
    }
    if (chosen) {
        Border->setGeometry(chosen->geometry());
        Border->raise();
    } else {
        // Without a chosen tool, as with id 0, the frame is moved far outside the dialog instead
        // of being hidden; the next valid tool brings it back through setGeometry.
        Border->move(9999, 9999);
    }
}

// Works from the fields alone and can be called at any time. A text row of 0 means there is no
// text for the value: format and tool info are then left empty, while the tool name falls back to
// row 1128.
void TFChooseMTool::PaintTexts() {
    const int typeRow = MeasurementTypeTextRow(SaltMeasurementType);
    LChoosenMeasurmentUnit->setText(typeRow ? UiText(typeRow) : QString());
    const int toolRow = ToolTextRow(SaltToolID);
    LChoosenMeasurementTool->setText(UiText(toolRow ? toolRow : 1128));
    const int infoRow = ToolInfoRow(SaltToolID);
    LToolInfo->setText(infoRow ? UiText(infoRow) : QString());
    // The temperature note belongs to tools 2 to 6, which leaves out the refractometer (1) and the
    // state without a choice (0).
    PanTempInfo->setVisible(SaltToolID >= 2 && SaltToolID <= 6);
    ImgWShieldNoSelectionYet->setVisible(SaltToolID <= 0);
    // Only the relative-density kinds, 3 and 5, need a reference temperature.
    PanTempInfo2->setVisible(SaltToolID == 3 || SaltToolID == 5);
    LTempInfo2->setText(UiText(1134));
    LRelDensityTxt1->setText(UiText(1722));
    LRelDensityTxt2->setText(UiText(1723));
}

// The refractometer comes with a single format, so no small dialog has to ask for the kind.
void TFChooseMTool::ImgRefracClick() {
    SaltMeasurementType = FormatPsu;
    SaltToolID = 1;
    PaintFrame();
    PaintTexts();
}

// The given id is provisional: it tells the small dialog which instrument is meant, and the
// dialog's button then sets the final one. With tool 5 chosen, a click on the spindle sets 2; the
// user may turn that into 3, or cancel and get 5 back.
void TFChooseMTool::chooseWithKind(int tool, bool densityKinds) {
    SaltToolIDBak = SaltToolID;
    const int typeBak = SaltMeasurementType;
    // Cleared before the dialog opens; a flag left from an earlier choice would make a cancel look
    // like a pick.
    MeasurementMethodChosen = false;
    SaltToolID = tool;
    if (densityKinds) FormSelDensityType->Execute();
    else FormSelectConductivityTool->Execute();
    if (MeasurementMethodChosen) {
        PaintFrame();
        PaintTexts();
    } else {
        // Cancelled: the previous tool stays.
        SaltToolID = SaltToolIDBak;
        // The format goes back together with the tool, as the two must match. No repaint is
        // needed, because frame and texts still show the previous choice.
        SaltMeasurementType = typeBak;
    }
}
