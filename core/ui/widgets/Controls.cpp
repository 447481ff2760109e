/*
 * Implements the program's small controls on top of Qt widgets, together with the number commit
 * and border painting they share. A typed number is parsed and judged on each keystroke, and on
 * Return, on loss of focus or before certain clicks the commit takes it, replaces it or refuses it
 * and brings back the value from before the edit. Labels and images call CommitFocusedEditor
 * before they report a click, so a click handler reads committed values. Other controls wrap combo
 * boxes, radio groups, pages and bars, and differ in whether a change made in code raises their
 * signal.
 */
#include "core/ui/widgets/Controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <utility>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Numbers.h"
#include "i18n/TextTable.h"
#include "core/ui/widgets/TextStyle.h"

namespace {
constexpr char kTagProperty[] = "Tag";
// Bounds the spin box's own range and caps the design range, so a design limit can't lie beyond
// what the spin box can hold.
constexpr double kUnlimited = 1e15;
constexpr int kTextNotANumber = 1993;
constexpr int kTextNotWhole = 3000;
constexpr int kTextOutOfRange = 3001;
const QColor kRefusedColor(0xD0, 0x1C, 0x1C);

// A hint's text in the tooltip's markup. Most hints hold none of the characters markup escapes:
// those are taken as they are (the escaping itself copies the text character by character).
QString htmlEscaped(const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&') || c == QLatin1Char('"')) return text.toHtmlEscaped();
    return text;
}
} // namespace

void SetTag(QObject* control, int tag) { control->setProperty(kTagProperty, tag); }
// A control whose tag was never set reads as 0, because an invalid property converts to 0.
int Tag(const QObject* control) { return control->property(kTagProperty).toInt(); }

// The title part of a hint: "Save|Writes the file" gives "Save". A hint without a bar is returned
// whole.
QString ShortHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString Hint(const QWidget* control) { return control->property("Hint").toString(); }

// Only the first bar divides, so "A|B|C" gives "B|C". Without a bar this equals ShortHint, which
// SetHint uses to show such a hint once.
QString LongHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// The raw hint is kept in a property next to the tooltip, since the tooltip holds markup from
// which the text with its bar could not be read back.
void SetHint(QWidget* control, const QString& hint) {
    control->setProperty("Hint", hint);
    // An empty hint has to clear the tooltip; the markup below would otherwise leave a tooltip of
    // empty tags.
    if (hint.isEmpty()) {
        control->setToolTip({});
        return;
    }
    // A hint without "|" is title and body at once: it shows once, as the body.
    const auto markup = [](const QString& text) {
        // Escaping comes first, or the inserted line breaks would be escaped too. "\r\n" is
        // replaced before the lone "\n", which would otherwise leave the "\r" behind in the text.
        return htmlEscaped(text).replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    };
    const QString title = ShortHint(hint), body = LongHint(hint);
    // Both parts go into one arg call, which fills the places in a single pass; with chained calls
    // a "%2" inside the title would be replaced by the body.
    control->setToolTip(title == body ? QStringLiteral("<p>%1</p>").arg(markup(body))
                                      : QStringLiteral("<b>%1</b><p>%2</p>").arg(markup(title), markup(body)));
}

// ---------------------------------------------------------------------------------------------

CommittedNumber CommitTypedNumber(const QString& typed, const EditorRange& range, int decimals) {
    // The checks run in a fixed order: readable, whole where needed, rounded to the editor's
    // decimals, then the range. The range thus sees the rounded value: with one decimal and a
    // maximum of 10, a typed 10.04 becomes 10.0 and is taken.
    const EditedRealText r = ReadEditedReal(typed);
    if (r.state == EditedReal::Incomplete) return {CommitOutcome::Unchanged, 0};
    if (r.state != EditedReal::Number) return {CommitOutcome::NotANumber, 0};
    double v = r.value;
    // The separator itself counts, not the digits after it, so "5.0" is refused as well in a
    // whole-number editor that does not round.
    if (decimals <= 0 && r.separator) {
        if (!range.roundsToWhole) return {CommitOutcome::NotWhole, 0};
        // In the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5
        // becomes 4.
        v = std::nearbyint(v);
    } else if (r.decimals > decimals) {
        v = RoundFloat(v, std::max(decimals, 0));
    }
    // The maximum is tested before any replacement, so a value above it is refused whatever the
    // "becomes" settings say. An infinite or NaN value ends here too.
    if (!std::isfinite(v) || v > range.maximum) return {CommitOutcome::OutOfRange, 0};
    // Replacement has two modes. Normally every value under the minimum becomes the set value.
    // With a limit, only values at or below it do: for minimum 1 and limit 0, a typed 0 is
    // replaced, while 0.5 falls through to the next check and is refused.
    if (range.belowBecomes && (range.becomesOnlyAtOrBelow ? v <= range.becomesLimit : v < range.minimum))
        return {CommitOutcome::Became, range.becomes};
    if (v < range.minimum) return {CommitOutcome::OutOfRange, 0};
    return {CommitOutcome::Taken, v == 0 ? 0.0 : v}; // no "-0"
}

