/*
 * Stores both versions as texts and numbers before signalling, so that listeners read a finished
 * comparison.
 */
#include "core/UpdateValues.h"

#include "core/OwnVersion.h"

void TUpdateValues::setChecked(const QString& own, const QString& announced) {
    checked_ = true;
    own_ = own;
    announced_ = announced;
    ownNumber_ = VersionStrToInt(own);
    announcedNumber_ = VersionStrToInt(announced);
    Q_EMIT changed();
}
