#include "core/ui/widgets/DateField.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include "core/TypedDate.h"
#include "core/ui/Dialogs.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"

namespace {
constexpr int kRowPartLetters = 4400; // "dd.mm.yyyy hh:mm" in the keeper's language
constexpr int kRowRefused = 4401;     // "%1" is no date in the order %2 ...
constexpr int kRowOrderHint = 4402;   // the field's hint: type the date as day, month, year: %1

QVector<TDatePart> partsOf(TDateField::Shows shows) {
    switch (shows) {
    case TDateField::Shows::Date: return {TDatePart::Day, TDatePart::Month, TDatePart::Year};
    case TDateField::Shows::DateAndTime:
        return {TDatePart::Day, TDatePart::Month, TDatePart::Year, TDatePart::Hour, TDatePart::Minute};
    case TDateField::Shows::Time: return {TDatePart::Hour, TDatePart::Minute};
    }
    return {};
}

// The letters of each part in the keeper's language: day, month, year, hour, minute.
QStringList partLetters() {
    QStringList letters;
    QString word;
    for (const QChar c : UiText(kRowPartLetters) + QLatin1Char(' ')) {
        if (c.isLetter()) {
            word += c;
        } else if (!word.isEmpty()) {
            letters << word;
            word.clear();
        }
    }
    const QStringList fallback = {QStringLiteral("dd"), QStringLiteral("mm"), QStringLiteral("yyyy"), QStringLiteral("hh"),
                                  QStringLiteral("mm")};
    return letters.size() == fallback.size() ? letters : fallback;
}

int letterIndex(TDatePart p) { return static_cast<int>(p); }

// What stands before a part in the shown text.
QString separatorBefore(TDatePart p, int index) {
    if (index == 0) return {};
    if (p == TDatePart::Hour) return QStringLiteral(" ");
    if (p == TDatePart::Minute) return QStringLiteral(":");
    return QStringLiteral(".");
}

int thisYear() { return QDate::currentDate().year(); }
} // namespace

TDateField::TDateField(Shows shows, QWidget* parent) : QDateTimeEdit(parent), shows_(shows) {
    setDisplayFormat(FormatOf(shows));
    setCalendarPopup(shows != Shows::Time);
    lineEdit()->installEventFilter(this);
    showOrderHint();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (settingOwn_) return;
        dropTyping();
        clearRefusal();
    });
    if (calendarPopup())
        connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] {
            dropTyping();
            clearRefusal();
        });
}

TDateField::~TDateField() = default;

QString TDateField::FormatOf(Shows shows) {
    switch (shows) {
    case Shows::Date: return QStringLiteral("dd.MM.yyyy");
    case Shows::DateAndTime: return QStringLiteral("dd.MM.yyyy HH:mm");
    case Shows::Time: return QStringLiteral("HH:mm");
    }
    return {};
}

QString TDateField::OrderText() const {
    const QStringList letters = partLetters();
    const QVector<TDatePart> parts = partsOf(shows_);
    QString text;
    for (int i = 0; i < parts.size(); ++i) text += separatorBefore(parts[i], i) + letters[letterIndex(parts[i])];
    return text;
}

void TDateField::showOrderHint() { setToolTip(UiText(kRowOrderHint).arg(OrderText())); }

QString TDateField::RefusalText() const { return UiText(kRowRefused).arg(refused_, OrderText()); }

void TDateField::setDate(QDate date) {
    dropTyping();
    clearRefusal();
    QDateTimeEdit::setDate(date);
}

void TDateField::setDateTime(const QDateTime& dateTime) {
    dropTyping();
    clearRefusal();
    QDateTimeEdit::setDateTime(dateTime);
}

void TDateField::setOwnDateTime(const QDateTime& value) {
    settingOwn_ = true;
    QDateTimeEdit::setDateTime(value);
    settingOwn_ = false;
}

