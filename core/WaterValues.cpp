/*
 * Holds the shared water values behind setters that store first and then signal, so that a slot
 * reads the new state. A setter whose arguments all equal the stored values returns silently,
 * which also keeps a page that writes back what it was just told from looping. copyInActualValues
 * skips that comparison.
 */
#include "core/WaterValues.h"

#include "core/Units.h"

void TWaterValues::setTapWater(int freshwater, double ca, double kh, double mg) {
    if (freshwater == freshwater_ && ca == tapCa_ && kh == tapKH_ && mg == tapMg_) return;
    freshwater_ = freshwater;
    tapCa_ = ca;
    tapKH_ = kh;
    tapMg_ = mg;
    Q_EMIT tapWaterChanged();
}

// Converts the °F value itself instead of returning the stored °C one, as the setter takes both
// without checking that they agree.
double TWaterValues::RelDensTempCelsius(int unitSystem) const {
    return unitSystem == 2 ? Fahrenheit2Celsius(relDensTempF_) : relDensTemp_;
}

void TWaterValues::setRelDensTemp(double celsius, double fahrenheit) {
    if (celsius == relDensTemp_ && fahrenheit == relDensTempF_) return;
    relDensTemp_ = celsius;
    relDensTempF_ = fahrenheit;
    Q_EMIT relDensTempChanged();
}

void TWaterValues::setSalinityInputFormat(int format) {
    if (format == inputFormat_) return;
    inputFormat_ = format;
    Q_EMIT salinityInputFormatChanged();
}

void TWaterValues::setSaltToolID(int tool) {
    if (tool == saltToolID_) return;
    saltToolID_ = tool;
    Q_EMIT saltToolChanged();
}

void TWaterValues::setShownSalt(const QString& name, const QString& hint, int picture) {
    if (name == saltName_ && hint == saltHint_ && picture == saltPicture_) return;
    saltName_ = name;
    saltHint_ = hint;
    saltPicture_ = picture;
    Q_EMIT shownSaltChanged();
}

void TWaterValues::copyInActualValues(const TActualWaterValues& v) {
    actual_ = v;
    Q_EMIT actualValuesCopiedIn();
}
