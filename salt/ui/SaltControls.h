#pragma once
// The salinity pages place their controls with the common kit.
#include "core/ui/PlacedControls.h"

namespace SaltControls = PlacedControls;
