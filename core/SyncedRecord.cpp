/*
 * Orders change stamps by whole seconds, marks pictures as edited, and shields the tanks from code
 * that is no edit. Both marking functions leave a pending mark for a later upload. The shield
 * copies every tank's mark and stamp when built and writes them back when destroyed.
 */
#include "core/SyncedRecord.h"

#include <cmath>

int CompareStampSeconds(TDateTime service, TDateTime local) {
    // A stamp given here on a guess counts as what it turned out to be (core/ServiceClock.h).
    service = SettledStamp(service);
    local = SettledStamp(local);
    // Service time rounds to the nearest second, local time rounds up: 10.0 s against 10.2 s
    // compares 10 with 11 and gives -1.
    const long long s = (std::llround(service * 86400000.0) + 500) / 1000;
    const long long ms = std::llround(local * 86400000.0);
    const long long l = ms >= 0 ? (ms + 999) / 1000 : -((-ms) / 1000);
    return s < l ? -1 : (s > l ? 1 : 0);
}

void MarkDocuPicEdited(TDocuPicRec& pic, bool fileChanged) {
    MarkEdited(pic);
    if (fileChanged) pic.RequiresNimboUpload = true;
}

void MarkAnimalPictureEdited(TAnimalRec& a, int k, bool fileChanged) {
    if (k < 1 || k > MaxAnimalPics) return;
    const auto j = static_cast<size_t>(k);
    a.PicFileLastChanged[j] = EditStamp(a.PicFileLastChanged[j]);
    a.PicNeedsNimboUpdate[j] = 1;
    if (fileChanged) a.PicFileToBeUploaded[j] = true;
    a.LocDataHasChanged = true;
}

TNoTankEdit::TNoTankEdit(AppState& state) : state_(state) {
    ++state.NoTankEditGuards;
    for (size_t i = 0; i < static_cast<size_t>(MaxTanks); ++i) {
        pending_[i] = state.TankList[i].HasChanged;
        stamps_[i] = state.TankList[i].lastChanged;
    }
}

TNoTankEdit::~TNoTankEdit() {
    for (size_t i = 0; i < static_cast<size_t>(MaxTanks); ++i) {
        // Restores by slot index, so tanks must not change slots while a guard lives.
        state_.TankList[i].HasChanged = pending_[i];
        state_.TankList[i].lastChanged = stamps_[i];
    }
    --state_.NoTankEditGuards;
}
