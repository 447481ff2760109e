/*
 * Works out the texts for the product choice, the data basis, the product list and the own-salt
 * editor, and stores the user's own salts in the settings model. Amounts per volume go through
 * SaltAmountText, so these displays treat a missing factor or a concentrate alike. The own-salt
 * functions keep the used entries packed at the front of a fixed array, with MySaltCount as their
 * number. A TSaltList holds its own list of names and has to be refilled after the own salts or
 * the language change.
 */
#include "salt/SaltProducts.h"

#include <algorithm>

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "i18n/UnitTexts.h"
#include "storage/SettingsModel.h"

namespace {
constexpr int kRowConcentrate = 1432;
constexpr int kRowNoManufacturerData = 1497;
constexpr int kRowBasisExplained = 1498;
constexpr int kRowValuesAt348 = 1486, kRowValuesAtTarget = 1487, kRowRequired = 1436;
constexpr int kRowDryMix = 16, kRowSeawaterConcentrate = 1492, kRowConcentrated = 1493;
constexpr int kRowRequires = 465;
constexpr int kRowSaltPerEach = 462, kRowSweetWater = 463, kRowNote = 106;
constexpr int kRowNoName = 541, kRowNameTaken = 543, kRowOwnSaltsFull = 1429;
// A higher factor means less salt for the same salinity: 34.8 psu takes about 37.4 g per litre at
// 0.93, against about 40.0 g at 0.869.
constexpr double kOwnSaltFactorWarning = 0.93;

// Grams per litre to ounces per US gallon.
double ouncesPerGallon(double gramsPerLitre) { return Gram2Ounces(Gal2Liter(gramsPerLitre)); }

QString notAboveZero(double v, int decimals) { return v > 0 ? FormatRealFixed(v, decimals) : QStringLiteral("N/A"); }
} // namespace

// The empty list is handled first, so count - 1 is a valid index in the last line.
int RefillItemIndex(int remembered, int count) {
    if (count <= 0) return -1;
    if (remembered < 0) return 0;
    return std::min(remembered, count - 1);
}

void ChooseSaltRow(TSaltChoice& c, int row, const TSaltRec& salt) {
    c.CurrentSaltNr = row;
    c.CurrentSaltType = salt.SaltType;
    if (salt.SaltType == 0 || salt.SaltType == 1) c.SaltManufacturerDataAvailable = SaltHasManufacturerData(salt);
}

TSaltAmountText SaltAmountText(double psu, double salFact, bool perGallon, int decimals) {
    if (salFact > 0) {
        // The factor is the psu that one gram per litre gives, hence the division: 34.8 / 0.869 is
        // about 40.05 g per litre.
        const double g = psu / salFact;
        return {FormatRealFixed(perGallon ? ouncesPerGallon(g) : g, decimals), true};
    }
    // Zero and the marker -1 come here without being divided by. Their texts carry number = false,
    // so that callers leave out the unit.
    if (salFact == 0) return {QStringLiteral("N/A"), false};
    if (salFact == -1) return {UiText(kRowConcentrate), false};
    return {};
}

QString RequiresText(double St, const TSaltRec& salt, int unitSystem) {
    const bool us = unitSystem == 2;
    const TSaltAmountText a = SaltAmountText(St, salt.SalFact, us);
    return UiText(kRowRequires) + a.text + (a.number ? (us ? QStringLiteral(" [oz/gal]") : QStringLiteral(" [g/L]")) : QString());
}

