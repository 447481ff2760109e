#include "salt/ui/SalinityMeasurementPanel.h"

#include <QBoxLayout>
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
    // Top to bottom: the format chosen, its choices, the tool chosen, its picture and the button
    // that chooses it; each caption beside its value as wide as its text in the language shown,
    // the button taking the rest of its row.
    auto* column = new QVBoxLayout(p);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(0);
    const auto line = [column](QWidget* caption, QWidget* value, int height, int stretch) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        for (QWidget* w : {caption, value}) w->setFixedHeight(height);
        row->addWidget(caption);
        row->addWidget(value, stretch);
        if (!stretch) row->addStretch(1);
        column->addLayout(row);
    };
    LMeasFormat = Label(p, "LMeasFormat", 0, 0, 0, 14, kTiny);
    LChoosenMeasurmentUnit = Label(p, "LChoosenMeasurmentUnit", 0, 0, 0, 14, "font-size: 10px; font-weight: bold;");
    RGInputFormatSalinity = named(new TRadioGroup(p), "RGInputFormatSalinity");
    RGInputFormatSalinity->setItems({QString(), QString(), QString(), QString()});
    if (QLayout* l = RGInputFormatSalinity->layout()) {
        l->setSpacing(0);
        l->setContentsMargins(6, 0, 6, 0);
    }
    RGInputFormatSalinity->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0px; }"));
    RGInputFormatSalinity->setFixedHeight(78);
    LMeasTool = Label(p, "LMeasTool", 0, 0, 0, 14, kTiny);
    LChoosenMeasurementTool = Label(p, "LChoosenMeasurementTool", 0, 0, 0, 14, "font-size: 10px; font-weight: bold;");
    for (QLabel* l : {LMeasFormat, LChoosenMeasurmentUnit, LMeasTool, LChoosenMeasurementTool}) l->setWordWrap(false);
    ImgSalToolSelect = Picture(p, "ImgSalToolSelect", 0, 0, 80, 20);
    ImgSalToolSelect->setFixedWidth(80);
    BtnSaltMeasurementWizard = Button(p, "BtnSaltMeasurementWizard", 0, 0, 0, 22);
    line(LMeasFormat, LChoosenMeasurmentUnit, 14, 0);
    column->addWidget(RGInputFormatSalinity);
    line(LMeasTool, LChoosenMeasurementTool, 14, 0);
    column->addSpacing(1);
    line(ImgSalToolSelect, BtnSaltMeasurementWizard, 22, 1);
    column->addStretch(1);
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
