#include "core/ui/NotBuiltNote.h"

#include <QEvent>
#include <QTimer>

#include "core/ui/PageContext.h"
#include "i18n/TextTable.h"

namespace {
constexpr char kShellControlProperty[] = "ShellControl";
constexpr int kRowPageNotBuilt = 2001;
} // namespace

void MarkShellControl(QWidget* control) { control->setProperty(kShellControlProperty, true); }

TNotBuiltNote::TNotBuiltNote(QWidget* page, TPageEvents& events) : QLabel(page), page_(page) {
    setObjectName(QStringLiteral("LPageNotBuiltYet"));
    setGeometry(80, 60, 600, 28);
    setStyleSheet(QStringLiteral("color: #50606e; font-size: 15px;"));
    setText(UiText(kRowPageNotBuilt));
    hide();
    page->installEventFilter(this);
    connect(&events, &TPageEvents::languageChanged, this, [this] { setText(UiText(kRowPageNotBuilt)); });
}

bool TNotBuiltNote::PageIsEmpty() const {
    for (QObject* o : page_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == this || w->isWindow() || w->isHidden() || w->property(kShellControlProperty).toBool()) continue;
        return false;
    }
    return true;
}

bool TNotBuiltNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::Show) showWhileEmpty();
        // A control added now is being made: look once it is done.
        else if (event->type() == QEvent::ChildAdded && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (page_->isVisible()) showWhileEmpty();
            });
        }
    }
    return QLabel::eventFilter(watched, event);
}

void TNotBuiltNote::showWhileEmpty() { setVisible(PageIsEmpty()); }
