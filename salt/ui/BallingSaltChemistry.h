#pragma once
// The salt calculator's correction by dry Balling salts, computed by the dosing subsystem's
// chemistry: the one place where the two meet.
#include "dosing/BallingChem.h"
#include "salt/SaltCalc.h"

class TBallingSaltChemistry : public TSaltCorrectionChemistry {
public:
    TBallingSaltGrams Grams(double litres, double dCa, double dKH, double dMg, const TSaltCalcRecipe& r) const override {
        TBallingSaltGrams g;
        g.CaCl2 = Calculate_Balling_WeightInGramm_C(litres, dCa, r.PurityCaDry, r.WaterContentCaCl2);
        // The Alk salt's composition is the recipe's shares (only their proportion counts).
        const double alk = Calculate_Balling_WeightInGramm_A(litres, dKH, r.PurityAlkDry, r.AlkRatio1, 100 - r.AlkRatio1, r.DefAlkCalcModell);
        g.NaHCO3 = alk * r.AlkRatio1 / 100;
        g.Na2CO3 = alk * (100 - r.AlkRatio1) / 100;
        const double mg = Calculate_Balling_WeightInGramm_M(litres, dMg, r.PurityMgDry, r.MgRatio1, 100 - r.MgRatio1, r.WaterContentMgCl2,
                                                            r.WaterContentMgSO4);
        g.MgCl2 = mg * r.MgRatio1 / 100;
        g.MgSO4 = mg * (100 - r.MgRatio1) / 100;
        return g;
    }
    double MolarMassCaCl2(double w) const override { return ::MolarMassCaCl2(w); }
    double MolarMassMgCl2(double w) const override { return ::MolarMassMgCl2(w); }
    QString CalciumSaltName(double w) const override { return ::CalciumSaltName(w); }
    QString AlkalinitySaltName(double share) const override { return ::AlkalinitySaltName(share); }
    QString MagnesiumSaltName(double share, double w1, double w2) const override { return ::MagnesiumSaltName(share, w1, w2); }
};
