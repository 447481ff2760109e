#pragma once
// The drawings of the calcium reactor and kalkwasser knowledge pages, with the places of their
// parts, over which the pages lay the areas whose hints explain each part. Drawn at kWidth x
// kHeight.
#include <QPixmap>
#include <QRect>

namespace ReactorArtwork {
constexpr int kWidth = 480, kHeight = 360;

// A calcium reactor beside the tank: the feed pump, the reactor chamber with its media, the
// circulation pump on top, the carbon dioxide bottle with its valve and the pH controller.
QPixmap Reactor();
enum class ReactorPart { Loop, Chamber, CO2Supply, CirculationPump, CO2Bottle, FeedPump, Media, CO2Valve, PhController };
QRect ReactorPartRect(ReactorPart part);

// Lime water: the powder and the vinegar, the mixing container with the settled rest, the slow
// drip and the tank.
QPixmap Kalkwasser();
enum class KalkPart { Ingredients, Mixing, Dosing, Effect };
QRect KalkPartRect(KalkPart part);
} // namespace ReactorArtwork
