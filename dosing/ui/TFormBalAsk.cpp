/*
 * Puts a question with three answer buttons and keeps the answer in choice_. All three buttons
 * accept the dialog, so its result code does not tell them apart and the caller has to read
 * Choice() afterwards. FormShow sets the texts and resets the answer, so it belongs before a
 * repeated showing.
 */
#include "dosing/ui/TFormBalAsk.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/PageKit.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"

TFormBalAsk::TFormBalAsk(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormBalAsk"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    LBalStoichiometricInfo = named(new QLabel(this), "LBalStoichiometricInfo");
    LBalStoichiometricInfo->setWordWrap(true);
    LBalStoichiometricInfo->setMinimumWidth(420);
    layout->addWidget(LBalStoichiometricInfo);
    layout->addSpacing(8);
    // Runs parallel to choices below: index 1 pairs BtnFollowConsumptionAlk with FollowAlk, so
    // both arrays must keep the same order.
    const std::pair<QPushButton**, const char*> buttons[] = {
        {&BtnIgnoreLimitation, "BtnIgnoreLimitation"},
        {&BtnFollowConsumptionAlk, "BtnFollowConsumptionAlk"},
        {&BtnFollowConsumptionCa, "BtnFollowConsumptionCa"},
    };
    const TBalanceChoice choices[] = {TBalanceChoice::IgnoreLimitation, TBalanceChoice::FollowAlk, TBalanceChoice::FollowCa};
    for (size_t i = 0; i < 3; ++i) {
        auto* b = named(new QPushButton(this), buttons[i].second);
        b->setMinimumHeight(30);
        layout->addWidget(b);
        *buttons[i].first = b;
        // The choice is copied into the lambda, because i is gone by the time the button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, c = choices[i]] {
            choice_ = c;
            accept();
        });
    }
    SetTextStyle(BtnIgnoreLimitation, u"font-weight: bold;");
    FormShow();
}

void TFormBalAsk::FormShow() {
    setWindowTitle(UiText(1228));
    LBalStoichiometricInfo->setText(UiText(1227));
    BtnIgnoreLimitation->setText(UiText(1229));
    BtnFollowConsumptionAlk->setText(UiText(1230));
    BtnFollowConsumptionCa->setText(UiText(1231));
    // Closing the window without a button leaves choice_ untouched; without this reset the answer
    // of an earlier showing would be reported again.
    choice_ = TBalanceChoice::IgnoreLimitation;
    adjustSize();
}
