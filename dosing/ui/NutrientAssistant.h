#pragma once
// The nutrient assistant (main page 4) and its explanation pages: the nitrogen cycle (5) and the
// phosphorus cycle (6) as pictures with mouse-over areas, supporting the cycling phase (7), the
// cycling phase with the course of its values (8), reducing (9) and raising nutrients (10).
#include <QObject>
#include <array>

#include "core/ui/Page.h"
#include "core/ui/PageContext.h"

class QPushButton;
class QWidget;

class NutrientAssistant : public QObject, public TPage {
    Q_OBJECT
public:
    // pages: the main page control's pages 4 to 10.
    NutrientAssistant(TPageContext& ctx, const std::array<QWidget*, 7>& pages);

    QPushButton *BtnNCircle, *BtnPCircle, *BtnImproveCycling, *BtnMyTankIsCycling, *BtnLowerNutrients, *BtnRaiseNutrients,
        *BtnNutrientCheck, *BtnNutrientsRed, *BtnNutrientsPlus;
    std::array<QWidget*, 4> HintImg{};  // HintImg01 .. HintImg04
    std::array<QWidget*, 3> HintImgP{}; // HintImgP01 .. HintImgP03

    void BtnNCircleClick();
    void BtnPCircleClick();
    void BtnImproveCyclingClick();
    void BtnMyTankIsCyclingClick();
    void BtnLowerNutrientsClick();
    void BtnRaiseNutrientsClick();
    void BtnNutrientCheckClick();
    void BtnNutrientsRedClick();
    void BtnNutrientsPlusClick();
    // The phosphorus stations' titles: the short parts of their hints in the current language.
    void PaintStationTitles();
    // TPage: the titles follow the hints in every language.
    void retranslate() override { PaintStationTitles(); }

private:
    void buildAssistant(QWidget* page);
    void buildNitrogenCycle(QWidget* page);
    void buildPhosphorusCycle(QWidget* page);
    void buildCycling(QWidget* page);
    TPageContext& ctx_;
};
