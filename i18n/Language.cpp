/*
 * Chooses the interface language for a system locale in two steps. LangIdFromLocale looks up the
 * language and territory in kPrimaries and packs the pair into a 16-bit identifier;
 * LanguageFromLangId then compares that identifier with the lists of accepted ones. The two tables
 * are separate on purpose: kPrimaries also knows pairs that the lists leave out, and those end in
 * English like every unknown locale. A new regional variant therefore needs an entry in kPrimaries
 * and, unless English is wanted, acceptance in LanguageFromLangId too.
 */
#include "i18n/Language.h"

#include <algorithm>
#include <iterator>

namespace {

// Primary language identifiers.
enum : uint16_t {
    // Danish and Portuguese get identifiers below, but no list accepts them, so they end as
    // English.
    kDanish = 0x06, kGerman = 0x07, kEnglish = 0x09, kSpanish = 0x0A, kFrench = 0x0C, kItalian = 0x10,
    kDutch = 0x13, kPortuguese = 0x16, kSwedish = 0x1D,
};

// Swiss German, for example: primary 0x07 and sublanguage 2 give 2 << 10 = 0x0800, combined to
// 0x0807. The primary must fit in the low ten bits, or it would run into the sublanguage.
constexpr uint16_t makeLangId(uint16_t primary, uint16_t sub) { return static_cast<uint16_t>(sub << 10 | primary); }

struct Sub { QLocale::Territory territory; uint16_t sub; };
struct Primary { QLocale::Language language; uint16_t primary; std::initializer_list<Sub> subs; };

// The sublanguages of the languages the interface tells apart (and of a few neighbours).
const Primary kPrimaries[] = {
    {QLocale::German, kGerman, {{QLocale::Germany, 1}, {QLocale::Switzerland, 2}, {QLocale::Austria, 3},
                                {QLocale::Luxembourg, 4}, {QLocale::Liechtenstein, 5}}},
    {QLocale::Swedish, kSwedish, {{QLocale::Sweden, 1}, {QLocale::Finland, 2}}},
    {QLocale::French, kFrench, {{QLocale::France, 1}, {QLocale::Belgium, 2}, {QLocale::Canada, 3},
                                {QLocale::Switzerland, 4}, {QLocale::Luxembourg, 5}, {QLocale::Monaco, 6},
                                {QLocale::Reunion, 8}, {QLocale::CongoKinshasa, 9}, {QLocale::Senegal, 10},
                                {QLocale::Cameroon, 11}, {QLocale::IvoryCoast, 12}, {QLocale::Mali, 13},
                                {QLocale::Morocco, 14}, {QLocale::Haiti, 15}}},
    {QLocale::Dutch, kDutch, {{QLocale::Netherlands, 1}, {QLocale::Belgium, 2}}},
    {QLocale::Spanish, kSpanish, {{QLocale::Spain, 3}, {QLocale::Mexico, 2}, {QLocale::Guatemala, 4},
                                  {QLocale::CostaRica, 5}, {QLocale::Panama, 6}, {QLocale::DominicanRepublic, 7},
                                  {QLocale::Venezuela, 8}, {QLocale::Colombia, 9}, {QLocale::Peru, 10},
                                  {QLocale::Argentina, 11}, {QLocale::Ecuador, 12}, {QLocale::Chile, 13},
                                  {QLocale::Uruguay, 14}, {QLocale::Paraguay, 15}, {QLocale::Bolivia, 16},
                                  {QLocale::ElSalvador, 17}, {QLocale::Honduras, 18}, {QLocale::Nicaragua, 19},
                                  {QLocale::PuertoRico, 20}, {QLocale::UnitedStates, 21},
                                  {QLocale::LatinAmerica, 22}, {QLocale::Cuba, 23}}},
    {QLocale::Italian, kItalian, {{QLocale::Italy, 1}, {QLocale::Switzerland, 2}}},
    {QLocale::English, kEnglish, {{QLocale::UnitedStates, 1}, {QLocale::UnitedKingdom, 2}, {QLocale::Australia, 3},
                                  {QLocale::Canada, 4}, {QLocale::NewZealand, 5}, {QLocale::Ireland, 6},
                                  {QLocale::SouthAfrica, 7}, {QLocale::Jamaica, 8}, {QLocale::Belize, 10},
                                  {QLocale::TrinidadAndTobago, 11}, {QLocale::Zimbabwe, 12},
                                  {QLocale::Philippines, 13}, {QLocale::India, 16}, {QLocale::Malaysia, 17},
                                  {QLocale::Singapore, 18}}},
    {QLocale::Portuguese, kPortuguese, {{QLocale::Brazil, 1}, {QLocale::Portugal, 2}}},
    {QLocale::Danish, kDanish, {{QLocale::Denmark, 1}}},
};

// The identifiers of each language, as the program has always listed them; every other
// identifier is English.
const uint16_t kGermanIds[] = {0x0407, 0x0807, 0x0C07, 0x1007, 0x1407};
const uint16_t kSwedishIds[] = {0x041D, 0x081D};
// Sublanguages 1 to 5. Monaco is sublanguage 6 in kPrimaries and gives 0x180C, which is not here,
// so it falls through to English.
const uint16_t kFrenchIds[] = {0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C};
const uint16_t kDutchIds[] = {0x0413, 0x0813};
const uint16_t kItalianIds[] = {0x0410, 0x0810};

// The array length is deduced, so an identifier can be added to a list without a count to keep in
// step.
template <size_t N>
bool holds(const uint16_t (&ids)[N], uint16_t id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

} // namespace

uint16_t LangIdFromLocale(const QLocale& locale) {
    // Each language has one entry in kPrimaries, so the first match decides and the search ends
    // there, whether or not the territory is found.
    for (const Primary& p : kPrimaries) {
        if (p.language != locale.language()) continue;
        for (const Sub& s : p.subs)
            if (s.territory == locale.territory()) return makeLangId(p.primary, s.sub);
        // The language is known but not in this territory, such as German in Italy. The primary
        // language is dropped here: the low ten bits of 0x1000 are zero, so LanguageFromLangId
        // answers English, not German.
        return kLangIdUnnamedLocale;
    }
    return kLangIdUnnamedLocale;
}

// The identifier sets do not overlap, so the order of the tests does not matter. Spanish is tested
// by range instead of by list: Spanish of the United States is sublanguage 21 (0x540A), just past
// the limit of 20, and gives English.
int LanguageFromLangId(uint16_t id) {
    if (holds(kGermanIds, id)) return 1;
    if (holds(kSwedishIds, id)) return 3;
    if (holds(kFrenchIds, id)) return 4;
    if (holds(kDutchIds, id)) return 5;
    // Spanish: the twenty sublanguages 1..20 (0x040A to 0x500A in steps of 0x0400).
    if ((id & 0x03FF) == kSpanish && (id >> 10) >= 1 && (id >> 10) <= 20) return 6;
    if (holds(kItalianIds, id)) return 7;
    // English has no list of its own, since its identifiers and all unmatched ones end here.
    return 2;
}

int LanguageFromLocale(const QLocale& locale) { return LanguageFromLangId(LangIdFromLocale(locale)); }

// The hints are fixed here because each must be in the language it offers, whatever language is
// current. A number outside 1..7 gives a null text.
QString LanguageFlagHint(int language) {
    switch (language) {
    case 1: return QStringLiteral("Wechsle zu \"Deutsch\"");
    case 2: return QStringLiteral("Change to \"English\"");
    case 3: return QStringLiteral("Ändra till \"svenska\"");
    case 4: return QStringLiteral("Changer pour \"français\"");
    case 5: return QStringLiteral("Ga naar \"nederlands\"");
    case 6: return QStringLiteral("Cambiar a \"español\"");
    case 7: return QStringLiteral("Passa a \"italiano\"");
    default: return {};
    }
}
