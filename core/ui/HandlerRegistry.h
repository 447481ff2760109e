#pragma once
// Handlers and texts of the pages, by name, for the operations that rerun another page's handler
// or show a text that another page owns (the language application, the settings loader). A page
// registers its own when it is built. A name nobody registered does nothing; unless its page
// stands on the list of pages not built yet, a debug build warns (core/ui/Names.h).
#include <QString>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/ui/Names.h"

class THandlerRegistry {
public:
    void setHandler(const QString& name, std::function<void()> handler) { handlers_[name] = std::move(handler); }
    // A refresh: a handler that only brings what the pages show up to date with the program's
    // state, so that running it once after several calls shows what each call would have shown.
    // While a THeldRefreshes lives (the start-up applying the settings file and painting the
    // pages), a call of a refresh waits, once per name; when the outermost one ends the waiting
    // refreshes run in the order of their last calls, so that the one called last has the last word.
    void setRefresh(const QString& name, std::function<void()> handler) {
        setHandler(name, std::move(handler));
        refreshes_.insert(name);
    }
    bool isRefresh(const QString& name) const { return refreshes_.count(name) > 0; }
    bool hasHandler(const QString& name) const { return handlers_.count(name) > 0; }
    // Runs the named handler; false when none is registered.
    bool run(const QString& name) const {
        const auto it = handlers_.find(name);
        if (it == handlers_.end() || !it->second) {
            NoteUnresolvedName(TNameKind::Handler, name);
            return false;
        }
        if (holds_ > 0 && refreshes_.count(name)) {
            waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), name), waiting_.end());
            waiting_.push_back(name);
            return true;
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
    friend class THeldRefreshes;
    template <typename M>
    static std::vector<QString> keys(const M& m) {
        std::vector<QString> out;
        for (const auto& entry : m) out.push_back(entry.first);
        return out;
    }
    std::map<QString, std::function<void()>> handlers_;
    std::map<QString, std::function<QString()>> texts_;
    std::set<QString> refreshes_;
    // Holds are counted: a run of the handlers may start another (a page made late).
    mutable int holds_ = 0;
    mutable std::vector<QString> waiting_;
};

// Handlers of other pages that one operation runs one after the other by name, where the order
// across pages is fixed (the reruns of a unit change). The names are declared for the names
// check when the list is made, so a list lives at namespace scope.
class THandlerSequence {
public:
    THandlerSequence(const char* where, std::vector<QString> names) : names_(std::move(names)) {
        const TNameTable declared(TNameKind::Handler, where, names_);
    }
    THandlerSequence(const char* where, std::initializer_list<const char*> names)
        : THandlerSequence(where, latin1(names)) {}
    const std::vector<QString>& names() const { return names_; }
    // Runs each handler in the list's order; a name nobody registered does nothing.
    void run(const THandlerRegistry& registry) const {
        for (const QString& name : names_) registry.run(name);
    }

private:
    static std::vector<QString> latin1(std::initializer_list<const char*> names) {
        std::vector<QString> out;
        for (const char* n : names) out.push_back(QString::fromLatin1(n));
        return out;
    }
    std::vector<QString> names_;
};

// Holds the refreshes of a registry for its lifetime (THandlerRegistry::setRefresh).
class THeldRefreshes {
public:
    explicit THeldRefreshes(const THandlerRegistry& registry) : registry_(registry) { ++registry_.holds_; }
    ~THeldRefreshes() {
        if (--registry_.holds_ > 0) return;
        // A waiting refresh may call another: it runs at once, the hold being over.
        for (const QString& name : std::exchange(registry_.waiting_, {})) registry_.run(name);
    }
    THeldRefreshes(const THeldRefreshes&) = delete;
    THeldRefreshes& operator=(const THeldRefreshes&) = delete;

private:
    const THandlerRegistry& registry_;
};
