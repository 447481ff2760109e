#include "core/RecipeValues.h"

namespace {
// Stores v and tells whether it differs from what was held.
template <typename T>
bool store(T& held, const T& v) {
    if (held == v) return false;
    held = v;
    return true;
}
} // namespace

void TRecipeValues::setSalts(const TRecipeSaltValues& v) {
    if (store(salts_, v)) Q_EMIT saltsChanged();
}

void TRecipeValues::setMaxPerDay(const TRecipeMaxPerDay& v) {
    if (store(maxPerDay_, v)) Q_EMIT maxPerDayChanged();
}

void TRecipeValues::setDefaultEnds(const TRecipeDefaultEnds& v) {
    if (store(defaultEnds_, v)) Q_EMIT defaultEndsChanged();
}

void TRecipeValues::setMixingTexts(const TRecipeMixingTexts& v) {
    if (store(mixingTexts_, v)) Q_EMIT mixingTextsChanged();
}
