#pragma once
// Settings tab 0, the general settings: the size limit of stored pictures with the reduction of
// the pictures already saved, whether the one-off correction shows its warnings by itself, the
// currency symbol of the animal list, and the places of the two network checks. The display-size
// and window-position settings are kept in the settings file but hidden: the windows keep the
// desktop's own scaling and placement.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class TComboBox;
class TRadioGroup;

class GeneralSettingsTab : public QObject, public TPage {
    Q_OBJECT
public:
    // The page contract (core/ui/Page.h).
    void retranslate() override;
    GeneralSettingsTab(TPageContext& ctx, QWidget* tab);

    TRadioGroup* RGImageMaxResolution;
    QLabel* LImageMaxResolutionHint;
    QPushButton* BtnReduceImageSizes;
    QCheckBox* CBShowWarnings;
    TComboBox* CBoxCurrency;
    TRadioGroup* RGChangeDPISettings;
    QCheckBox *CBCorrectOffScreen, *CBCorrectOffDesktop;
    QPushButton *BtnNWCheck1, *BtnNWCheck2;

    void RGImageMaxResolutionClick();
    void BtnReduceImageSizesClick();
    void CBShowWarningsClick();
    void CBoxCurrencyChange();
    // The display-size and window-position settings change nothing.
    void ChangeDPI() {}
    void RGChangeDPISettingsClick() {}
    void CBCorrectOffScreenClick() {}
    void CBCorrectOffDesktopClick() {}

    // The currency symbols offered: the system's own first, then the common ones.
    static QStringList CurrencySymbols();

private:
    void build(QWidget* tab);
    void join();
    TPageContext& ctx_;
};
