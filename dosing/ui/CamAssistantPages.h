#pragma once
// Main pages 14 and 15: the Ca/Alk/Mg assistant with the three ways of balancing the tank's
// consumption (dosing, calcium reactor, kalkwasser), and the page that shows how dosing works.
#include <QObject>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QLabel;
class QPushButton;
class QWidget;
class TImage;
class TLinkLabel;

class CamAssistantPages : public QObject, public TPage {
    Q_OBJECT
public:
    CamAssistantPages(TPageContext& ctx, QWidget* assistant, QWidget* learn);

    // --- Page 14 ---
    QLabel *LCAX_Header, *LCAX_HeaderTxt;
    QLabel *LCaXX_BalHeader, *LCaXX_BalTxt, *LCaXX_ReactHeader, *LCaXX_ReactTxt, *LCaXX_KalkHeader, *LCaXX_KalkTxt;
    QPushButton *BtnDoseCAM_CorrectValues, *BtnDoseCAMSteadily, *BtnCaXMeasure, *BtnCaXAdjust, *BtnKalkwasserDosage;
    TLinkLabel *LCAM_LearnDosing, *LLearnCaX, *LLearnKalk, *LCCRequirementsLearn, *LCAMValuesHigh, *LDosingShowFAQ;
    // --- Page 15 ---
    QLabel *LDosingLearnHeader, *LDosingLearnMP;
    TImage *ImgDosingLearn1, *ImgDosingLearn2, *ImgDosingLearn3, *ImgDosingLearn4;

    void LCAMValuesHighClick();
    void LCAM_LearnDosingClick();
    void LDosingShowFAQClick();
    void BtnDoseCAMSteadilyClick();
    void BtnDoseCAM_CorrectValuesClick();

private:
    void buildAssistant(QWidget* page);
    void buildLearn(QWidget* page);
    // A page of the assistant: the page shown, with the way back to this one.
    void open(int page);

    TPageContext& ctx_;
};
