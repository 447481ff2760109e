/*
 * Recounts the current tank's due tasks after a tank change or a show of the calendar, and paints
 * the number on the badge.
 */
#include "app/DueTasksBadge.h"

#include "core/AppState.h"
#include "core/DateTime.h"
#include "core/ui/PageContext.h"
#include "core/ui/TanksModel.h"
#include "core/ui/widgets/Controls.h"
#include "journal/Calendar.h"
#include "journal/ui/CalendarPage.h"

TDueTasksBadge::TDueTasksBadge(QObject* parent, const AppState& state, const TTanksModel& tanks, TBadge* badge)
    : QObject(parent), state_(state), badge_(badge) {
    connect(&tanks, &TTanksModel::currentTankChanged, this, &TDueTasksBadge::paint);
}

void TDueTasksBadge::follow(CalendarPage& page) {
    page_ = &page;
    connect(&page, &CalendarPage::calendarShown, this, &TDueTasksBadge::paint);
}

void TDueTasksBadge::paint() {
    if (!badge_) return;
    // A negative index means no tank, hence zero; until a page is followed, the day comes from the
    // free function Now().
    const int n = state_.CurrentTankIndex < 0 ? 0 : DueTaskCount(state_.LocalCalendar, CalDay(page_ ? page_->Now() : Now()));
    badge_->setValue(n);
    badge_->setVisible(n > 0);
}
