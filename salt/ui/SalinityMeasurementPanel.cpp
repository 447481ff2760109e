#include "salt/ui/SalinityMeasurementPanel.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "core/AppState.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "salt/Salinity.h"
#include "salt/ui/SaltControls.h"
#include "salt/ui/SaltingModel.h"
#include "salt/ui/TFChooseMTool.h"

namespace {
using namespace SaltControls;
// The paint stage: the tool's picture with the salt's (before the tank is made current).
constexpr int kPaintTool = 30;
} // namespace

TSalinityMeasurementPanel::TSalinityMeasurementPanel(TPageContext& ctx, TSaltingModel& model, QWidget* tab, const TImageLists& images)
    : QObject(tab), ctx_(ctx), model_(model), images_(images) {
    setObjectName(QStringLiteral("SalinityMeasurementPanel"));
    build(tab);
    // The user's choice goes to the model; the model's choice shows here.
    connect(RGInputFormatSalinity, &TRadioGroup::Click, this, [this] {
        if (!showing_) model_.setInputFormat(RGInputFormatSalinity->ItemIndex());
    });
    connect(&model_, &TSaltingModel::inputFormatChanged, this, [this] {
        showing_ = true;
        RGInputFormatSalinity->setItemIndex(model_.inputFormat());
        showing_ = false;
    });
    connect(&model_, &TSaltingModel::inputFormatShown, this, &TSalinityMeasurementPanel::showFormat);
    connect(BtnSaltMeasurementWizard, &QPushButton::clicked, this, &TSalinityMeasurementPanel::AdvGlowButton27Click);
    // The tool display shows the tool the water model holds.
    connect(ctx_.State.Water.get(), &TWaterValues::saltToolChanged, this, [this] {
        PaintTextMeasurementTool();
        PaintSelectionMeasurementTools();
    });
    ctx_.Host.addPage(*this, *this);
    ctx_.Steps.PaintStage.add(kPaintTool, [this] { PaintSelectionMeasurementTools(); });
    paintTexts();
    showing_ = true;
    RGInputFormatSalinity->setItemIndex(model_.inputFormat());
    showing_ = false;
    showFormat();
}

void TSalinityMeasurementPanel::build(QWidget* tab) {
    // The measuring method: the input format and the tool, beside the top-off water.
    PanSalinityMeasurement = named(new QFrame(tab), "PanSalinityMeasurement");
    PanSalinityMeasurement->setGeometry(464, 244, 266, 130);
    // A style sheet, not a painted border: the radio group inside takes its margins from the
    // style it was made under, and its items would move without the sheet.
    PanSalinityMeasurement->setStyleSheet(QStringLiteral("#PanSalinityMeasurement { border: 1px solid #c8d4e0; border-radius: 4px; }"));
    QWidget* p = PanSalinityMeasurement;
    constexpr const char* kTiny = "font-size: 10px; color: #4a6a8a;";
    LMeasFormat = Label(p, "LMeasFormat", 6, 3, 96, 14, kTiny);
    LChoosenMeasurmentUnit = Label(p, "LChoosenMeasurmentUnit", 102, 3, 160, 14, "font-size: 10px; font-weight: bold;");
    RGInputFormatSalinity = named(new TRadioGroup(p), "RGInputFormatSalinity");
    RGInputFormatSalinity->setGeometry(2, 16, 262, 78);
    RGInputFormatSalinity->setItems({QString(), QString(), QString(), QString()});
    if (QLayout* l = RGInputFormatSalinity->layout()) {
        l->setSpacing(0);
        l->setContentsMargins(6, 0, 6, 0);
    }
    RGInputFormatSalinity->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0px; }"));
    LMeasTool = Label(p, "LMeasTool", 6, 94, 110, 14, kTiny);
    LChoosenMeasurementTool = Label(p, "LChoosenMeasurementTool", 116, 94, 146, 14, "font-size: 10px; font-weight: bold;");
    LChoosenMeasurementTool->setWordWrap(false);
    ImgSalToolSelect = Picture(p, "ImgSalToolSelect", 6, 108, 80, 20);
    BtnSaltMeasurementWizard = Button(p, "BtnSaltMeasurementWizard", 90, 106, 172, 22);
    SetTextStyle(BtnSaltMeasurementWizard, u"font-size: 10px;");
}

void TSalinityMeasurementPanel::paintTexts() {
    // The captions of the binding table are the language application's; these are ours.
    for (int f = FormatPsu; f <= FormatRelDensity; ++f) RGInputFormatSalinity->setItemCaption(f, InputFormatName(f));
    PaintTextMeasurementTool();
}

void TSalinityMeasurementPanel::showFormat() {
    const int f = model_.inputFormat();
    LChoosenMeasurmentUnit->setText(InputFormatSpec(f) ? RGInputFormatSalinity->items().value(f) : QStringLiteral("-"));
    if (!InputFormatSpec(f)) return;
    PaintTextMeasurementTool();
    PaintSelectionMeasurementTools();
}

void TSalinityMeasurementPanel::PaintTextMeasurementTool() {
    const int row = ToolTextRow(ctx_.State.Water->SaltToolID());
    LChoosenMeasurementTool->setText(row ? UiText(row) : QStringLiteral("-"));
}

void TSalinityMeasurementPanel::PaintSelectionMeasurementTools() {
    ImgSalToolSelect->clear();
    const int i = ToolPictureIndex(ctx_.State.Water->SaltToolID());
    if (i >= 0 && i < images_.ILSalinityTools.count()) ImgSalToolSelect->setPicture(images_.ILSalinityTools.entry(i));
}

TFChooseMTool& TSalinityMeasurementPanel::ChooseMTool() {
    if (!chooseMTool_) chooseMTool_ = new TFChooseMTool(ctx_.Host.window());
    return *chooseMTool_;
}

void TSalinityMeasurementPanel::AdvGlowButton27Click() {
    TFChooseMTool& f = ChooseMTool();
    f.SaltMeasurementType = model_.inputFormat();
    f.SaltToolID = model_.SaltToolID;
    f.UnitSystem = ctx_.State.Units.System;
    f.SetReferenceTemperature(ctx_.State.Water->RelDensTemp());
    if (!f.Execute()) return;
    model_.takeMeasurementChoice(f.SaltMeasurementType, f.SaltToolID, f.ReferenceTemperature());
}

void TSalinityMeasurementPanel::retranslate() {
    paintTexts();
}