// The text is empty for outcomes that are not refusals. The limits are written with the caller's
// separator, so they look like the numbers the user types.
QString RefusalText(const CommittedNumber& c, const EditorRange& range, QChar separator) {
    switch (c.outcome) {
    case CommitOutcome::NotANumber: return UiText(kTextNotANumber);
    case CommitOutcome::NotWhole: return UiText(kTextNotWhole);
    case CommitOutcome::OutOfRange:
        return UiText(kTextOutOfRange).arg(FormatRealGeneral(range.minimum, separator), FormatRealGeneral(range.maximum, separator));
    default: return {};
    }
}

// ---------------------------------------------------------------------------------------------

TFloatSpinEdit::TFloatSpinEdit(QWidget* parent, int decimals, double step)
    : QDoubleSpinBox(parent) {
    // The decimals first: the text is formatted there, and the wide range after it is rounded
    // once, to these decimals.
    setDecimals(decimals);
    setSingleStep(step);
    // The spin box itself gets the wide range because it would clamp values set in code. The
    // narrower design range is applied only by validate, the commit and stepBy.
    setRange(-kUnlimited, kUnlimited);
    // With tracking on, valueChanged comes while the user is still typing, so Change can run for
    // values that are not committed yet.
    setKeyboardTracking(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    // valueChanged does not tell user and code apart, so setting a different value in code raises
    // Change as well.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] { Q_EMIT Change(); });
    // textEdited comes before the spin box reads the new text, textChanged after it.
    connect(lineEdit(), &QLineEdit::textEdited, this, &TFloatSpinEdit::textEdited);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TFloatSpinEdit::textInterpreted);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TFloatSpinEdit::editingEnded);
}

// Only the limits are stored. The current value is not touched, even when it now lies outside
// them.
void TFloatSpinEdit::setDesignRange(double minimum, double maximum) {
    range_.minimum = std::max(minimum, -kUnlimited);
    range_.maximum = std::min(maximum, kUnlimited);
}

void TFloatSpinEdit::setBelowBecomes(double v) {
    range_.belowBecomes = true;
    range_.becomes = v;
}

// Builds on setBelowBecomes and narrows it: values between the limit and the minimum are no longer
// replaced but refused.
void TFloatSpinEdit::setAtOrBelowBecomes(double limit, double v) {
    setBelowBecomes(v);
    range_.becomesOnlyAtOrBelow = true;
    range_.becomesLimit = limit;
}

void TFloatSpinEdit::setRoundsToWhole(bool rounds) { range_.roundsToWhole = rounds; }

// Hides the spin box's own setValue so that a value set in code also becomes the one a refused
// edit returns to. It is read back because the spin box rounds to its decimals.
void TFloatSpinEdit::setValue(double v) {
    QDoubleSpinBox::setValue(v);
    valueBeforeEdit_ = value();
}

namespace {
// The line edit's text includes the prefix and suffix, which the number reader must not see: with
// the suffix " %", "12 %" becomes "12".
QString withoutAffixes(QString text, const QString& prefix, const QString& suffix) {
    if (!prefix.isEmpty() && text.startsWith(prefix)) text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix)) text.chop(suffix.size());
    return text;
}
} // namespace

// Only a number inside the design range is taken while the user types; anything else stays as
// typed (Intermediate) until the edit is committed.
QValidator::State TFloatSpinEdit::validate(QString& input, int& /*pos*/) const {
    const EditedRealText r = ReadEditedReal(withoutAffixes(input, prefix(), suffix()));
    if (r.separator && decimals() == 0) return QValidator::Intermediate; // refused, or rounded at the commit
    if (r.state != EditedReal::Number) return QValidator::Intermediate;  // shown as typed; refused if not a number
    if (r.decimals > decimals()) return QValidator::Invalid;             // the key is not taken, as always
    // Intermediate lets a number grow through values outside the range. With a range of 10 to 100,
    // "5" is not taken as a value yet but may be typed on to "50", which is.
    return r.value < range_.minimum || r.value > range_.maximum ? QValidator::Intermediate : QValidator::Acceptable;
}

