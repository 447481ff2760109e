#pragma once
// How a page made after the window (on its first show) takes what it would hold had it been made
// with it: its bindings and units, the settings the model kept, the values of the tank on show,
// its part of the paint stage; and how the names it registers answer before it exists.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/ui/HandlerRegistry.h"
#include "core/ui/Names.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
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
    // The names such a page registers, which other code runs before it exists: the first call
    // makes the page (make), whose own handler then answers.
    void madeByNames(const std::function<void()>& make, std::initializer_list<const char*> handlers);
    // Names whose calls only bring what the page shows up to date (the settings loader's, the
    // language application's, the tank sheet's reruns): until the page exists a call waits, once
    // per name, and runs when the page is made, after it took its values. The waiting calls run
    // in the order of their last calls, so that the one that came last has the last word. The
    // late run is part of the page's taking of its values: it marks no tank as edited.
    template <typename T>
    void runWhenBuilt(TBuiltOnDemand<T>& page, std::initializer_list<const char*> handlers) {
        THandlerRegistry& registry = ctx_.Handlers;
        const auto waiting = std::make_shared<QStringList>();
        for (const char* h : handlers) {
            const QString name = QString::fromLatin1(h);
            registry.setMaker(name, [this, &registry, &page, name, waiting] {
                // Made, the page replaces this with its own handler; one it does not have is reported.
                if (page.built()) {
                    ReportUnresolvedName(TNameKind::Handler, name);
                    return;
                }
                if (waiting->isEmpty())
                    page.whenBuilt([this, &registry, waiting](T&) {
                        keepingTankMarks([&] {
                            for (const QString& call : std::exchange(*waiting, {})) registry.run(call);
                        });
                    });
                waiting->removeOne(name);
                waiting->append(name);
            });
        }
    }
    // The tank whose values a page made now takes (-1: none yet, before the paint stage or
    // without tanks).
    int tankOnShow() const;

private:
    // Runs call and gives every tank back the changed mark it had.
    void keepingTankMarks(const std::function<void()>& call);

    TPageContext& ctx_;
    const std::array<QWidget*, Page::Count>& pages_;
    const std::array<QWidget*, SettingsTab::Count>& tabs_;
    const bool& settingsApplied_;
    const bool& paintStageDone_;
};
