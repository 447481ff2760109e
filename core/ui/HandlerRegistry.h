#pragma once
// Handlers and texts of the pages, by name, for the operations that rerun another page's handler
// or show a text that another page owns (the language application, the settings loader). A page
// registers its own when it is built; a name nobody registered is skipped by the caller.
#include <QString>
#include <functional>
#include <map>

class THandlerRegistry {
public:
    void setHandler(const QString& name, std::function<void()> handler) { handlers_[name] = std::move(handler); }
    bool hasHandler(const QString& name) const { return handlers_.count(name) > 0; }
    // Runs the named handler; false when none is registered.
    bool run(const QString& name) const {
        const auto it = handlers_.find(name);
        if (it == handlers_.end() || !it->second) return false;
        it->second();
        return true;
    }

    void setText(const QString& name, std::function<QString()> text) { texts_[name] = std::move(text); }
    // The named text; false when none is registered.
    bool text(const QString& name, QString& out) const {
        const auto it = texts_.find(name);
        if (it == texts_.end() || !it->second) return false;
        out = it->second();
        return true;
    }

private:
    std::map<QString, std::function<void()>> handlers_;
    std::map<QString, std::function<QString()>> texts_;
};
