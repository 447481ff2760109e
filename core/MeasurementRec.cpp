#include "core/MeasurementRec.h"

bool IsCommentOnly(const TMeasurementRec& rec) {
    for (int s = 1; s <= 41; ++s)
        if (rec.Measured[static_cast<size_t>(s)]) return false;
    return true;
}
