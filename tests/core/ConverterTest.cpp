/*
 * Checks the unit and seawater converters against fixed results and against the Seawater functions
 * they build on. The simple converters and the reference density run through tables of cases,
 * where a source the converter does not have must give the input back. For ConvertSalinity a
 * SalinityInput gets a single source field from fieldsWith, and expectField compares the seven
 * resulting fields one by one. The later tests rebuild the expected values step by step, passing
 * each intermediate through EditorValue, because the converter is expected to go on from rounded
 * fields and not from exact ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Converter.h"
#include "core/Seawater.h"

namespace {

TEST(Converter, TwoAndThreeFieldConvertersWorkFromTheSourceField) {
    using Pair = TwoFields (*)(int, TwoFields);
    // The source picks the field that is read: 0 the first, 1 the second. That field comes back
    // untouched and the other one is rounded to one decimal, so 1 gal gives 3.8 l. Source 2
    // matches neither field, and {5, 7} has to return as it went in.
    const struct {
        const char* what;
        Pair convert;
        int source;
        TwoFields in, out;
    } cases[] = {
        {"100 l", ConvertVolume, 0, {100, 0}, {100, 26.4}},
        {"1 gal", ConvertVolume, 1, {0, 1}, {3.8, 1}},
        {"1000 g", ConvertWeight, 0, {1000, 0}, {1000, 35.3}},
        {"1 oz", ConvertWeight, 1, {0, 1}, {28.3, 1}},
        {"25 °C", ConvertTemperature, 0, {25, 0}, {25, 77}},
        {"98.6 °F", ConvertTemperature, 1, {0, 98.6}, {37, 98.6}},
        {"a source the converter does not have", ConvertVolume, 2, {5, 7}, {5, 7}},
    };
    for (const auto& c : cases) {
        const TwoFields r = c.convert(c.source, c.in);
        // EXPECT_DOUBLE_EQ allows only the last few bits of difference, so an unrounded 26.417
        // would fail against 26.4.
        EXPECT_DOUBLE_EQ(r.first, c.out.first) << c.what;
        EXPECT_DOUBLE_EQ(r.second, c.out.second) << c.what;
    }
}

// The three fields carry different precision: dKH two decimals, meq three, ppm one. From 8 dKH
// follow 8 / 2.809 = 2.848 meq and 8 * 17.85 = 142.8 ppm, and the same triple must come out when
// 142.8 ppm is the source.
TEST(Converter, AlkalinityTakesTheThirdUnitFromTheUnroundedDKH) {
    const struct {
        const char* what;
        int source;
        AlkalinityFields in, out;
    } cases[] = {
        {"8.00 dKH", 0, {8, 0, 0}, {8, 2.848, 142.8}},
        // 2.809 dKH gives 50.1 ppm; the shown 2.81 would give 50.2.
        {"1.000 meq/l", 1, {0, 1, 0}, {2.81, 1, 50.1}},
        {"142.8 ppm", 2, {0, 0, 142.8}, {8, 2.848, 142.8}},
        {"no such source", -1, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        const AlkalinityFields r = ConvertAlkalinity(c.source, c.in);
        EXPECT_DOUBLE_EQ(r.dKH, c.out.dKH) << c.what;
        EXPECT_DOUBLE_EQ(r.meq, c.out.meq) << c.what;
        EXPECT_DOUBLE_EQ(r.ppm, c.out.ppm) << c.what;
    }
}

TEST(Converter, ReferenceWaterDensityRefusesTheGapsOfTheTable) {
    // Values exist from 0 to 35, at exactly 40 and 45, and from 50 to 100. Both sides of each edge
    // are tried: 40.0 has a density while 40.01 has none. 25.5 gives 0.99695, which lies between
    // the four-decimal entries of whole degrees and so shows interpolation.
    const struct {
        double Tref;
        std::optional<double> expected;
    } cases[] = {
        {25.0, 0.9971}, {25.5, 0.99695}, {0.0, 0.9998}, {35.0, 0.9940}, {35.01, std::nullopt},
        {38.0, std::nullopt}, {40.0, 0.9923}, {40.01, std::nullopt}, {45.0, 0.9902}, {49.99, std::nullopt},
        {50.0, 0.9880}, {100.0, 0.9581}, {100.01, std::nullopt}, {-0.5, std::nullopt}, {-3.0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto d = ReferenceWaterDensity(c.Tref);
        // Has to be an ASSERT, since the dereference of c.expected below needs both sides to agree
        // on having a value. A mismatch ends the whole test, not just this case.
        ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.Tref;
        if (d) {
            EXPECT_NEAR(*d, *c.expected, 1e-12) << c.Tref;
        }
    }
}

// Only the field that belongs to the source is set. The other fields keep the defaults of
// SalinityFields, and an unknown source leaves all of them at their defaults.
SalinityFields fieldsWith(int source, double value) {
    SalinityFields f; // the page's start: the densities' referred fields at 1
    switch (source) {
    case SrcSalinity: f.salinity = value; break;
    case SrcDensity: f.density = value; break;
    case SrcRelDensity: f.relDensity = value; break;
    case SrcConductivity: f.cond = value; break;
    }
    return f;
}

// The rows of the table fill these by position, so the order here must stay as it is. An empty
// value and 0.0 are different results: the first means no value at all, the second is a number the
// converter returned.
struct Expect {
    FieldValue salinity, density, density25, relDensity, relDensity25, cond, cond25;
};

// Two empty values count as equal. The ASSERT leaves only this helper, so the caller goes on to
// check the remaining fields of the same case.
void expectField(const char* what, const char* field, FieldValue got, FieldValue want) {
    ASSERT_EQ(got.has_value(), want.has_value()) << what << ": " << field;
    if (want) {
        EXPECT_DOUBLE_EQ(*got, *want) << what << ": " << field;
    }
}

TEST(Converter, SalinityConverterByItsSource) {
    const auto none = std::nullopt;
    // With the reference at 40 °C, 1.03 * 0.9923 = 1.022069 gives the density 1.02207, from which
    // salinity and conductivity follow. With the reference in a gap this first step fails and
    // everything derived is empty, while relDensity25 stays at its starting 1.0. From a salinity
    // the same kind of gap empties only the two relative densities, as density and conductivity do
    // not need the reference.
    const struct {
        const char* what;
        int source;
        double value, T, Tref;
        Expect out;
    } cases[] = {
        {"35 psu at 25.0 °C: the referred fields take the derived values", SrcSalinity, 35, 25.0, 25.0,
         {35, 1.02334, 1.02334, 1.02632, 1.02632, 53.07, 53.07}},
        {"density at 25.0 °C: its own referred field keeps its handler's value", SrcDensity, 1.02319, 25.0, 25.0,
         {34.85, 1.02319, 1.02323, 1.02617, 1.02617, 52.86, 52.86}},
        {"10 psu lies outside the density equation's window", SrcSalinity, 10, 25.0, 25.0,
         {10, 0.0, 0.0, 0.0, 0.0, 17.02, 17.02}},
        {"reference temperature in a gap: the relative density has no value", SrcSalinity, 35, 25.0, 38.0,
         {35, 1.02334, 1.02334, none, none, 53.07, 53.07}},
        {"relative density as source with the reference in a gap", SrcRelDensity, 1.02632, 25.0, 42.5,
         {none, none, none, 1.02632, 1.0, none, none}},
        {"relative density at the reference 40.00 °C", SrcRelDensity, 1.03, 25.0, 40.0,
         {33.37, 1.02207, 1.02207, 1.03, 1.0, 50.86, 50.86}},
    };
    for (const auto& c : cases) {
        SalinityInput in;
        in.source = c.source;
        in.T = c.T;
        in.Tref = c.Tref;
        in.fields = fieldsWith(c.source, c.value);
        const SalinityFields r = ConvertSalinity(in);
        expectField(c.what, "salinity", r.salinity, c.out.salinity);
        expectField(c.what, "density", r.density, c.out.density);
        expectField(c.what, "density25", r.density25, c.out.density25);
        expectField(c.what, "relDensity", r.relDensity, c.out.relDensity);
        expectField(c.what, "relDensity25", r.relDensity25, c.out.relDensity25);
        expectField(c.what, "cond", r.cond, c.out.cond);
        expectField(c.what, "cond25", r.cond25, c.out.cond25);
    }
}

TEST(Converter, ConductivitySourceKeepsItsHandlersReferredValue) {
    SalinityInput in;
    in.source = SrcConductivity;
    in.T = 25.0;
    in.fields = fieldsWith(SrcConductivity, 52.8);
    const SalinityFields r = ConvertSalinity(in);
    // The salinity is rounded to two decimals before it is used again, so the density expected
    // below comes from the rounded S.
    const double S = EditorValue(Cond2Salinity(52.8, 25.0, 1.0), 2);
    EXPECT_DOUBLE_EQ(*r.salinity, S);
    EXPECT_DOUBLE_EQ(*r.density, EditorValue(Salinity2Density(25.0, S), 5));
    EXPECT_DOUBLE_EQ(*r.density25, *r.density);
    EXPECT_DOUBLE_EQ(*r.relDensity25, *r.relDensity);
    // The referred conductivity goes through the salinity and back: not simply the source.
    EXPECT_DOUBLE_EQ(*r.cond25, *ReferredConductivity(25.0, 1.0, 52.8));
}

TEST(Converter, AwayFrom25DegreesTheReferredFieldsComeFromTheHandlers) {
    SalinityInput in;
    in.source = SrcSalinity;
    in.T = 20.0;
    in.fields = fieldsWith(SrcSalinity, 35);
    const SalinityFields r = ConvertSalinity(in);
    EXPECT_DOUBLE_EQ(*r.density25, *ReferredDensity(20.0, r.density));
    EXPECT_DOUBLE_EQ(*r.relDensity25, *ReferredRelDensity(20.0, r.relDensity));
    EXPECT_DOUBLE_EQ(*r.cond25, *ReferredConductivity(20.0, 1.0, r.cond));
    // Without these two checks the test would also pass if the Referred functions handed back
    // their argument unchanged at 20 °C.
    EXPECT_NE(*r.density25, *r.density);
    EXPECT_NE(*r.cond25, *r.cond);
}

TEST(Converter, LaterStepsReadTheRoundedFields) {
    // From a relative density the density is written with 5 decimals first, and the salinity
    // comes from that shown density, not from the exact product.
    SalinityInput in;
    in.source = SrcRelDensity;
    in.T = 22.0;
    // T and Tref differ on purpose: the product with the water density uses 20, the later steps
    // use 22, so a mix-up of the two would change the results.
    in.Tref = 20.0;
    in.fields = fieldsWith(SrcRelDensity, 1.02617);
    const SalinityFields r = ConvertSalinity(in);
    const double density = EditorValue(1.02617 * DensityH2O(20.0), 5);
    EXPECT_DOUBLE_EQ(*r.density, density);
    EXPECT_DOUBLE_EQ(*r.salinity, EditorValue(Density2Salinity(22.0, density), 2));
    EXPECT_DOUBLE_EQ(*r.cond, EditorValue(Sal2Conductivity(*r.salinity, 22.0, 1.0), 2));
}

TEST(Converter, ASourceOutsideTheFourChangesNothing) {
    SalinityInput in;
    // The salinity of 35 differs from the default, so a converter that reset the fields instead of
    // leaving them alone would be noticed.
    in.source = 4;
    in.fields = fieldsWith(SrcSalinity, 35);
    const SalinityFields r = ConvertSalinity(in);
    EXPECT_EQ(r.salinity, in.fields.salinity);
    EXPECT_EQ(r.density, in.fields.density);
    EXPECT_EQ(r.density25, in.fields.density25);
    EXPECT_EQ(r.cond25, in.fields.cond25);
}

TEST(Converter, MarkersAreShownAsTheyAre) {
    // A density the search cannot reach gives salinity -99999.00, and so no conductivity.
    SalinityInput in;
    in.source = SrcDensity;
    in.T = 25.0;
    in.fields = fieldsWith(SrcDensity, 0.99);
    const SalinityFields r = ConvertSalinity(in);
    EXPECT_DOUBLE_EQ(*r.salinity, -99999.0);
    // The missing conductivity is the number 0.0 here, not an empty field.
    EXPECT_DOUBLE_EQ(*r.cond, 0.0);
}

} // namespace
