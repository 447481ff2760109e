#include "core/ui/PageRegistry.h"

#include <algorithm>

TPageRegistry::~TPageRegistry() {
    // The parts owned last go first: a form made late may use a model made with the window.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->destroy(it->object);
}

TPageRegistry::Slot& TPageRegistry::slot(Key key) {
    if (const auto it = byKey_.find(key); it != byKey_.end()) return *it->second;
    slots_.push_back(std::make_unique<Slot>());
    return *byKey_.emplace(key, slots_.back().get()).first->second;
}

const TPageRegistry::Slot* TPageRegistry::find(Key key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

void* TPageRegistry::make(Key key) {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : make(*it->second);
}

void* TPageRegistry::make(Slot& s) {
    if (s.make) {
        // A reach of the entry while it is being made finds nothing (and makes nothing twice);
        // a part that the maker of another entry made (hold) is finished as made.
        const auto make = std::move(s.make);
        s.make = nullptr;
        if (!s.object) s.object = make();
        if (!s.object) return nullptr;
        if (s.join) s.join(s.object, contract_);
        if (const auto finish = std::move(s.finish)) finish(s.object);
        for (const auto& call : std::exchange(s.pending, {})) call(s.object);
    }
    return s.object;
}

void TPageRegistry::buildPage(int page) {
    // The list may grow while its entries are made (a part owned by a maker).
    for (size_t i = 0; i < slots_.size(); ++i) {
        const auto& pages = slots_[i]->place.pages;
        if (std::find(pages.begin(), pages.end(), page) != pages.end()) make(*slots_[i]);
    }
}

void TPageRegistry::buildTab(int tab) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const auto& tabs = slots_[i]->place.tabs;
        if (std::find(tabs.begin(), tabs.end(), tab) != tabs.end()) make(*slots_[i]);
    }
}

void TPageRegistry::buildAll() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]->place.withAll) make(*slots_[i]);
}
