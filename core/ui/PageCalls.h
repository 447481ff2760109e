#pragma once
// The calls one page makes of another (core/ui/*Calls.h), in one table with an entry per
// interface. The window fills each entry when it makes its pages (app/Pages.cpp) with what hands
// out the page that implements it, making that page first when it is not made yet. An interface
// joins with one line in TPageCalls below and one where the window makes its page; a call
// through an interface the table does not list does not compile.
#include <functional>
#include <tuple>
#include <utility>

template <typename... Interfaces>
class TCallTable {
public:
    // get returns a pointer to what implements I (a page, or a stand-alone object).
    template <typename I, typename Get>
    void provide(Get get) {
        entry<I>() = [get = std::move(get)]() -> I& { return *get(); };
    }
    // What implements I; the window has filled every entry before a page is made.
    template <typename I>
    I& get() const {
        return std::get<std::function<I&()>>(entries_)();
    }
    // Every entry is filled.
    bool complete() const { return (static_cast<bool>(std::get<std::function<Interfaces&()>>(entries_)) && ...); }

private:
    template <typename I>
    std::function<I&()>& entry() {
        return std::get<std::function<I&()>>(entries_);
    }
    std::tuple<std::function<Interfaces&()>...> entries_;
};

class ISaltingPage;
class IFaqPage;
class ITargetsSheet;
class ITanksTab;
class IRecipeTab;
class ILiquidDosing;
class IConsumption;
class ICaAlkMg;
class ICaMgInfo;
class IIonicBalance;
class IRecipeInUse;
class IWebUpdate;
class IAccountCalls;
class IUnitSettings;
class IInfoForm;
class IJournal;
class IEntryForm;
class IFirstStartWizard;
class QFileDialog;

using TPageCalls = TCallTable<ISaltingPage, IFaqPage, ITargetsSheet, ITanksTab, IRecipeTab, ILiquidDosing, IConsumption, ICaAlkMg,
                              ICaMgInfo, IIonicBalance, IRecipeInUse, IWebUpdate, IAccountCalls, IUnitSettings, IInfoForm,
                              IFirstStartWizard, IJournal, IEntryForm, QFileDialog>;