// A refused text that the field replaced by its date (a click, the pop-up, the arrows) is gone.
bool TDateField::IsTaken() const { return refused_.isEmpty() || lineEdit()->text() != refused_; }

bool TDateField::EndTyping() {
    finishTyping();
    if (IsTaken()) clearRefusal();
    return IsTaken();
}

// --- Typing ----------------------------------------------------------------------------------

void TDateField::beginTyping() {
    clearRefusal();
    showOrderHint();
    // The typing starts at the part where the selection starts (a part clicked into is selected;
    // the whole text selected is typed over from the first part), or where the cursor stands: the
    // part after as many separators as stand before.
    const QLineEdit* text = lineEdit();
    const int at = text->hasSelectedText() ? text->selectionStart() : text->cursorPosition();
    const QString shown = text->text();
    const int parts = static_cast<int>(partsOf(shows_).size());
    int from = 0;
    for (int i = 0; i < at && i < shown.size(); ++i)
        if (!shown[i].isLetterOrNumber()) ++from;
    typing_ = std::make_unique<TDateTyping>(partsOf(shows_), std::min(from, parts - 1));
    typingBase_ = dateTime();
}

// Text that enters whole: its keys typed anew from the first part over the date the field held
// before, then taken as leaving the field takes them. A key the typing does not take refuses the
// text as it stands (on one line), and the field keeps that date.
void TDateField::enterText(const QString& text) {
    Q_EMIT touched();
    const QString keys = text.trimmed();
    if (isReadOnly() || keys.isEmpty()) return;
    if (!typing_) beginTyping();
    typing_ = std::make_unique<TDateTyping>(partsOf(shows_), 0);
    bool taken = true;
    for (const QChar c : keys) {
        taken = typing_->Type(c);
        if (!taken) break;
    }
    if (taken) {
        finishTyping();
        return;
    }
    typing_.reset();
    if (dateTime() != typingBase_) setOwnDateTime(typingBase_);
    refuse(keys.simplified());
}

