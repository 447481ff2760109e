#pragma once
// The handlers and texts that the language bindings (i18n/texts/language_bindings.tsv) run and
// ask for by name: a data table names them, so they are found by name. A page registers its own
// when it is made; a name nobody registered does nothing (its page is not made yet). Every other
// call of one page's handler by another is typed (the ordered lists of storage/SettingsLoader.h
// and core/ui/UnitSettingsCalls.h, core/ui/*Calls.h).
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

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
        // A copy runs: the handler may register another under its own name.
        const std::function<void()> handler = it->second;
        handler();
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
        const std::function<QString()> make = it->second;
        out = make();
        return true;
    }
    // Every registered name of handlers and of texts.
    std::vector<QString> handlerNames() const { return keys(handlers_); }
    std::vector<QString> textNames() const { return keys(texts_); }

private:
    template <typename M>
    static std::vector<QString> keys(const M& m) {
        std::vector<QString> out;
        for (const auto& entry : m) out.push_back(entry.first);
        return out;
    }
    std::map<QString, std::function<void()>> handlers_;
    std::map<QString, std::function<QString()>> texts_;
};
