#pragma once
// What other pages ask of the targets sheet (settings tab 5): the jumps that frame its targets.
#include <optional>

#include "core/TargetValues.h"

class ITargetsSheet {
public:
    virtual ~ITargetsSheet() = default;
    // Brings the sheet forward with the way back, the salinity targets framed.
    virtual void jumpToSalinityTargets() = 0;
    // Brings the sheet forward with the way back, the Ca, Alk and Mg targets framed and, when
    // given, the editor of focus focused.
    virtual void jumpToCamTargets(std::optional<TTargetParam> focus) = 0;
};
