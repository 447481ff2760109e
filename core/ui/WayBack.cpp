/*
 * Holds one jump's origin, overwritten by the next, and signals returns.
 */
#include "core/ui/WayBack.h"

void TWayBack::remember(int page, int tab) {
    page_ = page;
    tab_ = tab;
}

void TWayBack::taken(int tab) { Q_EMIT returnedFromSettings(tab); }
