#pragma once
// The pictures of the nutrient pages, drawn by the program: the nitrogen cycle, the phosphorus
// cycle and the course of ammonium, nitrite and nitrate over the weeks of cycling. Each picture
// comes with the places of its parts, where the pages put their texts and mouse-over areas.
#include <QPixmap>
#include <QRect>
#include <array>

namespace NutrientArtwork {

constexpr int kWidth = 706, kHeight = 330, kGraphHeight = 250;

// The nitrogen cycle: the input (food, excrements, fungi and bacteria), ammonium, nitrite,
// nitrate, and the two ways out (algae, anaerobic bacteria) with the escaping nitrogen.
struct TNitrogenParts {
    QRect input, ammonium, nitrite, nitrate, algae, anaerobic, escaping;
};
const TNitrogenParts& NitrogenParts();
QPixmap NitrogenCycle();

// The phosphorus cycle: the input, the deposits in rock and sand, the removal by skimmer and
// algae, and the adsorbers.
struct TPhosphorusParts {
    QRect input, removal, adsorber;
};
const TPhosphorusParts& PhosphorusParts();
QPixmap PhosphorusCycle();

// Ammonium, nitrite and nitrate over the weeks of cycling; the end of the cycling at a week.
struct TCyclingParts {
    QPoint ammoniumPeak, nitritePeak, nitrateEnd;
    int endX; // the line that marks the end of the cycling phase
};
const TCyclingParts& CyclingParts();
QPixmap CyclingGraph();

} // namespace NutrientArtwork
