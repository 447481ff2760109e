#pragma once
// The water values that several pages read: the top-off water and the tap water's composition and
// the reference temperature of relative-density readings (edited on the tank sheet), the salinity
// input format and measuring tool and the salt shown (edited on the salting page), and the tank's
// actual values that the measurement entry form hands to the salting page. The page that edits a
// value writes it here; the others read it and follow the signals. Each signal is emitted after
// the change, and only when a value really changed.
#include <QObject>
#include <QString>

#include "core/TankRec.h"

// The tank's actual values as a reading of the salinity input format with its temperature (°C),
// and calcium, alkalinity (dKH) and magnesium.
struct TActualWaterValues {
    double Reading = 0, TempC = 25, Ca = kStartCaActual, KH = kStartAlkActual, Mg = kStartMgActual;
    bool operator==(const TActualWaterValues&) const = default;
};

class TWaterValues : public QObject {
    Q_OBJECT
public:
    // --- The top-off water (the tank sheet) -------------------------------------------------
    // 0 purified water, 1 tap water, -1 none chosen yet.
    int Freshwater() const { return freshwater_; }
    bool TapWaterUsed() const { return freshwater_ == 1; }
    double TapwaterCa() const { return tapCa_; }
    double TapwaterKH() const { return tapKH_; } // dKH
    double TapwaterMg() const { return tapMg_; }
    void setTapWater(int freshwater, double ca, double kh, double mg);

    // --- The reference temperature of relative densities (the tank sheet) -------------------
    // As the two editors show it: in °C and in °F.
    double RelDensTemp() const { return relDensTemp_; }
    double RelDensTempF() const { return relDensTempF_; }
    // The one the user edits in the unit system (2: US units, °F; else °C), as shown.
    double RelDensTempShown(int unitSystem) const { return unitSystem == 2 ? relDensTempF_ : relDensTemp_; }
    // In °C as the unit system's editor gives it (in US units converted from the °F value).
    double RelDensTempCelsius(int unitSystem) const;
    void setRelDensTemp(double celsius, double fahrenheit);

    // --- The salinity input format and the measuring tool (the salting page) ----------------
    // 0 psu, 1 density, 2 conductivity, 3 relative density.
    int SalinityInputFormat() const { return inputFormat_; }
    int SaltToolID() const { return saltToolID_; }
    void setSalinityInputFormat(int format);
    void setSaltToolID(int tool);

    // --- The salt shown (the salting page) ---------------------------------------------------
    // Its name as the salt box shows it, the hint of its source, and the row of its picture in
    // the salt pictures (-1: none).
    QString ShownSaltName() const { return saltName_; }
    QString ShownSaltHint() const { return saltHint_; }
    int ShownSaltPicture() const { return saltPicture_; }
    void setShownSalt(const QString& name, const QString& hint, int picture);

    // --- The tank's actual values (the salting page; the entry form copies them in) ---------
    const TActualWaterValues& ActualValues() const { return actual_; }
    // The salting page keeps these with its editors (no signal: it is the only page that shows them).
    void keepActualValues(const TActualWaterValues& v) { actual_ = v; }
    // The values of a measurement taken over (a command, so it signals every time): the salting
    // page shows them as if they were typed.
    void copyInActualValues(const TActualWaterValues& v);

Q_SIGNALS:
    void tapWaterChanged();
    void relDensTempChanged();
    void salinityInputFormatChanged();
    void saltToolChanged();
    void shownSaltChanged();
    void actualValuesCopiedIn();

private:
    int freshwater_ = -1;
    double tapCa_ = 0, tapKH_ = 0, tapMg_ = 0;
    double relDensTemp_ = 25.0, relDensTempF_ = 77.0;
    int inputFormat_ = 0;
    int saltToolID_ = 0;
    QString saltName_, saltHint_;
    int saltPicture_ = -1;
    TActualWaterValues actual_;
};