double TFloatSpinEdit::valueFromText(const QString& text) const {
    // A text that is no number yields the present value, so a half-typed entry does not turn into
    // 0.
    const EditedRealText r = ReadEditedReal(withoutAffixes(text, prefix(), suffix()));
    return r.state == EditedReal::Number ? r.value : value();
}

// Nothing to mend: the spin box's own fixup drops group separators, which turns "1.026,5" into
// a number.
void TFloatSpinEdit::fixup(QString& /*input*/) const {}

// Refused as soon as it is typed: a text that cannot become a number, and a decimal separator
// in an editor of whole numbers that does not round. A number outside the range is told only
// when the edit is committed.
bool TFloatSpinEdit::refuses(const QString& text) const {
    const EditedRealText r = ReadEditedReal(withoutAffixes(text, prefix(), suffix()));
    return r.state == EditedReal::Refused || (r.separator && decimals() == 0 && !range_.roundsToWhole);
}

// Runs before the spin box reads the new text, so on the first keystroke value() is still the
// value from before the edit. That is the one to return to on refusal.
void TFloatSpinEdit::textEdited(const QString& text) {
    const bool starting = !editing_;
    if (starting) {
        editing_ = true;
        valueBeforeEdit_ = value();
        // What the user types is the value, also where its text reads as the shown rounding of
        // a value held for the editor (typing "143" over 142.8 shown as 143).
        linked_.held = false;
    }
    // A frame left from the last commit may still be waiting for its timer, which would otherwise
    // remove the frame in the middle of this edit.
    refusedTimer_.stop();
    const bool refused = refuses(text);
    // The reason is shown when a text turns bad, not again on each further key. The test for a new
    // edit is needed because refused_ can still be set from the previous commit.
    if (refused && (!refused_ || starting)) {
        const bool notANumber = ReadEditedReal(withoutAffixes(text, prefix(), suffix())).state == EditedReal::Refused;
        tellRefusal(UiText(notANumber ? kTextNotANumber : kTextNotWhole));
    } else if (!refused && refused_) {
        QToolTip::hideText();
    }
    // Must come last, since the tests above compare with the previous refused_.
    showRefused(refused);
}

// A refused text leaves the value as it was before the edit, while the text stays as typed.
void TFloatSpinEdit::textInterpreted() {
    // A refused text can follow one already taken. Over a value of 7, typing "12" sets 12; the "x"
    // of "12x" is then refused, the value goes back to 7 and the text stays "12x".
    if (!refused_ || !editing_ || value() == valueBeforeEdit_) return;
    QLineEdit* edit = lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    // Setting the value rewrites the text, which is why text and cursor were saved first.
    QDoubleSpinBox::setValue(valueBeforeEdit_);
    // Without the block, putting the typed text back would send textChanged and have it
    // interpreted once more.
    const QSignalBlocker block(edit);
    edit->setText(typed);
    edit->setCursorPosition(cursor);
}

// The commit of a typed text, before the spin box interprets it: a value taken or become is
// set (the text then reads as it), a refusal brings back the value from before the edit and
// says why. The spin box then finds an acceptable text and keeps it.
void TFloatSpinEdit::commitEdit() {
    // Only typed text is judged. Otherwise merely leaving an editor that holds a value set in code
    // outside the design range would raise a refusal. It also makes a second commit of the same
    // edit do nothing.
    if (!editing_) return;
    const CommittedNumber c = CommitTypedNumber(withoutAffixes(lineEdit()->text(), prefix(), suffix()), range_, decimals());
    switch (c.outcome) {
    case CommitOutcome::Taken:
    case CommitOutcome::Became:
        showRefused(false);
        QDoubleSpinBox::setValue(c.value);
        break;
    case CommitOutcome::Unchanged:
        // An incomplete entry is no error: the old value and its text return without a message.
        QDoubleSpinBox::setValue(valueBeforeEdit_);
        break;
    default:
        QDoubleSpinBox::setValue(valueBeforeEdit_);
        showRefused(true);
        tellRefusal(RefusalText(c, range_, locale().decimalPoint().front()));
        break;
    }
    // Read back after the switch, so the next refusal returns to what this commit left, with the
    // spin box's rounding applied.
    valueBeforeEdit_ = value();
    editing_ = false;
    // The text is acceptable again by now, so the frame is kept for a moment to show that the
    // entry was refused, and the timer then removes it.
    if (refused_) refusedTimer_.start(kRefusedFrameMs, this);
}

