#pragma once
// The salinity pages' own pictures, drawn in code: the warning and good-band marks, the water
// jugs, the four measuring instruments and the pictures of the knowledge pages.
#include <QPixmap>

namespace SaltArtwork {

QPixmap Warning(int size);
QPixmap GoodBand(int size);
// A jug of fresh water: treated (blue) or tap water (with a tap).
QPixmap WaterJug(bool tapWater, int width, int height);
QPixmap Tank(int size);
// A green round "+": add an entry.
QPixmap AddPicture(int size);

enum class Instrument { Refractometer, Spindle, Hydrometer, ConductivityMeter };
QPixmap InstrumentPicture(Instrument instrument, int width, int height);

// The pictures of the knowledge pages 32 to 37 (1..6).
QPixmap KnowledgePicture(int topic, int width, int height);

} // namespace SaltArtwork
