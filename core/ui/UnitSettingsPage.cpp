/*
 * Builds the two groups in which the user picks the unit system, the dosing unit and the
 * alkalinity unit, and ties them to TUnitSettingsModel. The model holds the choice: a click or
 * selection goes to it, and its choiceChanged signal brings the result back through paintChoice,
 * which also shows changes made elsewhere. The controls have to be built before texts or choice
 * are painted.
 */
#include "core/ui/UnitSettingsPage.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/ui/PageKit.h"
#include "core/ui/UnitSettingsModel.h"
#include "core/ui/TanksModel.h"
#include "core/ui/widgets/Controls.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"

// The first painting comes before the connections, so showing the model's present choice reruns
// nothing. The page belongs to the tab, but the model is only referenced and has to outlive it.
UnitSettingsPage::UnitSettingsPage(TPageContext& ctx, TUnitSettingsModel& model, const TTanksModel& tanks, QWidget* tab) : QObject(tab), Model(model), ctx_(ctx) {
    setObjectName(QStringLiteral("UnitSettingsPage"));
    build(tab);
    PaintTexts();
    paintChoice();
    connect(&Model, &TUnitSettingsModel::choiceChanged, this, &UnitSettingsPage::paintChoice);
    // A switch toggles both buttons, and only the one turned on reports. When paintChoice checks a
    // button, this calls the model again, which returns at once because it stored the new system
    // before it emitted choiceChanged.
    connect(RB_SI_Units, &QRadioButton::toggled, this, [this](bool on) { if (on) Model.chooseUnitSystem(1); });
    connect(RB_US_Units, &QRadioButton::toggled, this, [this](bool on) { if (on) Model.chooseUnitSystem(2); });
    connect(CBUnitySystemBalLiq, &TComboBox::Change, this, &UnitSettingsPage::CBUnitySystemBalLiqChange);
    connect(CInputAlkalinity, &TComboBox::Change, this, &UnitSettingsPage::CInputAlkalinityChange);

    // The unit settings are the tank's: without a tank there are none to show.
    const auto showWithTanks = [this] {
        GBUnitSystem->setVisible(ctx_.State.TankCount > 0);
        GBInputAlkalinity->setVisible(ctx_.State.TankCount > 0);
    };
    connect(&tanks, &TTanksModel::tankListChanged, this, showWithTanks);
    // The signal tells only of later changes, so the present tank count is applied once here.
    showWithTanks();
}

void UnitSettingsPage::paintChoice() {
    (Model.UnitSystemChoice() == 2 ? RB_US_Units : RB_SI_Units)->setChecked(true);
    CBUnitySystemBalLiq->setItemIndex(Model.DosingUnitItem());
    CInputAlkalinity->setItemIndex(Model.AlkalinityItem());
}

void UnitSettingsPage::build(QWidget* tab) {
    // The unit system, and the units of the liquid dosage.
    GBUnitSystem = named(new QGroupBox(tab), "GBUnitSystem");
    GBUnitSystem->setGeometry(8, 380, 356, 166);
    {
        auto* v = new QVBoxLayout(GBUnitSystem);
        v->setSpacing(4);
        RB_SI_Units = named(new QRadioButton(GBUnitSystem), "RB_SI_Units");
        RB_US_Units = named(new QRadioButton(GBUnitSystem), "RB_US_Units");
        // Siblings in one group: checking one unchecks the other.
        RB_SI_Units->setChecked(true);
        v->addWidget(RB_SI_Units);
        v->addWidget(RB_US_Units);
        // Not kept as a member: PaintTexts finds it by this object name and skips it if the name
        // does not match.
        auto* heading = named(new QLabel(GBUnitSystem), "LHeaderUnitSystemLiqDosage");
        heading->setWordWrap(true);
        SetTextStyle(heading, u"color: #4a6a8a;");
        v->addSpacing(6);
        v->addWidget(heading);
        CBUnitySystemBalLiq = named(new TComboBox(GBUnitSystem), "CBUnitySystemBalLiq");
        // Empty entries hold the three positions, so that an item can be selected now and
        // PaintTexts can fill in the texts by index.
        CBUnitySystemBalLiq->addItems({QString(), QString(), QString()});
        CBUnitySystemBalLiq->setItemIndex(0);
        v->addWidget(CBUnitySystemBalLiq);
        v->addStretch(1);
    }
    // The alkalinity input unit.
    GBInputAlkalinity = named(new QGroupBox(tab), "GBInputAlkalinity");
    // Starts 8 pixels right of the first group, which ends at 8 + 356 = 364.
    GBInputAlkalinity->setGeometry(372, 380, 358, 86);
    {
        auto* v = new QVBoxLayout(GBInputAlkalinity);
        v->setContentsMargins(8, 2, 8, 2);
        v->setSpacing(2);
        CInputAlkalinity = named(new TComboBox(GBInputAlkalinity), "CInputAlkalinity");
        CInputAlkalinity->addItems({QString(), QString(), QString()});
        CInputAlkalinity->setItemIndex(0);
        v->addWidget(CInputAlkalinity);
        // PaintTexts leaves this label alone; ApplyAlkalinityUnit sets its text through the object
        // name, as it depends on the unit.
        LAlkInputInfo = named(new QLabel(GBInputAlkalinity), "LAlkInputInfo");
        LAlkInputInfo->setWordWrap(true);
        SetTextStyle(LAlkInputInfo, u"color: #4a6a8a; font-size: 10px;");
        v->addWidget(LAlkInputInfo, 1);
    }
}

void UnitSettingsPage::PaintTexts() {
    if (auto* heading = GBUnitSystem->findChild<QLabel*>(QStringLiteral("LHeaderUnitSystemLiqDosage"))) heading->setText(UiText(1042));
    GBUnitSystem->setTitle(UiText(511));
    RB_SI_Units->setText(UiText(512));
    RB_US_Units->setText(UiText(513));
    // The order matters, not the texts: the model stores the position and derives the dosing unit
    // from it.
    const int balLiqItems[] = {1043, 512, 513};
    for (int i = 0; i < 3; ++i) CBUnitySystemBalLiq->setItemText(i, UiText(balLiqItems[i]));
    GBInputAlkalinity->setTitle(UiText(146));
    // The position plus 1 is the alkalinity unit, so item 2 has to stay the ppm entry, unit 3.
    const int alkItems[] = {145, 147, 847};
    for (int i = 0; i < 3; ++i) CInputAlkalinity->setItemText(i, UiText(alkItems[i]));
}

// The item goes to the model first, because the model's handler works from its stored item and not
// from the list.
void UnitSettingsPage::CBUnitySystemBalLiqChange() {
    Model.setDosingUnitItem(CBUnitySystemBalLiq->ItemIndex());
    Model.CBUnitySystemBalLiqChange();
}

void UnitSettingsPage::CInputAlkalinityChange() {
    Model.setAlkalinityItem(CInputAlkalinity->ItemIndex());
    Model.CInputAlkalinityChange();
}
