#pragma once
// How a page made after the window (on its first show) takes what it would hold had it been made
// with it: its bindings and units, the settings the model kept, the values of the tank on show,
// its part of the paint stage. A handler it registers answers only once it exists: before, a call
// by name has nothing to do, since the page, made, shows what the models hold.
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>

#include "core/ui/PageContext.h"
#include "core/ui/PageNumbers.h"

class QWidget;

class TLatePages {
public:
    // settingsApplied: the pages have taken the values of a settings file; paintStageDone: the
    // start-up's paint stage has run.
    TLatePages(TPageContext& ctx, const std::array<QWidget*, Page::Count>& pages,
               const std::array<QWidget*, SettingsTab::Count>& tabs, const bool& settingsApplied,
               const bool& paintStageDone)
        : ctx_(ctx), pages_(pages), tabs_(tabs), settingsApplied_(settingsApplied), paintStageDone_(paintStageDone) {}

    // The entries of the binding table for these pages (numbers), then the units.
    void finishPages(std::initializer_list<int> pages);
    void finishTab(int tab);
    // Only the entries for the tab's controls, then the units: for a tab whose entries run the
    // handlers of models, which ran them with the window's language application.
    void finishTabControls(int tab);
    // A page that keeps values in the settings file: join adds its steps of the settings model
    // (TPageSteps::CollectSettings, ApplySettings) to the window's.
    void joinSettings(const std::function<void(TPageSteps&)>& join);
    // A page that keeps settings or tank values, or paints at the paint stage: make builds it, its
    // constructor adds its steps to the window's lists, and it takes now what it would hold had it
    // been made with the window. Until then its steps do not exist, so nothing of it is copied into
    // a tank record or the settings model.
    void joinSteps(const std::function<void()>& make);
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
    int tankOnShow() const;

private:
    // The entries of these binding pages and those for the tab's controls, the units, the show.
    void finishTabOf(int tab, const QStringList& bindingPages);

    TPageContext& ctx_;
    const std::array<QWidget*, Page::Count>& pages_;
    const std::array<QWidget*, SettingsTab::Count>& tabs_;
    const bool& settingsApplied_;
    const bool& paintStageDone_;
};
