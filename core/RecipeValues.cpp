/*
 * Replaces one settings group per call with a copy, neither checking its values nor notifying the
 * readers.
 */
#include "core/RecipeValues.h"

void TRecipeValues::setSalts(const TRecipeSaltValues& v) { salts_ = v; }
void TRecipeValues::setMaxPerDay(const TRecipeMaxPerDay& v) { maxPerDay_ = v; }
void TRecipeValues::setDefaultEnds(const TRecipeDefaultEnds& v) { defaultEnds_ = v; }
void TRecipeValues::setMixingTexts(const TRecipeMixingTexts& v) { mixingTexts_ = v; }
