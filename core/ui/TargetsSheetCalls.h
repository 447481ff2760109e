#pragma once
// What other pages ask of the targets sheet (settings tab 5): the jumps that frame its targets,
// the salinity targets of the input format in use, and the psu a target of another form stands for.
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
    // Shows the salinity targets of that input format only (a format outside the four: as they are).
    virtual void showSalinityFormat(int format) = 0;
    // Beside the target of that form (density, conductivity, relative density): what it is in psu.
    virtual void showTargetPsu(int format, double psu) = 0;
};