void TFloatSpinEdit::tellRefusal(const QString& reason) {
    QToolTip::showText(mapToGlobal(QPoint(0, height())), reason, this);
}

void TFloatSpinEdit::keyPressEvent(QKeyEvent* e) {
    // The commit goes first because the base class interprets the text and sends editingFinished;
    // its listeners then find the committed value.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) commitEdit();
    QDoubleSpinBox::keyPressEvent(e);
}

void TFloatSpinEdit::focusOutEvent(QFocusEvent* e) {
    // As with Return, the commit must precede the base class, which ends the edit when focus is
    // lost.
    commitEdit();
    QDoubleSpinBox::focusOutEvent(e);
}

void CommitFocusedEditor() {
    // Walks up from the focused widget, so the editor is also found when the focus is on a child
    // inside it. Needed where a click does not move the focus, as on a label: no focusOutEvent
    // would commit the typed text there.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* e = qobject_cast<TFloatSpinEdit*>(w)) {
            e->commitEdit();
            return;
        }
}

void TFloatSpinEdit::editingEnded() {
    editing_ = false;
    // Starting a running timer restarts it, so after a commit by Return the frame lasts one period
    // counted from here.
    if (refused_) refusedTimer_.start(kRefusedFrameMs, this);
}

void TFloatSpinEdit::timerEvent(QTimerEvent* e) {
    // The spin box runs timers of its own, such as the repeat while an arrow is held down; they
    // have to reach the base class.
    if (e->timerId() != refusedTimer_.timerId()) {
        QDoubleSpinBox::timerEvent(e);
        return;
    }
    // The timer repeats until stopped, and the frame is to be removed once.
    refusedTimer_.stop();
    showRefused(false);
}

// A step goes no further out of the design range than the value already is: it stops at the
// range's end, and a value set in code outside the range stays put when stepped outwards.
void TFloatSpinEdit::stepBy(int steps) {
    showRefused(false);
    // Example for a range of 0 to 10 and a step of 1: up from 9.5 would give 10.5 and stops at 10.
    // Up from 12, a value set in code, gives max(12, 10) and stays at 12, while down from 12 goes
    // to 11.
    const double from = value();
    const double to = from + steps * singleStep();
    double held = to;
    if (steps > 0 && to > range_.maximum) held = std::max(from, range_.maximum);
    if (steps < 0 && to < range_.minimum) held = std::min(from, range_.minimum);
    if (held == to) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    QDoubleSpinBox::setValue(held);
    selectAll();
}

void TFloatSpinEdit::showRefused(bool refused) {
    if (refused == refused_) return;
    refused_ = refused;
    update();
}

void TFloatSpinEdit::paintEvent(QPaintEvent* e) {
    QDoubleSpinBox::paintEvent(e);
    if (!refused_) return;
    QPainter p(this);
    p.setPen(QPen(kRefusedColor, 2));
    // The 2 pixel pen is centred on the line, so an inset of 1 keeps the whole stroke inside the
    // widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TFloatSpinEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QDoubleSpinBox::mouseDoubleClickEvent(e);
    Q_EMIT DblClick();
}

void TFloatSpinEdit::focusInEvent(QFocusEvent* e) {
    QDoubleSpinBox::focusInEvent(e);
    Q_EMIT Enter();
}

// ---------------------------------------------------------------------------------------------

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    // activated comes only from the user's choice, also when the same item is chosen again.
    // setItemIndex therefore does not run Change, unlike TRadioGroup::setItemIndex, which runs
    // Click.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT Change(); });
}

void TComboBox::setItemIndex(int index) { setCurrentIndex(index); }

// ---------------------------------------------------------------------------------------------

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
    group_->setExclusive(true);
    layout_->setContentsMargins(8, 4, 8, 4);
    layout_->setSpacing(2);
    connect(group_, &QButtonGroup::idToggled, this, &TRadioGroup::onToggled);
}

void TRadioGroup::setItems(const QStringList& items) {
    const int keep = index_;
    // buttons() returns a list of its own, so removing from the group inside the loop does not
    // disturb it.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    // Cleared before the rebuild: if the new list is too short for the old index, the group ends
    // with no choice, and Click is not sent.
    index_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        // The button's id is its row. Every later lookup by index relies on this.
        group_->addButton(b, i);
        layout_->addWidget(b);
    }
    // Rewriting the items keeps the chosen index without running Click.
    if (keep >= 0 && keep < items.size()) {
        const QSignalBlocker block(group_);
        group_->button(keep)->setChecked(true);
        index_ = keep;
    }
}

