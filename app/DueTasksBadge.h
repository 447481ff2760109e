#pragma once
// The main menu's count of the current tank's due tasks: it follows the calendar in memory, whether
// the calendar page is made or not, after every tank switch and whenever the page shows its
// calendar; no tank, no count.
#include <QObject>
#include <QPointer>

class CalendarPage;
class TBadge;
class TTanksModel;
struct AppState;

class TDueTasksBadge : public QObject {
public:
    TDueTasksBadge(QObject* parent, const AppState& state, const TTanksModel& tanks, TBadge* badge);
    // The calendar page, made: the count follows its shows and counts on its day.
    void follow(CalendarPage& page);
    void paint();

private:
    const AppState& state_;
    QPointer<TBadge> badge_;
    QPointer<CalendarPage> page_;
};
