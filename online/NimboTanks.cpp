#include "online/NimboTanks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/Numbers.h"
#include "core/SafePath.h"
#include "core/SyncedRecord.h"
#include "core/TankList.h"
#include "i18n/TextTable.h"
#include "online/NimboJson.h"
#include "online/NimboPictures.h"
#include "online/NimboTransport.h"
#include "online/TanksToDeleteNimbo.h"
#include "storage/TankFolder.h"
#include "storage/TextFile.h"
#include "core/ServiceClock.h"

namespace {

using W = TTankWrite;
using R = TTankRead;
using Rec = TTAnkRec;

TTankMember M(const char* key, W w, R r, QString Rec::*f, const char* readKey = nullptr) {
    TTankMember m{key, readKey, w, r};
    m.text = f;
    return m;
}
TTankMember M(const char* key, W w, R r, int Rec::*f, const char* readKey = nullptr) {
    TTankMember m{key, readKey, w, r};
    m.integer = f;
    return m;
}
TTankMember M(const char* key, W w, R r, double Rec::*f) {
    TTankMember m{key, nullptr, w, r};
    m.real = f;
    return m;
}
TTankMember M(const char* key, W w, R r, bool Rec::*f) {
    TTankMember m{key, nullptr, w, r};
    m.flag = f;
    return m;
}
TTankMember Constant(const char* key, W w) { return TTankMember{key, nullptr, w, R::None}; }

std::vector<TTankMember> BuildMembers() {
    std::vector<TTankMember> t = {
        M("UID", W::One, R::Text, &Rec::UID),
        M("update", W::IsoDate, R::None, &Rec::lastChanged),
        M("tankID", W::Text, R::None, &Rec::TankID),
        M("typeid", W::Text, R::Text, &Rec::typeid_),
        M("id", W::Text, R::Text, &Rec::TankID),
        M("pictureID", W::PictureFile, R::PictureFile, &Rec::pictureID),
        M("thumbID", W::ThumbFile, R::ThumbFile, &Rec::thumbID),
        M("salzid", W::Text, R::Text, &Rec::salzid),
        M("userID", W::LoginID, R::Text, &Rec::UserID, "UserID"),
        M("established", W::DateTime, R::Date, &Rec::established),
        M("like_count", W::Integer, R::Integer, &Rec::likeCount),
        M("name", W::Text, R::Text, &Rec::name),
        M("note", W::Text, R::Text, &Rec::note),
        M("volume", W::Fixed2, R::Number, &Rec::Vol),
        M("changeVolume", W::Fixed2, R::Number, &Rec::WWvol),
        M("tankform", W::Integer, R::Integer, &Rec::tankShape),
        M("waterlevel", W::Times10, R::Div10, &Rec::waterlevel),
        M("GlassDicke", W::Times10, R::Div10, &Rec::GlassDicke, "glasDicke"),
        M("laenge", W::Times10, R::Div10, &Rec::laenge),
        M("laenge2", W::Times10, R::Div10, &Rec::laenge2),
        M("breite", W::Times10, R::Div10, &Rec::breite),
        M("breite2", W::Times10, R::Div10, &Rec::breite2),
        M("tiefe", W::Times10, R::Div10, &Rec::tiefe),
        Constant("type", W::Zero),
        M("purifiedWater", W::Flag, R::Bool, &Rec::PurifiedWater),
        M("tapWaterCa", W::Integer, R::Integer, &Rec::TapWaterCa),
        M("tapWaterMg", W::Integer, R::Integer, &Rec::TapWaterMg),
        M("tapWaterKH", W::Fixed2, R::Number, &Rec::TapWaterKH),
        M("temp", W::Times100, R::Div100, &Rec::temp),
        M("tempF", W::Times100, R::Div100, &Rec::tempF),
        M("relDichteTemp", W::Times100, R::Div100, &Rec::relDichteTemp),
        M("einheitensystem", W::Integer, R::Integer, &Rec::UsedUnitSystem),
        M("messmethodeSalz", W::SaltMethod, R::SaltMethod, &Rec::UsedMethodSaltMeasurement),
        M("messtoolSalz", W::Integer, R::Integer, &Rec::UsedToolSaltMeasurement),
        M("alkalinitaet", W::Integer, R::Integer, &Rec::UsedMethodAlkMeasurement),
        M("ignoreIonBalanceCAM", W::Flag, R::BoolNotEmpty, &Rec::IgnoreIonBalanceCAM),
        M("ignoreIonBalanceCAMliq", W::Flag, R::BoolNotEmpty, &Rec::IgnoreIonBalanceCAMliq),
        M("referenceCorType", W::Integer, R::Integer, &Rec::ReferenceCorType),
        M("referenceCaOnOff", W::Flag, R::Bool, &Rec::ReferenceCaOnOff),
        M("referenceAlkOnOff", W::Flag, R::Bool, &Rec::ReferenceAlkOnOff),
        M("referenceMgOnOff", W::Flag, R::Bool, &Rec::ReferenceMgOnOff),
        M("referenceKaOnOff", W::Flag, R::Bool, &Rec::ReferenceKaOnOff),
        M("referenceStrOnOff", W::Flag, R::Bool, &Rec::ReferenceStrOnOff),
        M("referenceNO3OnOff", W::Flag, R::Bool, &Rec::ReferenceNO3OnOff),
        M("referencePO4OnOff", W::Flag, R::Bool, &Rec::ReferencePO4OnOff),
        M("referenceCaSoll", W::Integer, R::Integer, &Rec::ReferenceCaSoll),
        M("referenceCaIst", W::Integer, R::Integer, &Rec::ReferenceCaIst),
        M("referenceAlkSoll", W::Fixed2, R::Number, &Rec::ReferenceAlkSoll),
        M("referenceAlkIst", W::Fixed2, R::Number, &Rec::ReferenceAlkIst),
        M("referenceMgSoll", W::Integer, R::Integer, &Rec::ReferenceMgSoll),
        M("referenceMgIst", W::Integer, R::Integer, &Rec::ReferenceMgIst),
        M("referenceKaSoll", W::Integer, R::Integer, &Rec::ReferenceKaSoll),
        M("referenceKaIst", W::Integer, R::Integer, &Rec::ReferenceKaIst),
        M("referenceStrSoll", W::Fixed2, R::Number, &Rec::ReferenceStrSoll),
        M("referenceStrIst", W::Fixed2, R::Number, &Rec::ReferenceStrIst),
        M("referenceNO3Soll", W::Fixed2, R::Number, &Rec::ReferenceNO3Soll),
        M("referenceNO3Ist", W::Fixed2, R::Number, &Rec::ReferenceNO3Ist),
        M("referencePO4Soll", W::Fixed2, R::Number, &Rec::ReferencePO4Soll),
        M("referencePO4Ist", W::Fixed2, R::Number, &Rec::ReferencePO4Ist),
        M("salIst", W::Times100, R::Div100, &Rec::salActual),
        M("salSoll", W::Times100, R::Div100, &Rec::salTarget),
        M("densityIst", W::Times1000, R::Div1000, &Rec::densityActual),
        M("densitySoll", W::Times1000, R::Div1000, &Rec::densityTarget),
        M("relDensityIst", W::Times1000, R::Div1000, &Rec::relDensityActual),
        M("relDensitySoll", W::Times1000, R::Div1000, &Rec::relDensityTarget),
        M("conductivityIst", W::Times100, R::Div100, &Rec::conductivityActual),
        M("conductivitySoll", W::Times100, R::Div100, &Rec::conductivityTarget),
        M("wasserwechselMitCaAlkMG", W::Flag, R::Bool, &Rec::wasserwechselMitCaAlkMG),
        M("aktAlk", W::Times100, R::Div100, &Rec::AlkActual),
        M("aktCa", W::Integer, R::Integer, &Rec::CaActual),
        M("aktMg", W::Integer, R::Integer, &Rec::MgActual),
        M("aktSal", W::Times100, R::Div100, &Rec::aktSal),
        M("caAlkMgVerbrauchCaAusg", W::Integer, R::Integer, &Rec::caAlkMgConsumptionCaAusg),
        M("caAlkMgVerbrauchCaEndwert", W::Integer, R::Integer, &Rec::caAlkMgConsumptionCaEndwert),
        M("caAlkMgVerbrauchCa", W::Fixed2, R::Number, &Rec::caAlkMgConsumptionCa),
        M("caAlkMgVerbrauchCaTage", W::Integer, R::Integer, &Rec::caAlkMgConsumptionCaTage),
        M("caAlkMgVerbrauchAlkAusg", W::Fixed2, R::Number, &Rec::caAlkMgConsumptionAlkAusg),
        M("caAlkMgVerbrauchAlkEndwert", W::Fixed2, R::Number, &Rec::caAlkMgConsumptionAlkEndwert),
        M("caAlkMgVerbrauchAlk", W::Fixed2, R::Number, &Rec::caAlkMgConsumptionAlk),
        M("caAlkMgVerbrauchAlkTage", W::Integer, R::Integer, &Rec::caAlkMgConsumptionAlkTage),
        M("caAlkMgVerbrauchMgAusg", W::Integer, R::Integer, &Rec::caAlkMgConsumptionMgAusg),
        M("caAlkMgVerbrauchMgEndwert", W::Integer, R::Integer, &Rec::caAlkMgConsumptionMgEndwert),
        M("caAlkMgVerbrauchMg", W::Fixed2, R::Number, &Rec::caAlkMgConsumptionMg),
        M("caAlkMgVerbrauchMgTage", W::Integer, R::Integer, &Rec::caAlkMgConsumptionMgTage),
        M("caAlkMgAusgleichDosierungAlk", W::Flag, R::FlagAtLeastOne, &Rec::caAlkMgAusgleichDosierungAlk),
        M("caAlkMgAusgleichDosierungCal", W::Flag, R::FlagAtLeastOne, &Rec::caAlkMgAusgleichDosierungCal),
        M("caAlkMgAusgleichDosierungMg", W::Flag, R::FlagAtLeastOne, &Rec::caAlkMgAusgleichDosierungMg),
        M("caAlkMgAusgleichDosierungNaClSalz", W::Flag, R::FlagAtLeastOne, &Rec::caAlkMgAusgleichDosierungNaClSalz),
        M("containerSizeC", W::Integer, R::Integer, &Rec::ContainerSizeC),
        M("containerSizeA", W::Integer, R::Integer, &Rec::ContainerSizeA),
        M("containerSizeM", W::Integer, R::Integer, &Rec::ContainerSizeM),
        M("containerSizeF", W::Integer, R::Integer, &Rec::ContainerSizeF),
        M("containerSizeT", W::Integer, R::Integer, &Rec::ContainerSizeT),
        M("ballingInt", W::Integer, R::BallingInt, &Rec::ballingInt),
        M("ballingID", W::Empty, R::Text, &Rec::ballingID),
        M("rezKonzentration", W::Integer, R::Integer, &Rec::rezKonzentration),
        M("rezErhCalAlk", W::Integer, R::Integer, &Rec::rezErhCalAlk),
        M("rezAlkErhAlk", W::Fixed2, R::Number, &Rec::rezAlkErhAlk),
        M("rezErhMagnesium", W::Fixed2, R::Number, &Rec::rezErhMagnesium),
        M("rezNaClfreiesSalz", W::Flag, R::FlagPositive, &Rec::rezNaClfreiesSalz),
        M("rezKonzCalcium", W::Fixed2, R::Number, &Rec::rezKonzCalcium),
        M("rezKonzAlk", W::Fixed2, R::Number, &Rec::rezKonzAlk),
        M("rezKonzMag", W::Fixed2, R::Number, &Rec::rezKonzMg),
        M("rezKonzNaCL", W::Fixed2, R::Number, &Rec::rezKonzNaCL),
    };
    // The four trace slots.
    const struct {
        const char *trace, *stamml, *typ, *quant, *liqDry;
        bool Rec::*on;
        int Rec::*container;
        QString Rec::*product;
        double Rec::*amount;
        int Rec::*form;
    } traces[] = {
        {"rezTrace1", "rez1Stamml", "rezTraceTyp1", "rezTrace1Quant", "rez1TraceLiqDry", &Rec::rezTrace1, &Rec::rez1Stamml, &Rec::rezTraceTyp1,
         &Rec::rezTrace1Quant, &Rec::rez1TraceLiqDry},
        {"rezTrace2", "rez2Stamml", "rezTraceTyp2", "rezTrace2Quant", "rez2TraceLiqDry", &Rec::rezTrace2, &Rec::rez2Stamml, &Rec::rezTraceTyp2,
         &Rec::rezTrace2Quant, &Rec::rez2TraceLiqDry},
        {"rezTrace3", "rez3Stamml", "rezTraceTyp3", "rezTrace3Quant", "rez3TraceLiqDry", &Rec::rezTrace3, &Rec::rez3Stamml, &Rec::rezTraceTyp3,
         &Rec::rezTrace3Quant, &Rec::rez3TraceLiqDry},
        {"rezTrace4", "rez4Stamml", "rezTraceTyp4", "rezTrace4Quant", "rez4TraceLiqDry", &Rec::rezTrace4, &Rec::rez4Stamml, &Rec::rezTraceTyp4,
         &Rec::rezTrace4Quant, &Rec::rez4TraceLiqDry},
    };
    for (const auto& s : traces) {
        t.push_back(M(s.trace, W::Flag, R::FlagAtLeastOne, s.on));
        t.push_back(M(s.stamml, W::PlusOne, R::MinusOne, s.container));
        t.push_back(M(s.typ, W::Text, R::Text, s.product));
        t.push_back(M(s.quant, W::Fixed2, R::Number, s.amount));
        t.push_back(M(s.liqDry, W::Integer, R::Integer, s.form));
    }
    const std::vector<TTankMember> rest = {
        M("usedUnitSystemBLiq", W::Integer, R::Integer, &Rec::UsedUnitSystemBLiq),
        M("rezSepTraceMode", W::Integer, R::Integer, &Rec::RezSepTraceMode),
        M("rezSepTraceTyp", W::Text, R::Text, &Rec::RezSepTraceProdTxt),
        M("rezSepTrace1LiqDry", W::Integer, R::Integer, &Rec::RezSepTraceLiqDry),
        M("rezSepTraceRecConcentration", W::Fixed2, R::Number, &Rec::RezSepTraceRecConcentration),
        M("rezSepTraceAmountPer1L", W::Fixed2, R::Number, &Rec::RezSepTraceAmountPer1L),
        M("rezSepTraceAmountPercent", W::Fixed2, R::Number, &Rec::RezSepTraceAmountPercent),
        M("waterchangeRecMode", W::Integer, R::Integer, &Rec::WaterchangeRecMode),
        M("waterchangeRecTxt", W::Text, R::Text, &Rec::WaterchangeRecTxt),
        M("waterchangeRecNrWeeks", W::Integer, R::Integer, &Rec::WaterchangeRecNrWeeks),
        M("rezDefCaCl2Watercontent", W::Fixed2, R::Number, &Rec::rezCaCl2Watercontent),
        M("rezDefMgCl2Watercontent", W::Fixed2, R::Number, &Rec::rezMgCl2Watercontent),
        M("rezDefMgSO4Watercontent", W::Fixed2, R::Number, &Rec::rezMgSO4Watercontent),
        M("rezCaPurity", W::Fixed2, R::Number, &Rec::rezCaPurity),
        M("rezAlkPurity", W::Fixed2, R::Number, &Rec::rezAlkPurity),
        M("rezMgPurity", W::Fixed2, R::Number, &Rec::rezMgPurity),
        // The identifier of the salt a second time, with the same value: a JSON object holds a
        // key once, so the body carries it once at its first place.
        M("salzid", W::Text, R::Text, &Rec::salzid),
        M("deleted", W::None, R::Bool, &Rec::LocallyDeleted),
        M("lastChanged", W::None, R::DateTime, &Rec::lastChanged),
        M("created", W::None, R::DateTime, &Rec::created),
        M("rezeptur", W::None, R::Recipe, &Rec::rezeptur),
    };
    t.insert(t.end(), rest.begin(), rest.end());
    return t;
}

int Exchange(int v, int a, int b) { return v == a ? b : v == b ? a : v; }

QString RoundedTimes(double v, double factor) {
    // The default rounding mode rounds exact halves to the even neighbour.
    return QString::number(ClampedInt<long long>(std::nearbyint(v * factor)));
}

QString WrittenValue(const TTankMember& m, const TTAnkRec& t, const QString& loginID) {
    switch (m.write) {
    case W::None: return {};
    case W::Text: return t.*m.text;
    case W::One: return QStringLiteral("1");
    case W::Zero: return QStringLiteral("0");
    case W::Empty: return {};
    case W::Integer: return QString::number(t.*m.integer);
    case W::Fixed2: return FormatRealFixed(t.*m.real, 2, QLatin1Char('.'));
    case W::Times10: return QString::number(static_cast<long long>(t.*m.integer) * 10);
    case W::Times100: return RoundedTimes(t.*m.real, 100);
    case W::Times1000: return RoundedTimes(t.*m.real, 1000);
    case W::Flag: return NimboFlagText(t.*m.flag);
    case W::PlusOne: return QString::number(static_cast<long long>(t.*m.integer) + 1);
    case W::SaltMethod: return QString::number(Exchange(t.*m.integer, 2, 3));
    case W::IsoDate: return NimboIsoDateText(SettledStamp(t.*m.real));
    case W::DateTime: return NimboDateTimeText(t.*m.real);
    case W::PictureFile: return (t.*m.text).isEmpty() ? QString() : t.*m.text + QStringLiteral(".jpg");
    case W::ThumbFile: return (t.*m.text).isEmpty() ? QString() : t.*m.text + QStringLiteral("_thumb.jpg");
    case W::LoginID: return loginID;
    }
    return {};
}

// The member's value as text: a JSON null as "0", a number or boolean as JSON writes it; missing
// gives found false.
QString MemberText(const nlohmann::json& o, const TTankMember& m, bool* found) {
    const nlohmann::json* v = nullptr;
    const char* key = m.readKey ? m.readKey : m.key;
    if (auto it = o.find(key); it != o.end()) v = &*it;
    if (!v && m.anyCase) {
        // The thickness read in any spelling, the reader's first, then the writer's.
        for (const char* k : {key, m.key})
            for (auto it = o.begin(); it != o.end() && !v; ++it)
                if (QString::fromStdString(it.key()).compare(QLatin1String(k), Qt::CaseInsensitive) == 0) v = &*it;
    }
    *found = v != nullptr;
    if (!v) return {};
    if (v->is_null()) return QStringLiteral("0");
    if (v->is_string()) return QString::fromStdString(v->get<std::string>());
    return QString::fromStdString(v->dump());
}

double ReadReal(const QString& text) {
    const EditedRealText r = ReadEditedReal(text);
    return r.state == EditedReal::Number ? r.value : 0;
}
int ReadInteger(const QString& text) { return ClampedInt(std::trunc(ReadReal(text))); }

TDateTime NowWhenOld(TDateTime d) { return DecodeDateTime(d).year <= 1950 ? Now() : d; }

void ReadMember(const TTankMember& m, const QString& v, TTAnkRec& t) {
    switch (m.read) {
    case R::None: break;
    case R::Text: t.*m.text = v; break;
    case R::Integer: t.*m.integer = ReadInteger(v); break;
    case R::Number: t.*m.real = ReadReal(v); break;
    case R::Div10: t.*m.integer = ReadInteger(v) / 10; break;
    case R::Div100: t.*m.real = ReadInteger(v) / 100.0; break;
    case R::Div1000: t.*m.real = ReadInteger(v) / 1000.0; break;
    case R::Bool: t.*m.flag = ReadNimboBool(v); break;
    case R::BoolNotEmpty:
        if (!v.trimmed().isEmpty()) t.*m.flag = ReadNimboBool(v);
        break;
    case R::FlagAtLeastOne: t.*m.flag = ReadNimboFlagAtLeastOne(v); break;
    case R::FlagPositive: t.*m.flag = ReadNimboFlagPositive(v); break;
    case R::MinusOne: t.*m.integer = ClampedInt(static_cast<double>(ReadInteger(v)) - 1); break;
    case R::SaltMethod: t.*m.integer = Exchange(ReadInteger(v), 2, 3); break;
    case R::Recipe: t.*m.integer = Exchange(ReadInteger(v), 2, 4); break;
    case R::BallingInt: {
        const int n = ReadInteger(v);
        t.*m.integer = n < 0 || n > MaxCamRecipeNr ? 0 : n;
        break;
    }
    case R::Date: t.*m.real = NowWhenOld(ReadNimboDate(v)); break;
    case R::DateTime: t.*m.real = NowWhenOld(ReadNimboDateTime(v)); break;
    case R::PictureFile: t.*m.text = QString(v).remove(QStringLiteral(".jpg"), Qt::CaseInsensitive); break;
    case R::ThumbFile: t.*m.text = QString(v).remove(QStringLiteral("_thumb.jpg"), Qt::CaseInsensitive); break;
    }
}

void CopyMember(const TTankMember& m, const TTAnkRec& from, TTAnkRec& to) {
    if (m.text) to.*m.text = from.*m.text;
    if (m.integer) to.*m.integer = from.*m.integer;
    if (m.real) to.*m.real = from.*m.real;
    if (m.flag) to.*m.flag = from.*m.flag;
}

const QString kNoConnection = QStringLiteral("No Connection to Nimbo");
// The tank list is always asked since 2000-01-01 12:00:00; the count since 1970.
TDateTime TankListSince() { return EncodeDateTime(2000, 1, 1, 12, 0, 0); }
TDateTime Everything() { return EncodeDateTime(1970, 1, 1); }

QString PendingFile(const AppState& state) { return QDir(state.Folders.DefaultDataFolder).filePath(TanksToDeleteFileName); }

bool ReadPending(const AppState& state, QStringList& lines) {
    const QString path = PendingFile(state);
    if (!QFileInfo::exists(path)) return false;
    if (!ReadTextFileLines(path, lines)) return false;
    lines.removeAll(QString());
    return true;
}

// The tank's identifier can name its folder and its files: a plain name (the folder itself is
// checked again, links resolved, wherever a file is made in it).
bool UsableTankID(const QString& id) { return IsPlainName(id); }

} // namespace