// The paste of the field's context menu, which the spin box makes from its text's own menu, pastes
// through enterText.
void TDateField::pasteInto(QObject* menu) {
    auto* m = qobject_cast<QMenu*>(menu);
    if (!m) return;
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* a : m->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) != paste) continue;
        disconnect(a, &QAction::triggered, lineEdit(), nullptr);
        connect(a, &QAction::triggered, this, [this] { enterText(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
}

QString TDateField::partText(int i, bool withLetters) const {
    const TDatePart p = partsOf(shows_)[i];
    const QString digits = typing_ ? typing_->Digits(i) : QString();
    const bool typed = typing_ && !digits.isEmpty();
    if (typed && typing_->Ended(i)) {
        if (p == TDatePart::Year) {
            const int year = TDateTyping::YearOf(digits, thisYear());
            return year > 0 ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) : digits;
        }
        return digits.rightJustified(2, QLatin1Char('0'));
    }
    if (typed) return digits;
    if (withLetters && typing_ && i >= typing_->Current()) return partLetters()[letterIndex(p)];
    const QDateTime& base = typing_ ? typingBase_ : dateTime();
    switch (p) {
    case TDatePart::Day: return base.toString(QStringLiteral("dd"));
    case TDatePart::Month: return base.toString(QStringLiteral("MM"));
    case TDatePart::Year: return base.toString(QStringLiteral("yyyy"));
    case TDatePart::Hour: return base.toString(QStringLiteral("HH"));
    case TDatePart::Minute: return base.toString(QStringLiteral("mm"));
    }
    return {};
}

QString TDateField::composedText(bool withLetters) const {
    const QVector<TDatePart> parts = partsOf(shows_);
    QString text;
    for (int i = 0; i < parts.size(); ++i) text += separatorBefore(parts[i], i) + partText(i, withLetters);
    return text;
}

// What is typed so far, and the date it gives once every part typed has ended.
void TDateField::showTyping() {
    if (typing_->Settled()) {
        const auto read = typing_->Read(typingBase_, thisYear());
        if (read && *read >= minimumDateTime() && *read <= maximumDateTime() && *read != dateTime()) setOwnDateTime(*read);
    }
    const QVector<TDatePart> parts = partsOf(shows_);
    const int current = typing_->Current();
    int start = 0;
    for (int i = 0; i < parts.size() && i <= current; ++i) {
        start += static_cast<int>(separatorBefore(parts[i], i).size());
        if (i < current) start += static_cast<int>(partText(i, true).size());
    }
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(composedText(true));
    // A part still to be typed, or clicked into, is selected: the keys typed next replace it.
    if (current < parts.size() && (typing_->Digits(current).isEmpty() || typing_->Ended(current)))
        lineEdit()->setSelection(start, static_cast<int>(partText(current, true).size()));
    else
        lineEdit()->setCursorPosition(start + static_cast<int>(current < parts.size() ? typing_->Digits(current).size() : 0));
}

// The keeper left the field: what was typed is its date, or it is refused.
void TDateField::finishTyping() {
    if (!typing_) return;
    if (typing_->IsEmpty()) {
        dropTyping();
        return;
    }
    const auto read = typing_->Read(typingBase_, thisYear());
    const QString shown = composedText(false);
    if (read && *read >= minimumDateTime() && *read <= maximumDateTime()) {
        typing_.reset();
        if (*read != dateTime()) setOwnDateTime(*read);
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
        return;
    }
    // Nothing is saved as another date: the field keeps its date before the typing, and the
    // keys typed, for a click into one of the parts to mend.
    refusedTyping_ = std::move(typing_);
    if (dateTime() != typingBase_) setOwnDateTime(typingBase_);
    refuse(shown);
}

void TDateField::dropTyping() {
    if (!typing_) return;
    typing_.reset();
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateField::refuse(const QString& shown) {
    refused_ = shown;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(shown);
    SetTextColor(lineEdit(), QColor(0xc0, 0x00, 0x00));
    setToolTip(RefusalText());
}

void TDateField::clearRefusal() {
    refusedTyping_.reset();
    if (refused_.isEmpty()) return;
    refused_.clear();
    lineEdit()->setPalette(QPalette());
    showOrderHint();
}

// A click while the keeper types, or into a refused text: the keys go on into the part clicked.
bool TDateField::clickIntoTyping(const QPoint& at) {
    if (!typing_ && refusedTyping_ && IsTaken()) refusedTyping_.reset();
    if (!typing_ && !refusedTyping_) return false;
    if (!typing_) {
        std::unique_ptr<TDateTyping> resumed = std::move(refusedTyping_);
        clearRefusal();
        typing_ = std::move(resumed);
    }
    const int index = lineEdit()->cursorPositionAt(at);
    const QVector<TDatePart> parts = partsOf(shows_);
    int start = 0, part = 0;
    for (int i = 0; i < parts.size(); ++i) {
        start += static_cast<int>(separatorBefore(parts[i], i).size());
        const int end = start + static_cast<int>(partText(i, true).size());
        if (index >= start - 1 && index <= end) {
            part = i;
            break;
        }
        part = i;
        start = end;
    }
    typing_->MoveTo(part);
    showTyping();
    return true;
}

// While the keeper types, and for a refused text, the field's own reading of its text does not
// apply: it would cut a day the month lacks.
QValidator::State TDateField::validate(QString& input, int& pos) const {
    if (typing_ || (!refused_.isEmpty() && input == refused_)) return QValidator::Intermediate;
    return QDateTimeEdit::validate(input, pos);
}

void TDateField::fixup(QString& input) const {
    if (typing_ || (!refused_.isEmpty() && input == refused_)) return;
    QDateTimeEdit::fixup(input);
}

// --- Events ----------------------------------------------------------------------------------

bool TDateField::eventFilter(QObject* watched, QEvent* e) {
    if (watched != lineEdit()) {
        if (e->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            pasteInto(watched);
        }
        return QDateTimeEdit::eventFilter(watched, e);
    }
    // The context menu being made: its paste is wired once it shows, with every action in it.
    if (e->type() == QEvent::ChildAdded && menuOpening_) {
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
    }
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) {
        // The selection pasted with the middle button, where the window system has one.
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && lineEdit()->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
            enterText(clipboard->text(QClipboard::Selection));
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        Q_EMIT touched();
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && clickIntoTyping(m->position().toPoint())) return true;
    }
    // The text edit places the cursor on the release; the part under it is selected once the
    // release is through, unless the user dragged a selection of their own.
    if (e->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText())
        QTimer::singleShot(0, this, [this] {
            if (typing_) return;
            if (IsTaken()) clearRefusal();
            if (!lineEdit()->hasSelectedText()) setSelectedSection(currentSection());
        });
    return QDateTimeEdit::eventFilter(watched, e);
}

