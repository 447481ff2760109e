#pragma once
// The unit settings on the tank sheet (settings tab 4): the unit system, the units of the liquid
// dosage and the unit alkalinity is entered and shown in. They show and set the unit choice of
// the unit settings model (core/ui/UnitSettingsModel.h), which reruns what a change depends on.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
class TComboBox;
class TUnitSettingsModel;
class TTanksModel;

class UnitSettingsPage : public QObject, public TPage {
    Q_OBJECT
public:
    UnitSettingsPage(TPageContext& ctx, TUnitSettingsModel& model, const TTanksModel& tanks, QWidget* tab);

    QGroupBox* GBUnitSystem;
    QRadioButton* RB_SI_Units;
    QRadioButton* RB_US_Units;
    TComboBox* CBUnitySystemBalLiq;
    QGroupBox* GBInputAlkalinity;
    TComboBox* CInputAlkalinity;
    QLabel* LAlkInputInfo;

    TUnitSettingsModel& Model;

    void PaintTexts();
    // The lists' changes by the user: the model takes the item and runs its change.
    void CBUnitySystemBalLiqChange();
    void CInputAlkalinityChange();

private:
    void build(QWidget* tab);
    // The buttons and lists show the model's choice.
    void paintChoice();

    TPageContext& ctx_;
};
