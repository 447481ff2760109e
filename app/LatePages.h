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
#include "core/ui/PageRegistry.h"

class QWidget;

class TLatePages : public TPageMaking {
public:
    // settingsApplied: the pages have taken the values of a settings file; paintStageDone: the
    // start-up's paint stage has run.
    TLatePages(TPageContext& ctx, TImageLists& images, TPageRegistry& registry, const std::array<QWidget*, Page::Count>& pages,
               const std::array<QWidget*, SettingsTab::Count>& tabs, const bool& settingsApplied, const bool& paintStageDone)
        : TPageMaking(ctx, images, registry), pages_(pages), tabs_(tabs), settingsApplied_(settingsApplied),
          paintStageDone_(paintStageDone) {}

    void finishPages(std::initializer_list<int> pages) override;
    void finishTab(int tab) override;
    void finishTabControls(int tab) override;
    void joinSettings(const std::function<void(TSettingsLoader&)>& join) override;
    void joinSteps(const std::function<void()>& make) override;
    int tankOnShow() const override;
    bool settingsApplied() const override { return settingsApplied_; }

private:
    // The entries of these binding pages and those for the tab's controls, the units, the show.
    void finishTabOf(int tab, const QStringList& bindingPages);

    const std::array<QWidget*, Page::Count>& pages_;
    const std::array<QWidget*, SettingsTab::Count>& tabs_;
    const bool& settingsApplied_;
    const bool& paintStageDone_;
};