QStringList TRadioGroup::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << group_->button(i)->text();
    return out;
}

void TRadioGroup::setItemCaption(int index, const QString& caption) {
    if (QAbstractButton* b = group_->button(index)) b->setText(caption);
}

int TRadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* TRadioGroup::button(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

// An index out of range means no choice. Setting the current index again does nothing; any other
// change runs Click, also from code.
void TRadioGroup::setItemIndex(int index) {
    if (index == index_) return;
    if (index < 0 || index >= count()) {
        if (index_ >= 0) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for that one call.
            group_->setExclusive(false);
            group_->button(index_)->setChecked(false);
            group_->setExclusive(true);
        }
        index_ = -1;
        // Sent here because onToggled ignores the unchecking of a button.
        Q_EMIT Click();
        return;
    }
    group_->button(index)->setChecked(true); // onToggled records it and runs Click
}

void TRadioGroup::onToggled(int id, bool checked) {
    // Changing the choice toggles two buttons, the old one off and the new one on. Only the one
    // switched on counts, so Click runs once per change.
    if (!checked || id == index_) return;
    index_ = id;
    Q_EMIT Click();
}

// ---------------------------------------------------------------------------------------------

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::setHoverColors(const QColor& normalText, const QColor& hoverText, const QColor& hoverBackground) {
    normal_ = normalText;
    hover_ = hoverText;
    hoverBack_ = hoverBackground;
    // Until this is set, hovering leaves the label's palette alone.
    colored_ = true;
    applyColors(false);
}

void TLinkLabel::applyColors(bool hover) {
    if (!colored_) return;
    SetTextColor(this, hover ? hover_ : normal_);
    // With an invalid hover background only the text colour changes.
    const bool filled = hover && hoverBack_.isValid();
    if (filled) {
        QPalette p = palette();
        p.setColor(QPalette::Window, hoverBack_);
        setPalette(p);
    }
    // Leaving only turns the filling off. The hover colour stays in the palette but is no longer
    // painted.
    setAutoFillBackground(filled);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // A press that is dragged off the label and released outside is no click.
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    // The label takes no focus when clicked, so a number still being typed is committed before the
    // handler runs.
    CommitFocusedEditor();
    Q_EMIT clicked();
}

void TLinkLabel::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    applyColors(true);
    Q_EMIT mouseEntered();
}

void TLinkLabel::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    applyColors(false);
    Q_EMIT mouseLeft();
}

// ---------------------------------------------------------------------------------------------