// Builds the labels in two stages: first which basis applies and whether it may be shown, then the
// values of that basis at the reference and at the target salinity.
TSaltBasisDisplay SaltBasisDisplay(const TSaltRec& salt, bool manufacturerData, int itemIndex, double St, const TUnitChoice& units) {
    TSaltBasisDisplay d;
    d.itemIndex = itemIndex;
    bool manufacturer = false;
    if (!manufacturerData) {
        if (itemIndex == 1) {
            // The fallback goes back in the result, so that the caller can reset its selection and
            // explain the refusal. Our own data are still painted below.
            d.itemIndex = 0;
            d.refused = true;
        }
        d.hintRow = kRowNoManufacturerData;
    } else {
        d.hintRow = kRowBasisExplained;
        // With no item selected the hint is already set, but painted stays false and the label
        // texts are empty.
        if (itemIndex != 0 && itemIndex != 1) return d;
        manufacturer = itemIndex == 1;
    }
    d.painted = true;
    const double SF = manufacturer ? salt.SalFact_M : salt.SalFact;
    const double Ca = manufacturer ? salt.Ca_M : salt.Ca;
    const double KH = manufacturer ? salt.dKH_M : salt.dKH;
    const double Mg = manufacturer ? salt.Mg_M : salt.MG;
    // A density of exactly 100 or less counts as unknown.
    d.bulkDensityKnown = (manufacturer ? salt.BulkDensity_M : salt.BulkDensity) > 100;
    // Always in grams per litre, also in US units.
    const auto perLitre = [SF](double psu) {
        const TSaltAmountText a = SaltAmountText(psu, SF, false);
        return a.number ? a.text + QStringLiteral(" g/l ") + UiText(kRowRequired) : a.text;
    };
    d.header348 = UiText(kRowValuesAt348) + QLatin1Char(' ') + perLitre(kSaltReferencePsu);
    d.values348 = CAMvalues2Str(Ca, KH, Mg, units);
    d.headerTarget = UiText(kRowValuesAtTarget) + QStringLiteral(": ") + perLitre(St);
    // The values are taken as proportional to salinity: at a target of 17.4 psu f is 0.5, and 400
    // mg/l Ca becomes 200.
    const double f = St / kSaltReferencePsu;
    d.valuesTarget = CAMvalues2Str(Ca * f, KH * f, Mg * f, units);
    return d;
}

QString SaltKindText(const TSaltRec& salt) {
    if (salt.SaltType != 1) return UiText(kRowDryMix);
    const double factor = SaltConcentrateFactor(salt);
    const QString strength = factor > 0 ? FormatRealFixed(factor, 2) : QStringLiteral("N/A");
    return UiText(kRowSeawaterConcentrate) + QStringLiteral("\r\n") + strength + QStringLiteral(" x ") + UiText(kRowConcentrated);
}

QString SaltBoxName(const QString& name) {
    QString s = name;
    const int dash = s.indexOf(QLatin1Char('-'));
    if (dash >= 0) s.replace(dash, 1, QStringLiteral("\n"));
    return s;
}

QStringList SaltListHeaders(const TUnitChoice& u) {
    QString alk;
    switch (u.Alkalinity) {
    case 2: alk = QStringLiteral("Alk ") + UiText(148); break;
    case 3: alk = QStringLiteral("Alk [ppm]"); break;
    default: alk = QStringLiteral("Alk ") + UiText(143); break;
    }
    // The order must match TSaltListColumn and the cells of SaltListCells, since the columns are
    // matched by position alone.
    return {QString(), QString(), UnitText(139, u.System) + UiText(kRowSaltPerEach) + UnitText(138, u.System),
            QStringLiteral("Ca ") + UnitText(142, u.System), alk, QStringLiteral("Mg ") + UnitText(142, u.System),
            UiText(kRowNote), QString(), QString(), QString()};
}

QStringList SaltListCells(int place, int row, TOwnSalts own, const TUnitChoice& u) {
    const TSaltRec& s = SaltRow(row, own);
    QString alk;
    // Written as a negated comparison so that a NaN also shows "N/A", as it does in notAboveZero.
    if (!(s.dKH > 0)) alk = QStringLiteral("N/A");
    else if (u.Alkalinity == 2) alk = FormatRealFixed(dKH2Alkalinity(s.dKH), 1);
    else if (u.Alkalinity == 3) alk = FormatRealFixed(dKH2AlkPPM(s.dKH), 0);
    else alk = FormatRealFixed(s.dKH, 1);
    // The row number appears twice, as ColNumber and as ColRow; place is only the position in the
    // list. SaltListRowShown later reads the name and the current mark from these cells.
    return {QString::number(row),
            SaltRowName(row, own),
            SaltAmountText(kSaltReferencePsu, s.SalFact, u.System == 2).text,
            notAboveZero(s.Ca, 0),
            alk,
            notAboveZero(s.MG, 0),
            s.Comment,
            QString::number(place),
            QString::number(row),
            s.OutdatedSaltmix ? QString() : QString::fromLatin1(kCurrentSaltMark)};
}

bool SaltListRowShown(const QStringList& cells, const QString& filter, bool hideOutdated) {
    // Protects the indexed reads below: a row with fewer than ten cells counts as hidden.
    if (cells.size() < SaltListColumns) return false;
    const QString f = filter.toUpper();
    if (!f.isEmpty() && !cells[ColName].toUpper().contains(f)) return false;
    if (hideOutdated && cells[ColCurrent] != QLatin1String(kCurrentSaltMark)) return false;
    return true;
}

