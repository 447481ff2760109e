#pragma once
// The unit settings on the tank sheet (settings tab 4): the unit system, the units of the liquid
// dosage and the unit alkalinity is entered and shown in. A change relabels and shows the fields
// of the new unit on every page; it never converts a stored value.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/UnitSettingsCalls.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;
class TComboBox;
struct TTAnkRec;

class UnitSettingsPage : public QObject, public IUnitSettings {
    Q_OBJECT
public:
    UnitSettingsPage(TPageContext& ctx, QWidget* tab);

    QGroupBox* GBUnitSystem;
    QRadioButton* RB_SI_Units;
    QRadioButton* RB_US_Units;
    TComboBox* CBUnitySystemBalLiq;
    QGroupBox* GBInputAlkalinity;
    TComboBox* CInputAlkalinity;
    QLabel* LAlkInputInfo;

    void PaintTexts();
    // --- IUnitSettings ---
    void chooseUnitSystem(int system) override;
    void chooseAlkalinityUnit(int unit) override;
    void RB_SI_UnitsClick();
    void RB_US_UnitsClick();
    void CBUnitySystemBalLiqChange();
    void CInputAlkalinityChange();
    // The settings loader's call while the file is read: the list shows the unit read first.
    void SettingsCInputAlkalinityChange();
    // Applies the unit captions and fields of the current units to the window, reruns what
    // depends on them and tells the pages (TPageEvents::unitsChanged). A refresh of the handler
    // registry, "UpdateUnits": the unit changes of a start-up step share one pass.
    void UpdateUnits();

private:
    void build(QWidget* tab);
    void unitSystemClick(int system);
    void paintTank(TTAnkRec& t);

    TPageContext& ctx_;
};
