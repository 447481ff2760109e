#pragma once
// The question after a consumption by dosage that breaks the balanced ratio of the recipe in
// use: ignore the recipe's restriction, or balance by the previous alkalinity or calcium.
#include <QDialog>

#include "dosing/Consumption.h"

class QLabel;
class QPushButton;

class TFormBalAsk : public QDialog {
    Q_OBJECT
public:
    explicit TFormBalAsk(QWidget* parent = nullptr);
    QLabel* LBalStoichiometricInfo;
    QPushButton *BtnIgnoreLimitation, *BtnFollowConsumptionAlk, *BtnFollowConsumptionCa;
    // The texts of the current language.
    void FormShow();
    // The button that closed the form (IgnoreLimitation when none did).
    TBalanceChoice Choice() const { return choice_; }

private:
    TBalanceChoice choice_ = TBalanceChoice::IgnoreLimitation;
};
