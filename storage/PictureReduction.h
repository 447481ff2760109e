#pragma once
// The reduction of the pictures already stored for the current tank to the picture-size limit:
// its documentation pictures and every picture of its animals. A reduced picture is marked for
// its upload and the lists are saved (and synchronised) when any of theirs was reduced.
#include <QString>

struct AppState;
class TankSyncServices;

struct TPictureReduction {
    int checked = 0; // pictures whose file was looked at
    int reduced = 0;
    int failed = 0;  // files that could not be loaded or saved: left as they were
};

// The width in pixels of an item of the picture-size limit (none, 4K, full HD, HD ready); 0 for
// none and for an item outside the list.
int PictureLimitWidth(int item);

// Passes each picture file of the current tank (not the ones deleted, nor files not present)
// through the reduction to maxWidth. Nothing happens without a tank or a limit.
TPictureReduction ReduceStoredPictures(AppState& state, TankSyncServices& services, int maxWidth);
// What the user is told: that every picture was small enough already, or "reduced/checked" and
// that so many were reduced; and, when some failed, how many were left as they were.
QString PictureReductionMessage(const TPictureReduction& r);