TImage::TImage(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void TImage::setPicture(const QPixmap& picture) {
    // A picture comes from one of three sources: the label's pixmap, a lazy picture still to be
    // made, or an image painted here. Each setter clears the other two, or paintEvent and
    // picture() would pick the wrong one.
    image_ = QImage();
    lazy_ = TLazyPicture();
    pending_ = false;
    setPixmap(picture);
    // Takes the picture's size only while the widget has none of its own; 100 by 30 is what Qt
    // gives a new child widget.
    if (size().isEmpty() || size() == QSize(100, 30)) resize(picture.size());
}

void TImage::setPicture(const TLazyPicture& picture) {
    // Setting the same lazy picture again changes nothing. A null one goes on, so that it clears
    // the image.
    if (!picture.isNull() && picture.sameAs(lazy_)) return;
    if (picture.isMade()) {
        setPicture(picture.pixmap());
        // Set after the call, because the pixmap overload resets lazy_; without it the comparison
        // above would not recognise this picture next time.
        lazy_ = picture;
        return;
    }
    QLabel::clear();
    image_ = QImage();
    lazy_ = picture;
    // Making the pixmap waits for the first paint. Until then only the picture's size is used.
    pending_ = !picture.isNull();
    if (size().isEmpty() || size() == QSize(100, 30)) resize(picture.size());
    // The size hints now come from the pending picture, so a layout has to ask for them again.
    updateGeometry();
    update();
}

void TImage::setPicture(const QImage& picture) {
    clear();
    image_ = picture;
    if (size().isEmpty() || size() == QSize(100, 30)) resize(picture.size());
    update();
}

void TImage::clear() {
    lazy_ = TLazyPicture();
    pending_ = false;
    image_ = QImage();
    QLabel::clear();
    update();
}

QPixmap TImage::picture() const {
    // Asking for a pending picture makes it at once, but the label itself still gets it at its
    // next paint.
    if (pending_) return lazy_.pixmap();
    return image_.isNull() ? pixmap() : QPixmap::fromImage(image_);
}

// What the label's hints would be with the picture set: its size, the margins and the frame.
QSize TImage::pendingHint() const {
    // Keeps the layout from shifting when the first paint replaces the pending picture with the
    // real pixmap.
    const QMargins m = contentsMargins();
    const QSize s = lazy_.size() + QSize(2 * margin() + m.left() + m.right(), 2 * margin() + m.top() + m.bottom());
    return s.expandedTo(minimumSize());
}

QSize TImage::sizeHint() const { return pending_ ? pendingHint() : QLabel::sizeHint(); }

QSize TImage::minimumSizeHint() const { return pending_ ? pendingHint() : QLabel::minimumSizeHint(); }

void TImage::paintEvent(QPaintEvent* e) {
    if (pending_) {
        // From here on the hints come from the label again, which holds the pixmap after the next
        // line.
        pending_ = false;
        setPixmap(lazy_.pixmap());
    }
    if (image_.isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    // As a label paints its scaled contents.
    const QRect r = contentsRect();
    QPainter painter(this);
    // At equal size the image is drawn directly; otherwise it is scaled anew at each paint.
    if (r.size() == image_.size()) painter.drawImage(r.topLeft(), image_);
    else painter.drawImage(r.topLeft(), image_.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TImage::mousePressEvent(QMouseEvent* e) {
    QLabel::mousePressEvent(e);
    Q_EMIT mouseDown(e->button(), e->modifiers());
}

void TImage::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    CommitFocusedEditor();
    Q_EMIT clicked();
}

void TImage::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    Q_EMIT mouseEntered();
}

void TImage::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    Q_EMIT mouseLeft();
}

// ---------------------------------------------------------------------------------------------

namespace {
// The glass of the main menu's buttons: light above the middle, dark below it.
QBrush glassBrush() {
    QLinearGradient glass(0, 0, 0, 1);
    // Coordinates from 0 to 1 are stretched over the filled shape, so one brush fits buttons of
    // any size. The stops at 0.5 and 0.51 give the sharp edge in the middle.
    glass.setCoordinateMode(QGradient::ObjectBoundingMode);
    glass.setStops({{0, QColor(255, 255, 255, 60)}, {0.5, QColor(255, 255, 255, 18)},
                    {0.51, QColor(0, 0, 0, 40)}, {1, QColor(0, 0, 0, 10)}});
    return glass;
}
} // namespace

TGlassButton::TGlassButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

void TGlassButton::setHover(bool hover) {
    hover_ = hover;
    update();
}

void TGlassButton::paintEvent(QPaintEvent* /*e*/) {
    // Shared by all these buttons and built at the first paint.
    static const BorderLook glass{QColor(255, 255, 255, 70), 1, 6, glassBrush()};
    QPainter p(this);
    PaintBorder(p, rect(), glass);
    // The caption left-aligned inside the border and a padding of 2 by 10 pixels: silver
    // (192, 192, 192), and sky blue (166, 202, 240) in bold while hovered.
    QRect text = rect().adjusted(11, 3, -11, -3);
    if (isDown() || isChecked())
        text.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, nullptr, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, nullptr, this));
    // A copy is made bold, so the widget's own font does not change with the hover.
    QFont f = font();
    f.setBold(hover_);
    p.setFont(f);
    p.setPen(hover_ ? QColor(166, 202, 240) : QColor(192, 192, 192));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    // Where the style hides shortcut underlines, the "&" is still removed from the caption but no
    // line is drawn.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this)) flags |= Qt::TextHideMnemonic;
    p.drawText(text, flags, this->text());
}

void TGlassButton::enterEvent(QEnterEvent* e) {
    QPushButton::enterEvent(e);
    setHover(true);
    Q_EMIT mouseEntered();
}

void TGlassButton::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    setHover(false);
    Q_EMIT mouseLeft();
}

// ---------------------------------------------------------------------------------------------

