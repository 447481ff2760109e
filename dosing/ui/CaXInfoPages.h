#pragma once
// The knowledge pages around the calcium reactor and kalkwasser, reached from the Ca/Alk/Mg
// assistant (page 14): how a reactor works (19), how to adjust it (21), what to do when the
// values are too high (22), how lime water works (23) and what it takes to adjust Ca, Alk and
// Mg (25). Pages 19, 21 and 23 show a drawing whose parts explain themselves under the mouse.
// The assistant's links and buttons to these pages and to the reactor (20) and kalkwasser (24)
// calculators run the navigation handlers registered here by name.
#include <QObject>
#include <array>

#include "core/ui/PageContext.h"
#include "core/ui/Page.h"

class QWidget;

class CaXInfoPages : public QObject, public TPage {
    Q_OBJECT
public:
    // pages: the main page control's pages 19, 21, 22, 23 and 25.
    CaXInfoPages(TPageContext& ctx, const std::array<QWidget*, 5>& pages);

private:
    void build(const std::array<QWidget*, 5>& pages);
    TPageContext& ctx_;
};
