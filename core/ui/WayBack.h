#pragma once
// The way back of a jump into a settings tab: the page (and the settings page's tab) shown before
// the jump, to which the way back returns, and the news that the user took it.
#include <QObject>

class TWayBack : public QObject {
    Q_OBJECT
public:
    // A jump leaves page, with the settings page on tab, for a settings tab.
    void remember(int page, int tab);
    int page() const { return page_; }
    int tab() const { return tab_; }
    // The user took the way back from settings tab `tab` (the window shows the origin again
    // where the tab offers one).
    void taken(int tab);

Q_SIGNALS:
    void returnedFromSettings(int tab);

private:
    int page_ = 0;
    int tab_ = 0;
};