// The style sheet's drawing: the background fills the path through the middle of the border;
// each edge is a rectangle between its corners, and each corner two 45 degree arcs, one of
// each edge it joins.
void PaintBorder(QPainter& p, const QRect& rect, const BorderLook& look) {
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // A radius of 6 needs 12 pixels both ways: a 12 by 12 rectangle keeps its round corners, a 20
    // by 11 one gets square ones.
    const int bw = look.width;
    // Corners that do not fit are square, as in a style sheet.
    const int r = 2 * look.radius > std::min(rect.width(), rect.height()) ? 0 : look.radius;
    const qreal half = bw / 2.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (look.background.style() != Qt::NoBrush) {
        if (r > 0) {
            QPainterPath inside;
            // The path runs along the middle of the border, so its radius shrinks by half the
            // border: 6 with a width of 1 gives 5.5.
            inside.addRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), r - half, r - half);
            p.fillPath(inside, look.background);
        } else {
            p.fillRect(rect, look.background);
        }
    }
    if (bw > 0) {
        // The edges are filled rectangles; a pen would add its own width to them. They stop r
        // short of each corner, where the arcs take over.
        p.setPen(Qt::NoPen);
        p.setBrush(look.color);
        p.drawRect(QRectF(x + r, y + h - bw, w - 2 * r, bw));
        p.drawRect(QRectF(x + w - bw, y + r, bw, h - 2 * r));
        p.drawRect(QRectF(x, y + r, bw, h - 2 * r));
        p.drawRect(QRectF(x + r, y, w - 2 * r, bw));
    }
    if (bw > 0 && r > 0) {
        p.setPen(QPen(look.color, bw, Qt::SolidLine, Qt::SquareCap));
        p.setBrush(Qt::NoBrush);
        // Diameter of the circle through the middle of the stroke: radius 6 and width 1 give 11.
        // The rectangles are inset by half the width, so the stroke reaches exactly to the outer
        // edge.
        const qreal d = 2 * r - bw;
        const QRectF topLeft(x + half, y + half, d, d), topRight(x + w - 2 * r + half, y + half, d, d),
            bottomLeft(x + half, y + h - 2 * r + half, d, d), bottomRight(x + w - 2 * r + half, y + h - 2 * r + half, d, d);
        // Qt counts arc angles in sixteenths of a degree, from three o'clock and
        // counter-clockwise. The arcs below come in pairs for the bottom, right, left and top
        // edge, each covering the half of a corner next to its edge.
        constexpr int deg = 16;
        p.drawArc(bottomLeft, -90 * deg, -45 * deg);
        p.drawArc(bottomRight, -90 * deg, 45 * deg);
        p.drawArc(topRight, 45 * deg, -45 * deg);
        p.drawArc(bottomRight, 315 * deg, 45 * deg);
        p.drawArc(topLeft, 135 * deg, 45 * deg);
        p.drawArc(bottomLeft, 180 * deg, 45 * deg);
        p.drawArc(topLeft, 135 * deg, -45 * deg);
        p.drawArc(topRight, 45 * deg, 45 * deg);
    }
    p.restore();
}

TBorderFrame::TBorderFrame(const BorderLook& look, QWidget* parent) : QFrame(parent), look_(look) {}

void TBorderFrame::paintEvent(QPaintEvent* /*e*/) {
    QPainter p(this);
    PaintBorder(p, rect(), look_);
}

// ---------------------------------------------------------------------------------------------

TExpanderPanel::TExpanderPanel(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(new QLabel(caption)), toggle_(new QToolButton), content_(new QWidget) {
    setFrameShape(QFrame::StyledPanel);
    // Without a focus policy the panel could not get the focus, and its keyDown would not come
    // from keys pressed on the panel itself.
    setFocusPolicy(Qt::StrongFocus);
    // The child widgets are made without a parent; adding them to the layouts gives them one,
    // which then deletes them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("ExpanderBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    toggle_->setArrowType(Qt::UpArrow);
    toggle_->setAutoRaise(true);
    barLayout->addWidget(toggle_);
    barLayout->addWidget(caption_, 1);
    outer->addWidget(bar);
    outer->addWidget(content_, 1);
    connect(toggle_, &QToolButton::clicked, this, [this] {
        // Sent while the content is still visible, and only for a click on the arrow; setExpanded
        // called from code does not send it.
        if (expanded_) Q_EMIT startCollapse();
        setExpanded(!expanded_);
    });
}

void TExpanderPanel::setCaption(const QString& caption) { caption_->setText(caption); }

void TExpanderPanel::setExpanded(bool expanded) {
    expanded_ = expanded;
    content_->setVisible(expanded);
    toggle_->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
}

void TExpanderPanel::keyPressEvent(QKeyEvent* e) {
    Q_EMIT keyDown(e->key());
    QFrame::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

TBadge::TBadge(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setFixedSize(22, 22);
    // The corner radius is half of the fixed 22 pixels, which makes the badge a circle. Changing
    // one means changing the other.
    setStyleSheet(QStringLiteral("background: #d9534f; color: white; border-radius: 11px; font-weight: bold;"));
    setValue(0);
}

void TBadge::setValue(int value) {
    value_ = value;
    setText(QString::number(value));
}

// ---------------------------------------------------------------------------------------------

TPageControl::TPageControl(QWidget* parent) : QStackedWidget(parent) { setFocusPolicy(Qt::ClickFocus); }

void TPageControl::setTabIndex(int index) {
    // Comes before the switch, so a listener can prepare the page before it is seen. It is also
    // sent when the page is already the current one. An index out of range sends nothing, and the
    // stack then ignores it.
    if (index >= 0 && index < count()) Q_EMIT aboutToShow(index);
    setCurrentIndex(index);
}

bool TPageControl::event(QEvent* e) {
    // Ctrl+Tab reaches a widget as a shortcut override before focus handling takes it.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && (k->modifiers() & Qt::ControlModifier)) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent handles.
            e->accept();
            return true;
        }
    }
    return QStackedWidget::event(e);
}