void TDateField::mousePressEvent(QMouseEvent* e) {
    Q_EMIT touched();
    finishTyping(); // the pop-up button or the arrows
    QDateTimeEdit::mousePressEvent(e);
}

void TDateField::keyPressEvent(QKeyEvent* e) {
    Q_EMIT touched();
    if (e->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the selection where the window system has one.
        QClipboard* clipboard = QGuiApplication::clipboard();
        const bool selection = e->key() == Qt::Key_Insert && e->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               clipboard->supportsSelection();
        enterText(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
        e->accept();
        return;
    }
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && (text.front().isDigit() || IsTypedDateSeparator(text.front()))) {
        if (!typing_) beginTyping();
        if (typing_->Type(text.front())) showTyping();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Backspace && plain) {
        if (!typing_) beginTyping();
        typing_->TakeBack();
        showTyping();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) dropTyping();
    else finishTyping();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !IsTaken()) {
        // The refused text stays; the form's default button refuses the save.
        e->ignore();
        return;
    }
    QDateTimeEdit::keyPressEvent(e);
}

void TDateField::contextMenuEvent(QContextMenuEvent* e) {
    finishTyping();
    menuOpening_ = true;
    QDateTimeEdit::contextMenuEvent(e);
    menuOpening_ = false;
}

// The field shows its date anew when it takes the focus; a refused text stays.
void TDateField::focusInEvent(QFocusEvent* e) {
    const QString refused = IsTaken() ? QString() : refused_;
    QDateTimeEdit::focusInEvent(e);
    if (!refused.isEmpty()) {
        refuse(refused);
        lineEdit()->selectAll();
    }
}

void TDateField::focusOutEvent(QFocusEvent* e) {
    finishTyping();
    const QString refused = IsTaken() ? QString() : refused_;
    QDateTimeEdit::focusOutEvent(e);
    if (!refused.isEmpty()) refuse(refused);
}

void TDateField::showEvent(QShowEvent* e) {
    // A form shown again shows the date it holds, and its hint in the keeper's language.
    if (!e->spontaneous()) {
        dropTyping();
        clearRefusal();
        showOrderHint();
    }
    QDateTimeEdit::showEvent(e);
}

void TDateField::changeEvent(QEvent* e) {
    QDateTimeEdit::changeEvent(e);
    if (e->type() == QEvent::LanguageChange && refused_.isEmpty()) showOrderHint();
}

void TDateField::stepBy(int steps) {
    finishTyping();
    clearRefusal();
    QDateTimeEdit::stepBy(steps);
}

bool DatesTaken(std::initializer_list<TDateField*> fields) {
    for (TDateField* f : fields) {
        if (!f || f->EndTyping()) continue;
        MessageDlg(f->RefusalText(), mtWarning, mbOK);
        f->setFocus();
        return false;
    }
    return true;
}