const std::vector<TTankMember>& TankMembers() {
    static const std::vector<TTankMember> members = [] {
        std::vector<TTankMember> t = BuildMembers();
        for (TTankMember& m : t)
            if (m.readKey && QLatin1String(m.key) == QLatin1String("GlassDicke")) m.anyCase = true;
        return t;
    }();
    return members;
}

void LocalTankdata2Nimbo(const TTAnkRec& slot, TNimboTank& work) {
    for (const TTankMember& m : TankMembers()) CopyMember(m, slot, work.tank);
}

void CopyTankMembers(const TNimboTank& work, TTAnkRec& slot) {
    for (const TTankMember& m : TankMembers()) CopyMember(m, work.tank, slot);
}

QByteArray TankUpdateBody(const TNimboTank& work, const QString& loginID) {
    TNimboJsonWriter w;
    for (const TTankMember& m : TankMembers())
        if (m.write != W::None) w.Text(m.key, WrittenValue(m, work.tank, loginID));
    return w.Body();
}

QString NimboTankObjectID(const QString& objectText) {
    if (!HasRecordKey(objectText, QStringLiteral("Tank"))) return {};
    const TNimboObject tank = TNimboObject::Record(objectText, QStringLiteral("Tank"));
    const nlohmann::json& o = tank.Json();
    if (!o.is_object()) return {};
    const auto it = o.find("id");
    return it != o.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool JSON2NimboTank(const QString& objectText, TNimboTank& work, int* ballingInt) {
    if (!HasRecordKey(objectText, QStringLiteral("Tank"))) return false;
    // The object is parsed as it stands: a null member reads as "0", and no text inside a string
    // is ever replaced.
    const TNimboObject tank = TNimboObject::Record(objectText, QStringLiteral("Tank"));
    const nlohmann::json& o = tank.Json();
    if (!o.is_object()) return false;
    for (const TTankMember& m : TankMembers()) {
        if (m.read == R::None) continue;
        bool found = false;
        const QString v = MemberText(o, m, &found);
        ReadMember(m, v, work.tank);
    }
    if (ballingInt) *ballingInt = work.tank.ballingInt;
    work.editedAt = NullDateTime;
    if (const auto u = o.find("update"); u != o.end() && u->is_string()) {
        // The ISO date text of an update body: YYYY-MM-DDThh:mm:ssZ.
        QString t = QString::fromStdString(u->get<std::string>()).trimmed();
        if (t.size() == 20 && t[10] == QLatin1Char('T') && t.endsWith(QLatin1Char('Z'))) {
            t[10] = QLatin1Char(' ');
            t.chop(1);
            work.editedAt = ReadNimboDateTime(t);
        }
    }
    return true;
}

QByteArray NimboTankContent(const TTAnkRec& tank) {
    TNimboTank work;
    work.tank = tank;
    // The service's stamps and likes are not the tank's content; its day of setting up is read as
    // a day, whatever time of day the settings file or an older version kept with it.
    work.tank.lastChanged = work.tank.created = 0;
    work.tank.likeCount = 0;
    work.tank.established = std::floor(work.tank.established);
    // A member left unset is the value the pages show for it and write back into the record when
    // they show the tank: that writing is nobody's edit.
    TTAnkRec& t = work.tank;
    t.relDichteTemp = ShownRelDensTemp(t.relDichteTemp);
    for (int* ml : {&t.ContainerSizeC, &t.ContainerSizeA, &t.ContainerSizeM, &t.ContainerSizeF, &t.ContainerSizeT}) *ml = ShownContainerSize(*ml);
    for (double* percent : {&t.rezCaCl2Watercontent, &t.rezMgCl2Watercontent, &t.rezMgSO4Watercontent, &t.rezCaPurity,
                            &t.rezAlkPurity, &t.rezMgPurity})
        *percent = ShownRecipePercent(*percent);
    return TankUpdateBody(work, QString());
}

// ---- The tank operations ----

namespace {

bool Ready(TTankSync& s) { return s.state.Connection.LoggedIn && s.state.Connection.BasicDataAvailable; }

// The photo of a tank new here, or whose photo file is missing, fetched into its folder; false
// when the download reported an error.
bool FetchTankPhoto(TTankSync& s, const TTAnkRec& t) {
    if (t.pictureID.isEmpty()) return true;
    const QString file = PicID2Filename(s.state.DataFolder, t.TankID, t.pictureID);
    if (file.isEmpty()) {
        AppendNimboError(s.transport.NimboErrors, UnsafeNameMessage(UnsafeName::PictureID, t.pictureID));
        return false;
    }
    if (QFileInfo::exists(file)) return true;
    QString error;
    Download_NimboPicture(s.transport, s.login(), t.pictureID, TankFolderPath(s.state.DataFolder, t.TankID), error);
    AppendNimboError(s.transport.NimboErrors, error);
    return error.isEmpty();
}

} // namespace

bool NimboTankdata2Local(TTankSync& s, const TNimboTank& work, int TI) {
    if (TI < 0 || TI >= MaxTanks) return false;
    TTAnkRec& slot = s.state.TankList[static_cast<size_t>(TI)];
    CopyTankMembers(work, slot);
    slot.HasChanged = false;
    return FetchTankPhoto(s, slot);
}

bool SaveTankData_Nimbo(TTankSync& s, int TI, bool SaveData, bool SavePics, bool DeletePics) {
    TNimboTransport& tr = s.transport;
    AppState& S = s.state;
    if (TI < 0 || TI >= S.TankCount) {
        tr.NimboErrors = QStringLiteral("Incorrect TankIndex");
        return false;
    }
    if (!Ready(s)) {
        tr.NimboErrors = kNoConnection;
        return false;
    }
    bool result = true;
    tr.NimboErrors.clear();
    // Before the window is ready the slots hold the user's tanks only once the settings file was
    // read (the start's upload of the changed tanks); in the first-start wizard they do not yet.
    if (!S.MainGuiReady && !S.SettingsFileLoaded) return result;
    TTAnkRec& t = S.TankList[static_cast<size_t>(TI)];
    const TNimboCredentials login = s.login();
    if (SaveData) {
        TNimboTank work;
        LocalTankdata2Nimbo(t, work);
        // A photo deleted here is no longer named by the record, also while its service copies
        // still wait for their deletion.
        if (t.PicDeleted) work.tank.pictureID.clear(), work.tank.thumbID.clear();
        if (tr.Update(TNimboEntity::Tank, login, t.TankID, TankUpdateBody(work, S.Connection.Login.ID))) {
            t.HasChanged = false;
            if (tr.NimboReplyDateValid) t.lastChanged = tr.NimboReplyDate;
        } else {
            AppendNimboError(tr.NimboErrors, tr.NimboEntityError);
            result = false;
        }
    }
    if (SavePics && !t.pictureID.isEmpty() && !t.thumbID.isEmpty() && !t.PicDeleted) {
        const auto failed = [&] {
            AppendNimboError(tr.NimboErrors, tr.NimboEntityError);
            result = false;
        };
        bool pictureUploaded = false;
        if (!UploadPictureAndThumbnail(tr, login, S.DataFolder, t.TankID, t.pictureID, t.thumbID, tr.NimboErrors, &pictureUploaded)) result = false;
        if (pictureUploaded) t.PicFileToBeUploaded = false;
        if (!NimboUpdate_Picture(tr, login, t.pictureID, t.TankID, t.lastChanged, Now(), QString(), QString(), t.thumbID, QString(), QString()))
            failed();
    }
    if (DeletePics && !t.pictureID.isEmpty()) {
        const bool photo = Delete_Nimbo_picture(tr, s.account(), t.pictureID, false);
        if (!photo) AppendNimboError(tr.NimboErrors, tr.NimboEntityError);
        const bool thumb = t.thumbID.isEmpty() || Delete_Nimbo_picture(tr, s.account(), t.thumbID, true);
        if (!thumb) AppendNimboError(tr.NimboErrors, tr.NimboEntityError);
        if (photo && thumb) {
            // Both service copies are gone: the photo's identifiers go with them.
            t.PicDeleted = false;
            t.pictureID.clear();
            t.thumbID.clear();
        } else {
            t.PicDeleted = true;
            result = false;
        }
    }
    // A photo step that failed is tried again with the tank at the next upload pass.
    if (!result) t.HasChanged = true;
    return result;
}

int Sychronize_tanks_2Nimbo(TTankSync& s, bool AddNimboTanksToLocalTanks) {
    AppState& S = s.state;
    if (!S.Connection.LoggedIn) return 0;
    // The first pass of a boot learns the service's present before anything goes up, so that an
    // edit stamped on a guess goes up in the service's time (core/ServiceClock.h): from the
    // header of the tank list.
    if (!ServiceClockTrusted()) {
        TNimboTransport::TListingRead read;
        s.transport.ReadChangedObjects(TNimboEntity::Tank, s.login(), Everything(), &read);
    }
    if (S.TankCount <= 0) return 0;
    {
        TNimboPassGuard guard;
        if (!guard.Entered()) return 0;
        for (int i = 0; i < S.TankCount; ++i) {
            const TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
            if (t.HasChanged && !t.name.isEmpty()) SaveTankData_Nimbo(s, i, true, t.PicFileToBeUploaded, t.PicDeleted);
        }
    }
    S.Connection.NimboTankCount = GetNrOfNimboTanks(s);
    if (s.PaintConnectionStatus) s.PaintConnectionStatus();
    if (AddNimboTanksToLocalTanks) AddAllNimboTanks2LocalTanks(s, true);
    return 0;
}

int GetNrOfNimboTanks(TTankSync& s) {
    TNimboTransport::TListingRead listed;
    const QStringList objects = s.transport.ReadChangedObjects(TNimboEntity::Tank, s.login(), Everything(), &listed);
    if (!listed.read) return 0;
    int n = 0;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        TNimboTank work;
        work.tank = StartSlot();
        if (JSON2NimboTank(objects[i], work) && !work.tank.LocallyDeleted && !work.tank.name.isEmpty() && work.tank.Vol != 0) ++n;
    }
    return n;
}