void TPageControl::keyPressEvent(QKeyEvent* e) {
    const bool ctrlTab = (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier);
    // Arrow keys that a child does not use travel up to this control. They turn the page only when
    // the control itself has the focus.
    const bool arrow = hasFocus() && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right ||
                                      e->key() == Qt::Key_Up || e->key() == Qt::Key_Down);
    if (ctrlTab || arrow) {
        // Qt reports Shift+Tab as Backtab, hence the separate key.
        const int step = (e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ||
                          e->key() == Qt::Key_Left || e->key() == Qt::Key_Up) ? -1 : 1;
        // Adding count() keeps the remainder from going negative: with 5 pages, back from 0 gives
        // (0 - 1 + 5) % 5 = 4, and forward from 4 gives 0.
        if (count() > 0) setTabIndex((currentIndex() + step + count()) % count());
        Q_EMIT Change();
        e->accept();
        return;
    }
    QStackedWidget::keyPressEvent(e);
}

void TBadge::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

// The target is also the parent, so the timer is deleted with it and target_ stays valid.
TBlinkTimer::TBlinkTimer(QWidget* target, int intervalMs) : QObject(target), target_(target), timer_(new QTimer(this)) {
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &TBlinkTimer::tick);
}

void TBlinkTimer::start() {
    // The target's tag is the switch that tick reads: code that knows only the target can set it
    // to 0, and the next tick hides it and stops the timer.
    SetTag(target_, 1);
    target_->show();
    timer_->start();
}

void TBlinkTimer::stop() {
    SetTag(target_, 0);
    target_->hide();
    timer_->stop();
}

bool TBlinkTimer::isActive() const { return timer_->isActive(); }

void TBlinkTimer::tick() {
    if (Tag(target_) >= 1) {
        // By its own state, not by whether its window is on the screen.
        target_->setVisible(target_->isHidden());
        return;
    }
    target_->hide();
    timer_->stop();
}

TPercentBar::TPercentBar(QWidget* parent) : QWidget(parent), color_(QColor(90, 138, 197)) {
    setMinimumHeight(12);
}

void TPercentBar::setPosition(int position) {
    if (position == position_) return;
    // Stored as given, also above the maximum; only the painted bar is limited.
    position_ = position;
    update();
}

void TPercentBar::setMaximum(int maximum) {
    // At least 1, because painting divides by it.
    maximum_ = std::max(1, maximum);
    update();
}

void TPercentBar::setBarColor(const QColor& color) {
    color_ = color;
    update();
}

void TPercentBar::setTextVisible(bool visible) {
    textVisible_ = visible;
    update();
}

// Shows the position itself, not its share of the maximum: 120 of 100 reads "120 %".
QString TPercentBar::text() const { return textVisible_ ? QString::number(position_) + QStringLiteral(" %") : QString(); }

void TPercentBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A rectangle drawn with a 1 pixel pen covers one pixel more than its width and height, so the
    // frame is made smaller to stay inside.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(frame, palette().base());
    // Multiplied before dividing, as these are integers. A widget 102 wide has a frame of 101 and
    // 100 pixels to fill, so 37 of 100 fills 37. A position of 120 fills all 100, in red, and a
    // negative one fills nothing.
    const int filled = std::clamp(position_, 0, maximum_) * (frame.width() - 1) / maximum_;
    p.fillRect(QRect(frame.left() + 1, frame.top() + 1, filled, frame.height() - 1), position_ > maximum_ ? QColor(220, 60, 50) : color_);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(frame, Qt::AlignCenter, text());
}
