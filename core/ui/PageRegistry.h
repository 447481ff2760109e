#pragma once
// The window's pages, tabs and forms, and the models made with it, each reached by its class:
// pages.get<SaltingPage>(). A page states in its own file one entry (PageEntry<T>, below): the
// pages of the main page control and the settings tabs it shows on, how it is made and how it
// finishes once made. It is made on its first need: its page or tab about to show, or code
// reaching it through get<T>(); until then nothing of it exists. A page made that follows the
// page contract (core/ui/Page.h) goes onto the window's page list, so that it is told of the tank
// shown, the language and the units from then on.
#include <QDialog>
#include <QObject>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ui/Page.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageNumbers.h"

class QWidget;
struct TImageLists;
struct TPageContext;
class TSettingsLoader;
struct TSettingsModel;

// A page of the main page control (Count: Page::Count) or a tab of the settings page
// (SettingsTab::Count), given as a constant: a number outside the control does not compile.
void NoSuchPageOrTab(); // not constexpr: reached while compiling, it stops the compiler there
template <int Count>
struct TSheetNumber {
    consteval TSheetNumber(int n) : value(n) {
        if (n < 0 || n >= Count) NoSuchPageOrTab();
    }
    friend bool operator==(TSheetNumber a, int n) { return a.value == n; }
    int value;
};

// What the registry makes: a page on the contract, which the window tells of the tank shown,
// the language and the units, or a form (a dialog) that code shows.
template <typename T>
concept ContractPage = std::is_base_of_v<TPage, T> && std::is_base_of_v<QObject, T>;
template <typename T>
concept PageOrForm = ContractPage<T> || std::is_base_of_v<QDialog, T>;

class TPageRegistry {
public:
    // Where an entry shows. An entry with neither pages nor tabs is a form or a part that code
    // reaches; withAll: made by buildAll.
    struct TPlace {
        std::vector<TSheetNumber<Page::Count>> pages{};       // pages of the main page control
        std::vector<TSheetNumber<SettingsTab::Count>> tabs{}; // tabs of the settings page
        bool withAll = true;
    };

    explicit TPageRegistry(TPageList& contract) : contract_(contract) {}
    ~TPageRegistry();
    TPageRegistry(const TPageRegistry&) = delete;
    TPageRegistry& operator=(const TPageRegistry&) = delete;

    // The entry of T: made by make on its first need, then finished by finish, then given the
    // calls that waited for it (whenBuilt). make may reach other entries; a reach of T itself
    // while it is being made finds nothing.
    template <typename T>
    void add(TPlace place, std::function<T*()> make, std::function<void(T&)> finish = {}) {
        static_assert(PageOrForm<T>, "an entry makes a page on the contract (QObject and TPage, core/ui/Page.h) or a form (a QDialog)");
        Slot& s = slot(key<T>());
        s.place = std::move(place);
        s.make = [make = std::move(make)]() -> void* { return make(); };
        if (finish) s.finish = [finish = std::move(finish)](void* o) { finish(*static_cast<T*>(o)); };
        if constexpr (ContractPage<T>)
            s.join = [](void* o, TPageList& list) {
                T* t = static_cast<T*>(o);
                list.add(*t, *t);
            };
    }
    // object, made now, is T from now on and is deleted with the registry (after those owned
    // later). Also for what an entry's maker makes without a parent to own it.
    template <typename T>
    T* own(std::unique_ptr<T> object) {
        T* raw = object.get();
        Slot& s = slot(key<T>());
        s.object = raw;
        owned_.push_back({raw, [](void* o) { delete static_cast<T*>(o); }});
        object.release();
        return raw;
    }
    // object, owned elsewhere (by its Qt parent), is T from now on.
    template <typename T>
    T* hold(T* object) {
        slot(key<T>()).object = object;
        return object;
    }