int SaltListTopRow(int selectedRow, int visibleRows, int lastRow) {
    const int top = selectedRow - visibleRows / 2;
    // std::clamp needs its lower bound not above its upper one, which the inner max ensures for an
    // empty list. Row 50 with 21 visible rows gives 40; row 5 with 20 gives -5, raised to 1.
    return std::clamp(top, 1, std::max(1, lastRow));
}

// --- Own salts --------------------------------------------------------------------------------

namespace {
// Writes only the editor's fields and the own-salt flag. Whatever else the record holds stays,
// which matters when an existing salt is changed.
void takeFields(TSaltRec& s, const TOwnSaltFields& f) {
    s.name = f.name;
    s.Ca = f.Ca;
    s.dKH = f.dKH;
    s.MG = f.MG;
    s.SalFact = f.SalFact;
    s.MySalt = true;
}
} // namespace

int AddOwnSalt(TSettingsModel& m, const TOwnSaltFields& f) {
    if (f.name.isEmpty()) return kRowNoName;
    // The stored count is clamped before it is used as an index, as in the functions below, so a
    // value out of range cannot lead outside the array.
    const int count = std::clamp(m.MySaltCount, 0, kMaxOwnSalts);
    for (int i = 0; i < count; ++i)
        if (m.MySalts[i].name == f.name) return kRowNameTaken;
    // Five own rows follow the built-in ones: a sixth has no row.
    if (count >= kMaxOwnSalts) return kRowOwnSaltsFull;
    // Starts from a new record because a slot freed by DeleteOwnSalt has only its name emptied and
    // may still hold old values.
    TSaltRec s;
    takeFields(s, f);
    m.MySalts[count] = s;
    m.MySaltCount = count + 1;
    return 0;
}

int ChangeOwnSalt(TSettingsModel& m, int place, const TOwnSaltFields& f) {
    if (f.name.isEmpty()) return kRowNoName;
    // A place that holds no salt changes nothing and also returns 0.
    if (place < 0 || place >= std::clamp(m.MySaltCount, 0, kMaxOwnSalts)) return 0;
    takeFields(m.MySalts[place], f);
    return 0;
}

int DeleteOwnSalt(TSettingsModel& m, int place) {
    const int count = std::clamp(m.MySaltCount, 0, kMaxOwnSalts);
    // Nothing is deleted for a place out of range; the last salt is then the one to select.
    if (place < 0 || place >= count) return count > 0 ? count - 1 : -1;
    // Runs to the end of the array, not just to count. Deleting place 1 of A, B, C moves C to
    // place 1 and empties the name it leaves at place 2.
    for (int i = place; i + 1 < kMaxOwnSalts; ++i) {
        m.MySalts[i] = m.MySalts[i + 1];
        m.MySalts[i + 1].name.clear();
    }
    // The last slot has no successor, so the loop does not run for it and its name is emptied
    // here.
    if (place == kMaxOwnSalts - 1) m.MySalts[place].name.clear();
    m.MySaltCount = count - 1;
    // Selects the salt before the deleted one: place 2 gives 1, and place 0 stays 0.
    return m.MySaltCount > 0 ? std::max(place - 1, 0) : -1;
}

QStringList OwnSaltNames(const TSettingsModel& m) {
    QStringList names;
    for (const TSaltRec& s : m.OwnSalts()) names << s.name;
    return names;
}

QString OwnSaltFactorText(double factor, int unitSystem) {
    const TSaltAmountText a = SaltAmountText(kSaltReferencePsu, factor, unitSystem == 2);
    return a.text + QLatin1Char(' ') + UnitText(139, unitSystem) + QLatin1Char(' ') + UiText(kRowSaltPerEach) + QLatin1Char(' ') +
           UnitText(138, unitSystem) + QLatin1Char(' ') + UiText(kRowSweetWater);
}

bool OwnSaltFactorWarning(double factor) { return factor >= kOwnSaltFactorWarning; }

void TSaltList::Refill(TOwnSalts own) {
    const int remembered = itemIndex_;
    entries_ = SaltListEntries(own);
    // Must follow the new entries, because count() reads them. The position is kept, not the
    // product: in a changed list the same index can name another salt.
    itemIndex_ = RefillItemIndex(remembered, count());
}
