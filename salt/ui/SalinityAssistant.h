#pragma once
// The salinity assistant (page 31) and its knowledge pages 32 to 37: why salinity matters, the
// four things to master with their links, and the calculator button; density and buoyancy,
// salinity against Ca/Alk/Mg, water changes, measuring salinity with its three methods,
// keeping salinity constant, and choosing a salt mix with the salt box of the chosen product.
#include <QObject>
#include <array>

#include "core/ui/Page.h"
#include "core/ui/PageContext.h"

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TImage;
class TLinkLabel;
struct TImageLists;

class SalinityAssistant : public QObject, public TPage {
    Q_OBJECT
public:
    // pages: the main page control's pages 31 to 37; images: the window's picture lists (the salt pictures).
    SalinityAssistant(TPageContext& ctx, const std::array<QWidget*, 7>& pages, const TImageLists& images);

    QPushButton* BtnCalcSaltAmount;
    std::array<TLinkLabel*, 6> Learn{}; // LSalt_Learn01 .. LSalt_Learn04c
    std::array<QPushButton*, 3> BtnSaltMeasuringTool{};
    std::array<QFrame*, 3> PanSaltMeasuringMethod{};
    TImage* PicSalzTypWizard;
    TLinkLabel *LNameSaltMixtureWizard, *LSaltMeasuredByTxtWizard;

    void BtnCalcSaltAmountClick();
    // The salt box: the salt the salting page shows (the water model's), its source and its picture.
    void PaintSaltBox();
    // The knowledge page of link k (0..5), pages 32 to 37.
    void LSalt_LearnClick(int k);
    // Method k (1..3) of the measuring page: its button black with bold white text, its panel alone shown.
    void BtnSaltMeasuringToolClick(int k);
    void BtnSaltMeasuringTool1Click() { BtnSaltMeasuringToolClick(1); }
    void BtnSaltMeasuringTool2Click() { BtnSaltMeasuringToolClick(2); }
    void BtnSaltMeasuringTool3Click() { BtnSaltMeasuringToolClick(3); }
    // The standard salinity of page 32 in its four forms.
    void PaintStandardValues();
    void unitsChanged() override { PaintStandardValues(); }

private:
    void build(const std::array<QWidget*, 7>& pages);
    void buildMethods(QVBoxLayout* v);
    void buildSaltBox(QWidget* page);
    TPageContext& ctx_;
    const TImageLists& images_;
};
