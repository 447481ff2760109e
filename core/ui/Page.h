#pragma once
// The contract between the window and its pages: the window keeps the pages made so far in one
// list and tells each what happened to the whole window; a page overrides what it follows.
#include <QObject>
#include <QPointer>
#include <vector>

class TLanguageApplication;
class TTanksModel;
class TUnitSettingsModel;

class TPage {
public:
    virtual ~TPage() = default;
    // A tank became current and its pages are painted.
    virtual void tankShown(int TI) { (void)TI; }
    // No tank is current any more: the page shows nothing of one.
    virtual void clear() {}
    // The texts of the current language have been applied to the window.
    virtual void retranslate() {}
    // The unit system, the alkalinity unit or the dosing unit changed.
    virtual void unitsChanged() {}
};

class TPageList {
public:
    // From now on the list follows the tank switch, the language application and the unit switch:
    // its pages are told after whatever subscribed to them before this call.
    void follow(const TLanguageApplication& language, const TTanksModel& tanks, const TUnitSettingsModel& units);
    // page, which lives as long as lifetime (the page's own object), is told from now on, after
    // the pages added before it.
    void add(TPage& page, QObject& lifetime);
    // Whether page is told (added, and its object still there).
    bool holds(const TPage& page) const;

private:
    template <typename Tell>
    void tellEach(Tell tell);
    struct Entry {
        TPage* page;
        QPointer<QObject> lifetime;
    };
    std::vector<Entry> pages_;
    QObject context_; // the connections go with the list
};