int ReturnTankIndex(const AppState& state, const QString& TankID) {
    int found = -1;
    for (int i = 0; i < state.TankCount && i < MaxTanks; ++i)
        if (state.TankList[static_cast<size_t>(i)].TankID == TankID) found = i;
    return found;
}

bool Delete_Nimbo_tank(TTankSync& s, const QString& TankID, bool /*DeleteAllData*/) {
    // Only the tank record: its measurements, notes, pictures and animals stay on the service.
    return s.transport.Delete(TNimboEntity::Tank, s.account(), TankID);
}

void RemoveFromTanks2DeleteInNimboList(const AppState& state, const QString& Tank_ID) {
    if (!state.Connection.LoggedIn) return;
    QStringList lines;
    if (!ReadPending(state, lines)) return;
    QStringList kept;
    for (const QString& l : lines)
        if (l != Tank_ID) kept << l;
    if (kept.isEmpty()) QFile::remove(PendingFile(state));
    else if (kept.size() != lines.size()) WriteTextFileLines(PendingFile(state), kept);
}

bool ChecKIfTankIsWithinToBeDeletedList(const AppState& state, const QString& Tank_ID) {
    QStringList lines;
    return ReadPending(state, lines) && lines.contains(Tank_ID);
}

namespace {

constexpr int kRowDataFrom = 896, kRowUpdated = 897, kRowImported = 898, kRowNoRoom = 3750;

// The tanks the pages and lists belong to, by identifier: they are found again after slots moved.
struct TKeptTanks {
    QString selected, current, last;
    int selectedIndex = -1;
};

QString SlotID(const AppState& S, int i) { return i >= 0 && i < S.TankCount ? S.TankList[static_cast<size_t>(i)].TankID : QString(); }

} // namespace

