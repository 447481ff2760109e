/*
 * Shows a placeholder line on a page that has no content of its own. An event filter on the page
 * triggers the check, PageIsEmpty decides, and showWhileEmpty makes, shows or hides the label. The
 * note is a child of the page and goes with it.
 */
#include "core/ui/NotBuiltNote.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "core/ui/PageContext.h"
#include "i18n/TextTable.h"
#include "core/ui/LanguageApplication.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr char kShellControlProperty[] = "ShellControl";
constexpr int kRowPageNotBuilt = 2001;
} // namespace

void MarkShellControl(QWidget* control) { control->setProperty(kShellControlProperty, true); }

TNotBuiltNote::TNotBuiltNote(QWidget* page, const TLanguageApplication& language) : QObject(page), page_(page) {
    page->installEventFilter(this);
    connect(&language, &TLanguageApplication::applied, this, [this] {
        // Without a label there is nothing to update: one made later takes its text in the
        // language current then.
        if (label_) label_->setText(UiText(kRowPageNotBuilt));
    });
}

bool TNotBuiltNote::PageIsEmpty() const {
    for (QObject* o : page_->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Skips objects that are not widgets, such as layouts and this note, as well as separate
        // windows and hidden controls. Only direct children are looked at.
        if (!w || w == label_ || w->isWindow() || w->isHidden() || w->property(kShellControlProperty).toBool()) continue;
        return false;
    }
    return true;
}

bool TNotBuiltNote::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_) {
        if (event->type() == QEvent::Show) showWhileEmpty();
        // A control added now is being made: look once it is done.
        else if (event->type() == QEvent::ChildAdded && !pending_) {
            // Merges a burst of added controls into one check when control returns to the event
            // loop. ChildAdded arrives while the child is still being constructed, so its type and
            // marks cannot be read yet. Making the label triggers one more check, which finds the
            // label and stops there.
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (page_->isVisible()) showWhileEmpty();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void TNotBuiltNote::showWhileEmpty() {
    if (!PageIsEmpty()) {
        if (label_) label_->hide();
        return;
    }
    if (!label_) {
        label_ = new QLabel(page_);
        label_->setObjectName(QStringLiteral("LPageNotBuiltYet"));
        label_->setGeometry(80, 60, 600, 28);
        SetTextStyle(label_, u"color: #50606e; font-size: 15px;");
        label_->setText(UiText(kRowPageNotBuilt));
    }
    // Needed because a child added to a page that is already visible stays hidden until it is
    // shown.
    label_->show();
}
