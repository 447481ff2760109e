#pragma once
// Raising nitrate and phosphate with salts (main page 12): the stock solution of the chosen salt
// and the millilitres of it for a wanted rise in the water volume.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QGroupBox;
class QLabel;
class TComboBox;
class TFloatSpinEdit;
class TTanksModel;

class NutrientRaisePage : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    NutrientRaisePage(TPageContext& ctx, const TTanksModel& tanks, QWidget* page);
    // Shows the volume of tank TI (-1: no tank) and reruns what depends on it.
    void ShowTankVolume(int TI);

    QGroupBox *GBRaiseN3, *GBRaisePO4;
    TComboBox *ComboRaiseNO3, *ComboRaisePO4;
    TFloatSpinEdit *SERaiseNO3, *SERaisePo4, *SENRaiseInLiter, *SENRaiseInGal;
    QLabel *LNO3RaiseRecipe, *LPO4RaiseRecipe, *LNO3RaiseResult, *LPO4RaiseResult, *LNRaiseVolume;

    void ComboRaiseNO3Change();
    void ComboRaisePO4Change();
    void SERaiseNO3Change();
    void SERaisePo4Change();
    void SENRaiseInLiterChange();
    void SENRaiseInGalChange();

private:
    void build(QWidget* page);
    QGroupBox* group(QWidget* page, const char* name, const char* prefix, int top, TComboBox*& list, TFloatSpinEdit*& rise,
                     QLabel*& recipe, QLabel*& result);
    TPageContext& ctx_;
};