QString TankMergeMessage(int updated, int added) {
    QString text;
    if (updated >= 1) text += UiText(kRowDataFrom) + QStringLiteral(" (%1) ").arg(updated) + UiText(kRowUpdated);
    if (added >= 1) {
        // The two sentences on lines of their own: written directly one after the other they run
        // into one word.
        if (!text.isEmpty()) text += QStringLiteral("\r\n");
        text += UiText(kRowDataFrom) + QStringLiteral(" (%1) ").arg(added) + UiText(kRowImported);
    }
    return text;
}

bool AddAllNimboTanks2LocalTanks(TTankSync& s, bool IsSilentMode) {
    AppState& S = s.state;
    TNimboTransport& tr = s.transport;
    S.Connection.NimboTankCount = 0;
    int updated = 0, added = 0, noRoom = 0;
    bool removed = false, selectedUpdated = false;
    const TKeptTanks kept{SlotID(S, S.SelectedTankIndex), SlotID(S, S.CurrentTankIndex), SlotID(S, S.LastTankIndex), S.SelectedTankIndex};
    // The identifiers the service's list holds, live or deleted.
    QSet<QString> listed;
    {
        TNimboPassGuard guard;
        if (!guard.Entered()) return false;
        // The merge's own list of objects: nothing run while it is read can replace it.
        TNimboTransport::TListingRead read;
        QStringList objects = tr.ReadChangedObjects(TNimboEntity::Tank, s.login(), TankListSince(), &read);
        if (!read.read) return false;
        if (s.NimboTankStamp) *s.NimboTankStamp = read.date;
        // The header's place: the records are objects 1 and on, as in a split reply.
        objects.prepend(QString());
        int k = 0;
        for (qsizetype n = 1; n < objects.size(); ++n) {
            tr.PaintCircularProgress(true);
            const QString id = NimboTankObjectID(objects[n]);
            if (!HasRecordKey(objects[n], QStringLiteral("Tank"))) {
                tr.PaintCircularProgress(false);
                continue;
            }
            if (!UsableTankID(id)) {
                // An identifier that cannot name a folder gets no slot, no folder and no file.
                AppendNimboError(tr.NimboErrors, UnsafeNameMessage(UnsafeName::TankID, id));
                tr.PaintCircularProgress(false);
                continue;
            }
            const int found = ReturnTankIndex(S, id);
            TNimboTank work;
            // A member the reply leaves out keeps the slot's own value (a new tank: the start values).
            work.tank = found >= 0 ? S.TankList[static_cast<size_t>(found)] : StartSlot();
            int balling = 0;
            JSON2NimboTank(objects[n], work, &balling);
            const TTAnkRec& remote = work.tank;
            listed.insert(id);
            if (remote.LocallyDeleted) {
                // A tombstone removes every copy not edited since; a deletion still listed here
                // is done.
                for (int i = S.TankCount - 1; i >= 0; --i) {
                    const TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
                    if (t.TankID == id && TombstoneRemoves(t.lastChanged, remote.lastChanged, t.HasChanged)) {
                        RemoveTankSlot(S, i);
                        removed = true;
                    }
                }
                RemoveFromTanks2DeleteInNimboList(S, id);
            } else if (ChecKIfTankIsWithinToBeDeletedList(S, id)) {
                if (Delete_Nimbo_tank(s, id, true)) RemoveFromTanks2DeleteInNimboList(S, id);
                else AppendNimboError(tr.NimboErrors, tr.NimboEntityError);
            } else if (!remote.name.isEmpty() && remote.Vol != 0) {
                TNimboStatus::Instance().PaintNimboStatus(QStringLiteral("Download TankData (%1)").arg(k), QStringLiteral("DL-Tank (%1)").arg(k));
                ++k;
                if (found >= 0) {
                    TTAnkRec& local = S.TankList[static_cast<size_t>(found)];
                    TSyncMeet meet =
                        MeetServiceCopy(MeetServiceCopy(local.lastChanged, remote.lastChanged, NimboTankContent(local), NimboTankContent(remote)),
                                        local.HasChanged);
                    // An edit here waits to go up (a tank goes up with the next switch or pass, not
                    // with the edit) and meets a later service copy: the service stamps a copy as it
                    // takes it, so an edit made elsewhere before this one and sent first carries the
                    // later stamp. The moment that copy was edited tells which edit is the later one;
                    // this one, when it is, goes up past the service's copy.
                    if (meet == TSyncMeet::TakeService && local.HasChanged && work.editedAt > NullDateTime &&
                        CompareStampSeconds(work.editedAt, local.lastChanged) < 0) {
                        local.lastChanged = EditStamp(remote.lastChanged);
                        meet = TSyncMeet::KeepLocal;
                    }
                    switch (meet) {
                    case TSyncMeet::TakeService:
                        NimboTankdata2Local(s, work, found);
                        local.lastChanged = remote.lastChanged;
                        if (found == S.CurrentTankIndex) S.CurrentCamRecipeNr = balling;
                        if (remote.TankID == kept.selected) selectedUpdated = true;
                        ++updated;
                        break;
                    case TSyncMeet::KeepLocal:
                        // The local copy is newer (or wins the second): it goes up with the next
                        // upload pass.
                        local.HasChanged = true;
                        break;
                    case TSyncMeet::Confirmed:
                        // Every edit moves the stamp past the copy it edits: the same second with
                        // the same content is the same change.
                        local.HasChanged = false;
                        break;
                    }
                } else if (S.TankCount >= MaxTanks) {
                    ++noRoom;
                } else {
                    const int slot = S.TankCount;
                    S.TankList[static_cast<size_t>(slot)] = StartSlot();
                    S.NimboStamps[static_cast<size_t>(slot)] = TNimboStamps{};
                    S.TankCount = slot + 1;
                    NimboTankdata2Local(s, work, slot);
                    S.TankList[static_cast<size_t>(slot)].HasChanged = false;
                    S.TankList[static_cast<size_t>(slot)].lastChanged = remote.lastChanged;
                    ++added;
                }
            }
            tr.PaintCircularProgress(false);
        }
        // A deletion of a tank the service never held has nothing left to do.
        QStringList waiting;
        if (ReadPending(S, waiting))
            for (const QString& id : waiting)
                if (!listed.contains(id)) RemoveFromTanks2DeleteInNimboList(S, id);
        // A tank the service has never heard of (made before the account, or while the upload
        // failed) goes up, all its records with it.
        for (int i = 0; i < S.TankCount; ++i) {
            TTAnkRec& t = S.TankList[static_cast<size_t>(i)];
            if (t.name.isEmpty() || listed.contains(t.TankID)) continue;
            t.HasChanged = true;
            if (s.UnknownToService) s.UnknownToService->append(t.TankID);
        }
    }
    // The pages and lists in memory belong to their tanks by identifier; a tank removed has none.
    const auto findAgain = [&](const QString& id) { return id.isEmpty() ? -1 : ReturnTankIndex(S, id); };
    S.CurrentTankIndex = findAgain(kept.current);
    S.LastTankIndex = findAgain(kept.last);
    int selected = findAgain(kept.selected);
    if (selected < 0) selected = kept.selectedIndex < 0 ? 0 : std::min(kept.selectedIndex, S.TankCount - 1);
    if (S.TankCount == 0) selected = -1;
    S.SelectedTankIndex = selected;
    // The switch for the selected tank runs once every object has been read.
    const bool switchTank = selectedUpdated || added > 0 || removed || SlotID(S, selected) != kept.current;
    if (s.ListChanged && (switchTank || updated > 0)) s.ListChanged(selected, switchTank);

    S.Connection.NimboTankCount = GetNrOfNimboTanks(s);
    if (s.PaintConnectionStatus) s.PaintConnectionStatus();
    TNimboStatus::Instance().PaintNimboStatus(QString(), QString());
    if (!IsSilentMode && s.Message && (updated >= 1 || added >= 1)) s.Message(TankMergeMessage(updated, added));
    // Every slot is in use: the user hears of it once per merge, silent or not.
    if (noRoom > 0 && s.Message) s.Message(UiText(kRowNoRoom).arg(noRoom));
    return true;
}
