#include "core/ui/Page.h"

#include <algorithm>

#include "core/ui/LanguageApplication.h"
#include "core/ui/PageContext.h"
#include "core/ui/TanksModel.h"
#include "core/ui/UnitSettingsModel.h"

template <typename Tell>
void TPageList::tellEach(Tell tell) {
    // A page gone with its object is no longer told; a page made while the others are told (by
    // one of them) is told from the next event on.
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [](const Entry& e) { return e.lifetime.isNull(); }), pages_.end());
    const std::vector<Entry> pages = pages_;
    for (const Entry& e : pages)
        if (!e.lifetime.isNull()) tell(*e.page);
}

void TPageList::follow(const TLanguageApplication& language, const TTanksModel& tanks, const TUnitSettingsModel& units) {
    QObject::connect(&tanks, &TTanksModel::currentTankChanged, &context_, [this](int TI) {
        if (TI >= 0) tellEach([TI](TPage& p) { p.tankShown(TI); });
        else tellEach([](TPage& p) { p.clear(); });
    });
    QObject::connect(&language, &TLanguageApplication::applied, &context_, [this] { tellEach([](TPage& p) { p.retranslate(); }); });
    QObject::connect(&units, &TUnitSettingsModel::unitsChanged, &context_, [this] { tellEach([](TPage& p) { p.unitsChanged(); }); });
}

void TPageList::add(TPage& page, QObject& lifetime) {
    // A page that added itself when it was made is told once.
    for (const Entry& e : pages_)
        if (e.page == &page) return;
    pages_.push_back({&page, QPointer<QObject>(&lifetime)});
}

bool TPageList::holds(const TPage& page) const {
    return std::any_of(pages_.begin(), pages_.end(), [&page](const Entry& e) { return e.page == &page && !e.lifetime.isNull(); });
}
