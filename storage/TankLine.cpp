/*
 * Describes a tank record as one line of 133 fields and converts between the two. The table ties
 * each position to a member and a kind of value, and both encoding and decoding work from it, so
 * the two directions cannot drift apart. While decoding, a hook called with the field's number
 * repairs unset dates and derives the daily consumptions from the fields before it. The hook knows
 * fields only by number, so its cases must move along with the table.
 */
#include "storage/TankLine.h"

#include <array>

namespace {

using F = RecordField<TTAnkRec>;
using R = TTAnkRec;

F i(int R::*m) { return F::integer(m); }
F r(double R::*m, int decimals) { return F::real(m, decimals); }
F b(bool R::*m) { return F::boolean(m, BoolSpelling::TrueFalse, BoolRule::Relaxed); }
F t(QString R::*m) { return F::freeText(m); }
// Separate from free text: the picture, thumbnail and dosing identifiers use this kind, notes and
// product names use t.
F id(QString R::*m) { return F::identifier(m); }

// The order is the format of the line: inserting or swapping entries would make lines already
// written read into the wrong members. The numbers at the left count from 1, as the hook's cases
// do; the row marked 31 starts with aktSal, so caAlkMgConsumptionAlkTage is field 34.
const std::array<F, 133> kFields = {
    /*   1 */ i(&R::tankShape), i(&R::waterlevel), i(&R::GlassDicke), i(&R::laenge), i(&R::laenge2),
    /*   6 */ i(&R::breite), i(&R::breite2), i(&R::tiefe), i(&R::likeCount), F::date(&R::established),
    /*  11 */ F::dateTime(&R::lastChanged), F::dateTime(&R::created), r(&R::temp, 2), r(&R::tempF, 2), r(&R::relDichteTemp, 2),
    /*  16 */ i(&R::UsedUnitSystem), i(&R::UsedMethodSaltMeasurement), i(&R::UsedMethodAlkMeasurement), r(&R::salActual, 2), r(&R::salTarget, 2),
    /*  21 */ r(&R::conductivityActual, 2), r(&R::conductivityTarget, 2), r(&R::densityActual, 5), r(&R::densityTarget, 5), r(&R::relDensityActual, 5),
    /*  26 */ r(&R::relDensityTarget, 5), b(&R::wasserwechselMitCaAlkMG), r(&R::AlkActual, 2), i(&R::CaActual), i(&R::MgActual),
    /*  31 */ r(&R::aktSal, 2), r(&R::caAlkMgConsumptionAlkAusg, 2), r(&R::caAlkMgConsumptionAlkEndwert, 2), i(&R::caAlkMgConsumptionAlkTage), i(&R::caAlkMgConsumptionCaAusg),
    /*  36 */ i(&R::caAlkMgConsumptionCaEndwert), i(&R::caAlkMgConsumptionCaTage), i(&R::caAlkMgConsumptionMgAusg), i(&R::caAlkMgConsumptionMgEndwert), i(&R::caAlkMgConsumptionMgTage),
    /*  41 */ b(&R::caAlkMgAusgleichDosierungAlk), b(&R::caAlkMgAusgleichDosierungCal), b(&R::caAlkMgAusgleichDosierungMg), b(&R::caAlkMgAusgleichDosierungNaClSalz), i(&R::ballingInt),
    /*  46 */ i(&R::rezKonzentration), i(&R::rezErhCalAlk), b(&R::rezNaClfreiesSalz), r(&R::rezAlkErhAlk, 2), r(&R::rezErhMagnesium, 2),
    /*  51 */ r(&R::rezKonzCalcium, 2), r(&R::rezKonzAlk, 2), r(&R::rezKonzMg, 2), r(&R::rezKonzNaCL, 2), b(&R::rezTrace1),
    /*  56 */ b(&R::rezTrace2), b(&R::rezTrace3), r(&R::rezTrace1Quant, 2), r(&R::rezTrace2Quant, 2), r(&R::rezTrace3Quant, 2),
    /*  61 */ t(&R::rezTraceTyp1), t(&R::rezTraceTyp2), t(&R::rezTraceTyp3), i(&R::rez1Stamml), i(&R::rez2Stamml),
    /*  66 */ i(&R::rez3Stamml), id(&R::pictureID), id(&R::thumbID), b(&R::PicDeleted), b(&R::PicFileToBeUploaded),
    /*  71 */ i(&R::ReferenceCaSoll), i(&R::ReferenceCaIst), r(&R::ReferenceAlkSoll, 1), r(&R::ReferenceAlkIst, 1), i(&R::ReferenceMgSoll),
    /*  76 */ i(&R::ReferenceMgIst), i(&R::ReferenceKaSoll), i(&R::ReferenceKaIst), r(&R::ReferenceStrSoll, 1), r(&R::ReferenceStrIst, 1),
    /*  81 */ r(&R::ReferenceNO3Soll, 2), r(&R::ReferenceNO3Ist, 2), r(&R::ReferencePO4Soll, 3), r(&R::ReferencePO4Ist, 3), i(&R::ContainerSizeC),
    /*  86 */ i(&R::ContainerSizeA), i(&R::ContainerSizeM), i(&R::ContainerSizeF), b(&R::PurifiedWater), i(&R::TapWaterCa),
    /*  91 */ i(&R::TapWaterMg), r(&R::TapWaterKH, 1), i(&R::ReferenceCorType), b(&R::ReferenceCaOnOff), b(&R::ReferenceAlkOnOff),
    /*  96 */ b(&R::ReferenceMgOnOff), b(&R::ReferenceKaOnOff), b(&R::ReferenceStrOnOff), b(&R::ReferenceNO3OnOff), b(&R::ReferencePO4OnOff),
    /* 101 */ t(&R::note), i(&R::ContainerSizeT), i(&R::rez1TraceLiqDry), i(&R::rez2TraceLiqDry), i(&R::rez3TraceLiqDry),
    /* 106 */ i(&R::RezSepTraceMode), i(&R::RezSepTraceLiqDry), t(&R::RezSepTraceProdTxt), r(&R::RezSepTraceRecConcentration, 2), r(&R::RezSepTraceAmountPer1L, 2),
    /* 111 */ r(&R::RezSepTraceAmountPercent, 2), i(&R::WaterchangeRecMode), t(&R::WaterchangeRecTxt), i(&R::WaterchangeRecNrWeeks), r(&R::rezCaCl2Watercontent, 2),
    /* 116 */ r(&R::rezMgCl2Watercontent, 2), r(&R::rezMgSO4Watercontent, 2), r(&R::rezCaPurity, 2), r(&R::rezAlkPurity, 2), r(&R::rezMgPurity, 2),
    /* 121 */ b(&R::rezTrace4), r(&R::rezTrace4Quant, 2), t(&R::rezTraceTyp4), i(&R::rez4Stamml), i(&R::rez4TraceLiqDry),
    /* 126 */ id(&R::ballingID), i(&R::UsedToolSaltMeasurement), b(&R::IgnoreIonBalanceCAM), b(&R::IgnoreIonBalanceCAMliq), r(&R::caAlkMgConsumptionCa, 2),
    /* 131 */ r(&R::caAlkMgConsumptionAlk, 2), r(&R::caAlkMgConsumptionMg, 2), b(&R::LocallyDeleted),
};

// A stored date up to 1950 counts as unset: it becomes the present.
void dateNotBefore1951(TDateTime& value) {
    // Only the year counts: 31 December 1950 is replaced, 1 January 1951 stays. The replacement is
    // the moment of decoding, so the same line read twice can give two different dates.
    if (DecodeDateTime(value).year <= 1950) value = Now();
}

void afterField(int k, TTAnkRec& tank) {
    switch (k) {
    case 10: dateNotBefore1951(tank.established); break;
    case 11: dateNotBefore1951(tank.lastChanged); break;
    case 12: dateNotBefore1951(tank.created); break;
    case 34:
        // Field 34 is the last of the three this needs; start and end value are fields 32 and 33.
        // A fall from 8.0 to 7.0 over 5 days gives 0.2 a day. With zero or negative days nothing
        // is divided and the member keeps what it held.
        if (tank.caAlkMgConsumptionAlkTage > 0)
            tank.caAlkMgConsumptionAlk = (tank.caAlkMgConsumptionAlkAusg - tank.caAlkMgConsumptionAlkEndwert) / tank.caAlkMgConsumptionAlkTage;
        break;
    // Reals also keep the fraction: from 430 to 415 over 10 days is 1.5 a day, where whole numbers
    // would give 1. The rates have fields of their own too, 130 to 132, which stand later in the
    // line than the values they are derived from here.
    case 37:
        // The whole numbers of a file may be any 32-bit values: the difference is taken in reals.
        if (tank.caAlkMgConsumptionCaTage > 0)
            tank.caAlkMgConsumptionCa = (static_cast<double>(tank.caAlkMgConsumptionCaAusg) - tank.caAlkMgConsumptionCaEndwert) / tank.caAlkMgConsumptionCaTage;
        break;
    case 40:
        if (tank.caAlkMgConsumptionMgTage > 0)
            tank.caAlkMgConsumptionMg = (static_cast<double>(tank.caAlkMgConsumptionMgAusg) - tank.caAlkMgConsumptionMgEndwert) / tank.caAlkMgConsumptionMgTage;
        break;
    default: break;
    }
}

} // namespace

// The span points at the table itself, which lives as long as the program, so callers may keep it.
std::span<const RecordField<TTAnkRec>> TankLineFields() { return kFields; }

QString EncTAnkData2(const TTAnkRec& tank) { return EncodeRecordLine<TTAnkRec>(tank, kFields, true); }

// Decodes into the caller's record, and the hook reads members back from that same record; a rate
// that is not derived therefore depends on what the record held before.
RecordLineResult DecTankData2(const QString& line, TTAnkRec& tank) {
    return DecodeRecordLine<TTAnkRec>(line, tank, kFields, afterField);
}
