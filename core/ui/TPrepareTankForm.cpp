/*
 * Shows a modal calculator in which the litre editor is the only source of the calculation. The
 * gallon editor converts its value and writes it into the litre editor, whose handler recomputes
 * and repaints the two result labels and the warning. The constructor just builds and connects the
 * controls. Captions, visible units and start values are set by FormShow, which Execute runs
 * before the modal loop, so the inputs have to be in place before Execute is called.
 */
#include "core/ui/TPrepareTankForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/PageKit.h"
#include "core/PrepareTank.h"
#include "core/Units.h"
#include "core/ui/Dialogs.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "tables/SaltTable.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr int kRowNoSaltFactor = 2004;
} // namespace

TPrepareTankForm::TPrepareTankForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("PrepareTankForm"));
    setModal(true);
    setWindowTitle(kAppCaption);
    setFixedWidth(560);
    // The selector names the class, so the white background stays on the form itself and does not
    // cascade to the child controls.
    setStyleSheet(QStringLiteral("TPrepareTankForm { background: white; }"));

    LHeader01 = named(new QLabel(this), "LHeader01");
    SetTextStyle(LHeader01, u"font-size: 18px; font-weight: bold; color: #1c4e80;");
    LHeader02 = named(new QLabel(this), "LHeader02");
    SetTextStyle(LHeader02, u"font-weight: bold;");
    LInfo01 = named(new QLabel(this), "LInfo01");
    SetTextStyle(LInfo01, u"font-weight: bold; color: #1c4e80;");
    LInfo02 = named(new QLabel(this), "LInfo02");
    for (QLabel* l : {LHeader01, LHeader02, LInfo02}) l->setWordWrap(true);

    LWaterVol = named(new QLabel(this), "LWaterVol");
    SESWVolLiter = named(new TFloatSpinEdit(this, 1, 10), "SESWVolLiter");
    SESWVolGal = named(new TFloatSpinEdit(this, 1, 10), "SESWVolGal");
    for (TFloatSpinEdit* f : {SESWVolLiter, SESWVolGal}) f->setFixedWidth(110);
    LSWTUnity = named(new QLabel(this), "LSWTUnity");
    LSaltmixture = named(new QLabel(this), "LSaltmixture");
    LResultSaltmixtureNeeded = named(new QLabel(this), "LResultSaltmixtureNeeded");
    LResultsin = named(new QLabel(this), "LResultsin");
    LResultVolumeSaltwater = named(new QLabel(this), "LResultVolumeSaltwater");
    for (QLabel* l : {LResultSaltmixtureNeeded, LResultVolumeSaltwater})
        SetTextStyle(l, u"font-weight: bold; color: #1c4e80;");
    LNoSaltFactor = named(new QLabel(this), "LNoSaltFactor");
    LNoSaltFactor->setWordWrap(true);
    SetTextStyle(LNoSaltFactor, u"color: #b00020;");
    LNoSaltFactor->hide();

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(LWaterVol, 0, 0);
    grid->addWidget(SESWVolLiter, 0, 1);
    // Shares the cell of the litre editor. FormShow makes just one of the two visible, so the row
    // looks the same in either unit system.
    grid->addWidget(SESWVolGal, 0, 1);
    grid->addWidget(LSWTUnity, 0, 2);
    grid->addWidget(LSaltmixture, 1, 0);
    grid->addWidget(LResultSaltmixtureNeeded, 1, 1, 1, 2);
    grid->addWidget(LResultsin, 2, 0);
    grid->addWidget(LResultVolumeSaltwater, 2, 1, 1, 2);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->addWidget(LHeader01);
    layout->addWidget(LHeader02);
    layout->addSpacing(8);
    layout->addWidget(LInfo01);
    layout->addWidget(LInfo02);
    layout->addSpacing(12);
    layout->addLayout(grid);
    layout->addWidget(LNoSaltFactor);

    // Gallons flow into litres and never back: the litre handler does not write the gallon editor,
    // so the two connections cannot form a loop.
    connect(SESWVolGal, &TFloatSpinEdit::Change, this, &TPrepareTankForm::SESWVolGalChange);
    connect(SESWVolLiter, &TFloatSpinEdit::Change, this, &TPrepareTankForm::SESWVolLiterChange);
}

// Leaves PrepareUnitSystem as it is, so a caller that wants US units sets that field as well
// before Execute.
void TPrepareTankForm::SetInputs(const TSaltRec& salt, double targetSalinityPsu, double tankVolumeLitres) {
    PrepareSalFact = salt.SalFact; // the unsuffixed column, whatever the data basis
    PrepareTargetSalinity = targetSalinityPsu;
    PrepareTankVolume = tankVolumeLitres;
}

int TPrepareTankForm::Execute() {
    FormShow();
    return ShowModal(*this);
}

void TPrepareTankForm::FormShow() {
    const bool us = PrepareUnitSystem == 2;
    LHeader01->setText(UiText(1778));
    LHeader02->setText(UiText(1779));
    LInfo01->setText(UiText(1780));
    LInfo02->setText(UiText(1781));
    LWaterVol->setText(UiText(1782));
    LSWTUnity->setText(us ? QStringLiteral("[gal]") : QStringLiteral("[L]"));
    LSaltmixture->setText(UiText(340));
    LResultsin->setText(UiText(394));
    LNoSaltFactor->setText(UiText(kRowNoSaltFactor));
    SESWVolLiter->setVisible(!us);
    SESWVolGal->setVisible(us);
    // Gallons are set before litres on purpose. If this call reports a change, its handler puts a
    // converted-back volume into the litre editor, and the next line then replaces that with the
    // exact input.
    SESWVolGal->setValue(Liter2Gal(PrepareTankVolume));
    SESWVolLiter->setValue(PrepareTankVolume);
    // Every showing starts afresh, also when the volume is the one of the last showing.
    SESWVolLiterChange();
    // Comes last because the wrapped texts and the visibility of the warning decide the height;
    // the width stays fixed.
    adjustSize();
}

void TPrepareTankForm::SESWVolGalChange() {
    // Without this check the hidden gallon editor could overwrite the litre volume while metric
    // units are shown.
    if (PrepareUnitSystem == 2) SESWVolLiter->setValue(Gal2Liter(SESWVolGal->Value()));
}

// Always calculates in litres and psu; only the formatting of the result gets the unit system.
void TPrepareTankForm::SESWVolLiterChange() {
    const PrepareTankResult r = CalcPrepareTank(SESWVolLiter->Value(), PrepareTargetSalinity, PrepareSalFact);
    const PrepareTankTexts t = FormatPrepareTankResult(r, PrepareUnitSystem, UiText(354));
    LResultSaltmixtureNeeded->setText(t.saltMixture);
    LResultVolumeSaltwater->setText(t.saltWater);
    LNoSaltFactor->setVisible(!r.saltFactorKnown);
    // The result label repeats the warning as its hint. A known salt factor passes an empty
    // string, which clears a hint left by an earlier calculation.
    SetHint(LResultSaltmixtureNeeded, r.saltFactorKnown ? QString() : LNoSaltFactor->text());
}