    // T, made first when it is not made yet; nullptr when nothing makes it.
    template <typename T>
    T* get() {
        return static_cast<T*>(make(key<T>()));
    }
    // T when it has been made, else nullptr (nothing is made).
    template <typename T>
    T* ifBuilt() const {
        const Slot* s = find(key<T>());
        return s ? static_cast<T*>(s->object) : nullptr;
    }
    template <typename T>
    bool built() const {
        return ifBuilt<T>() != nullptr;
    }
    // Runs call on T now when it exists, else once it has been made and finished.
    template <typename T>
    void whenBuilt(std::function<void(T&)> call) {
        Slot& s = slot(key<T>());
        auto run = [call = std::move(call)](void* o) { call(*static_cast<T*>(o)); };
        if (s.object) run(s.object);
        else s.pending.push_back(std::move(run));
    }

    // Makes what shows on the page of the main page control, or on the settings tab, in the
    // order of the entries.
    void buildPage(int page);
    void buildTab(int tab);
    // Makes every entry made with all (the names check, the screenshots), in their order.
    void buildAll();

private:
    using Key = const void*;
    template <typename T>
    static Key key() {
        static const char k = 0;
        return &k;
    }
    struct Slot {
        TPlace place;
        std::function<void*()> make;
        std::function<void(void*)> finish;
        std::function<void(void*, TPageList&)> join;
        std::vector<std::function<void(void*)>> pending;
        void* object = nullptr;
    };
    Slot& slot(Key key);
    const Slot* find(Key key) const;
    void* make(Key key);
    void* make(Slot& s);

    TPageList& contract_;
    std::vector<std::unique_ptr<Slot>> slots_; // in the order of their entries
    std::unordered_map<Key, Slot*> byKey_;
    struct Owned {
        void* object;
        void (*destroy)(void*);
    };
    std::vector<Owned> owned_;
};

// What an entry's maker and finish are given: the page context, the pictures, the registry,
// and how a page made after the window takes what it would hold had it been made with it.
class TPageMaking {
public:
    TPageMaking(TPageContext& ctx, TImageLists& images, TPageRegistry& pages) : Ctx(ctx), Images(images), Pages(pages) {}
    virtual ~TPageMaking() = default;
    TPageContext& Ctx;
    TImageLists& Images;
    TPageRegistry& Pages;

    // The entries of the binding table for these pages (numbers), then the units.
    virtual void finishPages(std::initializer_list<int> pages) = 0;
    virtual void finishTab(int tab) = 0;
    // Only the entries for the tab's controls, then the units: for a tab whose entries run the
    // handlers of models, which ran them with the window's language application.
    virtual void finishTabControls(int tab) = 0;
    // A page that keeps values in the settings file: join adds its steps of the settings model
    // to the settings loader's lists (CollectSettings, ApplySettings, storage/SettingsLoader.h).
    virtual void joinSettings(const std::function<void(TSettingsLoader&)>& join) = 0;
    // A page that keeps settings or tank values, or paints at the paint stage: make builds it, its
    // constructor adds its steps to the ordered lists (the settings loader's, the tank model's
    // copies, the window's paint stage), and it takes now what it would hold had it been made with
    // the window. Until then its steps do not exist, so nothing of it is copied into a tank
    // record or the settings model.
    virtual void joinSteps(const std::function<void()>& make) = 0;
    template <typename T>
    std::function<T*()> madeLate(std::function<T*()> make) {
        return [this, make = std::move(make)] {
            T* made = nullptr;
            joinSteps([&] { made = make(); });
            return made;
        };
    }
    // The tank whose values a page made now takes (-1: none yet, before the paint stage or
    // without tanks).
    virtual int tankOnShow() const = 0;
    // Whether the pages have taken the values of a settings file.
    virtual bool settingsApplied() const = 0;
};

// The sheets of these pages of the main page control, in their order.
template <size_t N>
std::array<QWidget*, N> PageSheets(TPageMaking& m, const int (&numbers)[N]) {
    std::array<QWidget*, N> sheets{};
    for (size_t i = 0; i < N; ++i) sheets[i] = m.Ctx.Host.page(numbers[i]);
    return sheets;
}

// The entry of page T, defined in T's own file: adds T to m.Pages. The window's list of them is
// app/PageSet.h.
template <typename T>
void PageEntry(TPageMaking& m);
using TPageEntry = void (*)(TPageMaking&);
