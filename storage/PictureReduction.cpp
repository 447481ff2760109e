/*
 * Walks the documentation pictures and then the animals' pictures of the current tank, passes
 * their files through the reduction and marks the records whose file was reduced. One result
 * struct goes through both loops, so its counts cover both kinds together, and the message is
 * built from it alone. Files are rewritten in place during the loops; the lists are saved
 * afterwards.
 */
#include "storage/PictureReduction.h"

#include <QFileInfo>

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/Pictures.h"
#include "core/SyncedRecord.h"
#include "i18n/TextTable.h"
#include "storage/AnimalFiles.h"
#include "storage/DocuPicFile.h"
#include "storage/TankFolder.h"
#include "storage/TankSyncServices.h"

namespace {
constexpr int kRowAllSmallEnough = 1182, kRowReduced = 1183, kRowFailed = 2801;
// The widths of the limit's items: none, 4K, full HD and HD ready.
constexpr int kLimitWidths[4] = {0, 3840, 1920, 1280};

// One picture file: false when it was not reduced.
bool reduce(const QString& file, int maxWidth, TPictureReduction& r) {
    // A missing file is left out of checked, so it does not appear in the message's total.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    ++r.checked;
    switch (ReducePictureFile(maxWidth, file, file, false)) {
    case TReduceResult::Reduced: ++r.reduced; return true;
    case TReduceResult::Failed: ++r.failed; return false;
    case TReduceResult::SmallEnough: return false;
    }
    return false;
}
} // namespace

// Item 0 and items out of range both give 0, which ReduceStoredPictures takes as no limit.
int PictureLimitWidth(int item) { return item >= 1 && item <= 3 ? kLimitWidths[item] : 0; }

TPictureReduction ReduceStoredPictures(AppState& state, TankSyncServices& services, int maxWidth) {
    TPictureReduction r;
    const TTAnkRec* tank = state.currentTank();
    if (!tank || maxWidth <= 0) return r;
    const QString& folder = state.DataFolder;
    const QString tankID = tank->TankID;

    bool docuReduced = false;
    for (int i = 1; i <= state.LocalDocuPics.count(); ++i) {
        TDocuPicRec& pic = state.LocalDocuPics[i];
        if (pic.LocallyDeleted) continue;
        if (!reduce(PicID2Filename(folder, tankID, pic.ID), maxWidth, r)) continue;
        MarkDocuPicEdited(pic, true);
        docuReduced = true;
    }
    bool animalReduced = false;
    for (int a = 1; a <= state.LocalAnimals.count(); ++a) {
        TAnimalRec& animal = state.LocalAnimals[a];
        if (animal.LocallyDeletedAni) continue;
        // Pictures count from 1, and k must stay inside PicID as well: with NrOfPics 3 and a PicID
        // of size 3, only 1 and 2 are visited.
        for (int k = 1; k <= animal.NrOfPics && k < static_cast<int>(animal.PicID.size()); ++k) {
            if (animal.PicDeleted[k]) continue;
            if (!reduce(PicID2Filename(folder, tankID, animal.PicID[k]), maxWidth, r)) continue;
            MarkAnimalPictureEdited(animal, k, true);
            animalReduced = true;
        }
    }
    // Saving waits until the loop is done, so many reduced pictures cost one save and
    // synchronisation per list.
    if (docuReduced) SaveDocuPicsAndSynchronizeWithNimbo(state, services);
    if (animalReduced) SaveAnimalsAndSynchronizeWithNimbo(state, services);
    return r;
}

QString PictureReductionMessage(const TPictureReduction& r) {
    // With 3 of 10 reduced the text starts "3/10". When none was reduced but some failed, it
    // starts "0/10", because "all small enough" would be untrue.
    QString text = r.reduced == 0 && r.failed == 0 ? UiText(kRowAllSmallEnough)
                                  : QString::number(r.reduced) + QLatin1Char('/') + QString::number(r.checked) + UiText(kRowReduced);
    if (r.failed > 0) text += QStringLiteral("\r\n\r\n") + UiText(kRowFailed).arg(r.failed);
    return text;
}
