#pragma once
// Handlers and texts of the pages, by name, for the operations that rerun another page's handler
// or show a text that another page owns (the language application, the settings loader). A page
// registers its own when it is built. A name nobody registered does nothing; unless its page
// stands on the list of pages not built yet, a debug build warns (core/ui/Names.h).
#include <QString>
#include <functional>
#include <map>

#include "core/ui/Names.h"

class THandlerRegistry {
public:
    void setHandler(const QString& name, std::function<void()> handler) { handlers_[name] = std::move(handler); }
    bool hasHandler(const QString& name) const { return handlers_.count(name) > 0; }
    // Runs the named handler; false when none is registered.
    bool run(const QString& name) const {
        const auto it = handlers_.find(name);
        if (it == handlers_.end() || !it->second) {
            NoteUnresolvedName(TNameKind::Handler, name);
            return false;
        }
        it->second();
        return true;
    }

    void setText(const QString& name, std::function<QString()> text) { texts_[name] = std::move(text); }
    bool hasText(const QString& name) const { return texts_.count(name) > 0; }
    // The named text; false when none is registered.
    bool text(const QString& name, QString& out) const {
        const auto it = texts_.find(name);
        if (it == texts_.end() || !it->second) {
            NoteUnresolvedName(TNameKind::Text, name);
            return false;
        }
        out = it->second();
        return true;
    }

private:
    std::map<QString, std::function<void()>> handlers_;
    std::map<QString, std::function<QString()>> texts_;
};
