#pragma once
// The control layer: the behaviour every page relies on, in one place.
//  - Spin edits show a fixed number of decimals and step by a fixed increment; the value read
//    back is the shown, rounded value; a value set in code runs the change handler when the
//    shown value changes. They read the decimal comma and the decimal point alike and refuse,
//    visibly, a text that is not a number. Their design range holds for what the user types
//    and is checked when the edit is committed, never per keystroke (CommitTypedNumber).
//  - Combo boxes: a selection set in code runs no handler; Change fires on user actions only.
//  - Radio groups, check boxes, radio buttons: a state set in code runs the click handler when
//    the state changes.
//  - Tag: an integer on any control; hints of the form "short|long" show a title and a body.
#include <QBasicTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <functional>

#include "core/ui/LazyPicture.h"

class QButtonGroup;
class QPainter;
class QTimer;
class QVBoxLayout;
class QToolButton;

// The integer tag of a control (0 when never set).
void SetTag(QObject* control, int tag);
int Tag(const QObject* control);

// A hint "short|long": the short part is the title and the long part the body of the tooltip; a
// hint without "|" is both.
void SetHint(QWidget* control, const QString& hint);
// The hint as it was set ("short|long").
QString Hint(const QWidget* control);
QString ShortHint(const QString& hint);
QString LongHint(const QString& hint);

// What an editor of a number takes when the user commits an edit (Enter, leaving the editor, a
// button pressed that takes the focus). Ranges are inclusive; an editor without a range of its
// own still takes no value beyond +-1e15, so no typed number is ever infinite.
struct EditorRange {
    double minimum = -1e15;
    double maximum = 1e15;
    // A value below the minimum becomes this one instead of being refused ("0 or less becomes 1"
    // on an editor of whole numbers is a minimum of 1 that becomes 1).
    bool belowBecomes = false;
    double becomes = 0;
    // An editor of whole numbers (no decimals) that rounds a typed real, halves to even, instead
    // of refusing its decimal separator.
    bool roundsToWhole = false;
    // With belowBecomes and this set, only a value at or below it becomes "becomes"; one between
    // it and the minimum is refused ("a size of 0 or less becomes 1000" on an editor from 100).
    bool becomesOnlyAtOrBelow = false;
    double becomesLimit = 0;
};
enum class CommitOutcome {
    Taken,      // the typed number, rounded to the editor's decimals
    Became,     // below the range: the range's "becomes" value
    Unchanged,  // nothing typed yet ("", "-", ","): the editor shows its value again
    NotANumber, // refused: not a number
    NotWhole,   // refused: a decimal separator in an editor of whole numbers
    OutOfRange, // refused: a number outside the range
};
struct CommittedNumber {
    CommitOutcome outcome = CommitOutcome::Unchanged;
    double value = 0; // for Taken and Became: the value the editor takes
};
// The one rule for a committed edit: the typed text read by ReadEditedReal, rounded to the
// editor's decimals (halves to even), then held against the range.
CommittedNumber CommitTypedNumber(const QString& typed, const EditorRange& range, int decimals);
// The reason for a refusal in the current language, the range written with the decimal
// separator the editor shows; empty for an outcome that is not a refusal.
QString RefusalText(const CommittedNumber& c, const EditorRange& range, QChar separator);

// Floating-point spin edit. It reads a typed real with ReadEditedReal (core/Numbers.h): the
// decimal comma and the decimal point alike, whatever the locale, never a group separator; it
// shows its value with the user's decimal separator. A typed text that is not a number is
// refused: the editor keeps the value it had before the edit, frames itself in red and says so
// in a tooltip; leaving the editor brings back the text of that value, and the red frame goes
// a moment later.
// The design range holds for what the user types. While the user types, a number outside it is
// not taken (the value stays, the text stays as typed, nothing is framed: "0" on the way to
// "0.5" is no error); when the edit is committed, CommitTypedNumber decides: a value below the
// range becomes the range's "becomes" value where it has one, and the editor shows it; any
// other refusal keeps the value from before the edit and is shown like a text that is not a
// number, the tooltip naming the range. An editor of whole numbers refuses a decimal separator
// at once (or, with roundsToWhole, rounds at the commit): it never joins the digits around it.
// A value set in code (setValue: a settings file, a tank's record, another model) is taken as
// it is, inside the range or not: a stored value is never changed nor lost by being shown, and
// the models bound their own inputs. The spin buttons and arrow keys step no further out of
// the range than the value already is.
class TFloatSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TFloatSpinEdit(QWidget* parent = nullptr, int decimals = 2, double step = 1);
    // The design range, which holds for typed values (see above).
    void setDesignRange(double minimum, double maximum);
    // Below the design range a typed value becomes v.
    void setBelowBecomes(double v);
    // A typed value at or below limit becomes v; one between limit and the design minimum is
    // refused.
    void setAtOrBelowBecomes(double limit, double v);
    void setRoundsToWhole(bool rounds);
    const EditorRange& designRange() const { return range_; }
    double designMinimum() const { return range_.minimum; }
    double designMaximum() const { return range_.maximum; }
    double Value() const { return value(); }
    void setValue(double v);
    // Commits a pending edit as Enter would (a page's button that takes no focus calls it
    // before it reads the editor); nothing when the user is not editing.
    void commitEdit();

    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    // How long the red frame stays after an edit that ended refused.
    static constexpr int kRefusedFrameMs = 3000;
    // The exact value a linked editor stands for and the value it showed for it (the editor
    // rounds to its decimals): kept by SetLinked and read by LinkedValue (core/ui/UnitSettings.h).
    struct Linked {
        bool held = false;
        double value = 0;
        double shown = 0;
    };
    Linked& linked() { return linked_; }
    const Linked& linked() const { return linked_; }
Q_SIGNALS:
    // The shown value changed, by the user or by code.
    void Change();
    void DblClick();
    void Enter();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    bool refuses(const QString& text) const;
    void textEdited(const QString& text);
    void textInterpreted();
    void editingEnded();
    void showRefused(bool refused);
    void tellRefusal(const QString& reason);
    EditorRange range_;
    bool editing_ = false;      // the user has typed since the last edit ended
    double valueBeforeEdit_ = 0;
    bool refused_ = false;      // the red frame is shown
    QBasicTimer refusedTimer_;  // ends the red frame; nothing to allocate for each editor
    Linked linked_;
};

// Commits the edit of the number editor that holds the focus, if any: a clickable picture or
// link takes no focus, so before it tells its click (a page's calculate picture reading the
// editors) it commits as leaving the editor would.
void CommitFocusedEditor();

// Combo box whose Change runs on user actions only.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);
    int ItemIndex() const { return currentIndex(); }
    // Selects an item without running Change.
    void setItemIndex(int index);
Q_SIGNALS:
    void Change();
};

// Radio group: a box of radio buttons with one ItemIndex (-1 none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    void setItems(const QStringList& items);
    QStringList items() const;
    void setItemCaption(int index, const QString& caption);
    int count() const;
    int ItemIndex() const { return index_; }
    // Checks the item; Click runs when the index changes (by code or by the user).
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
Q_SIGNALS:
    void Click();

private:
    void onToggled(int id, bool checked);
    QButtonGroup* group_;
    QVBoxLayout* layout_;
    int index_ = -1;
};

// A label that acts as a link: hand cursor, a click signal, hover colours.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text = {}, QWidget* parent = nullptr);
    void setHoverColors(const QColor& normalText, const QColor& hoverText, const QColor& hoverBackground = QColor());
Q_SIGNALS:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void applyColors(bool hover);
    QColor normal_, hover_, hoverBack_;
    bool colored_ = false;
};

// A clickable picture.
class TImage : public QLabel {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    // An image shown as it stands (a picture compiled into the program), painted as a pixmap
    // would be, without a copy of its pixels.
    void setPicture(const QImage& picture);
    // A picture made when it is first painted (an image-list entry, a drawing): a control on a
    // page not shown yet, or hidden, costs nothing at start. Until then the control lays out as
    // it would with the picture set.
    void setPicture(const TLazyPicture& picture);
    void setPicture(std::function<QPixmap()> make, QSize size) { setPicture(TLazyPicture(std::move(make), size)); }
    // No picture (nor one waiting for its first paint).
    void clear();
    // The picture shown (made if it was not yet); null if none was set.
    QPixmap picture() const;
    // The picture as it was handed over, to show it in another control as well.
    const TLazyPicture& lazyPicture() const { return lazy_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
Q_SIGNALS:
    void clicked();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QSize pendingHint() const;
    QImage image_;
    TLazyPicture lazy_;    // the picture handed over, if it came as one
    bool pending_ = false; // the label is given lazy_ at the first paint
};

// Glass-style button of the main menu: caption silver, sky blue and bold while the mouse is over it.
class TGlassButton : public QPushButton {
    Q_OBJECT
public:
    explicit TGlassButton(const QString& caption = {}, QWidget* parent = nullptr);
Q_SIGNALS:
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void setHover(bool hover);
    bool hover_ = false;
};

// A solid border: its colour, width and corner radius, and what fills the inside (nothing with
// an empty brush).
struct BorderLook {
    QColor color;
    int width = 1;
    int radius = 0;
    QBrush background;
};
// Paints a border into rect the way a style sheet's "border: Wpx solid C; border-radius: Rpx;
// background: B" paints it, pixel for pixel.
void PaintBorder(QPainter& p, const QRect& rect, const BorderLook& look);

// A frame that paints its border (and background) itself. A style sheet on a container would
// do the same, but it also makes the style-sheet style polish, size and paint every control
// inside; under this frame they keep the plain style.
class TBorderFrame : public QFrame {
    Q_OBJECT
public:
    explicit TBorderFrame(const BorderLook& look, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    BorderLook look_;
};

// An expander panel: a caption bar with an expand button over a content area.
class TExpanderPanel : public QFrame {
    Q_OBJECT
public:
    explicit TExpanderPanel(const QString& caption = {}, QWidget* parent = nullptr);
    QWidget* content() const { return content_; }
    void setCaption(const QString& caption);
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
Q_SIGNALS:
    // The user pressed the expand button to collapse the panel.
    void startCollapse();
    void keyDown(int key);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* caption_;
    QToolButton* toggle_;
    QWidget* content_;
    bool expanded_ = true;
};

// A small round badge with a number (counts beside the menu).
class TBadge : public QLabel {
    Q_OBJECT
public:
    explicit TBadge(QWidget* parent = nullptr);
    void setValue(int value);
    int value() const { return value_; }
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int value_ = 0;
};

// A page control whose tab row is out of sight: pages are chosen by index in code, which runs no
// handler. The keyboard's page switching (Ctrl+Tab, Ctrl+Shift+Tab, and the arrow keys while
// the control has the focus) raises Change. Every switch goes through setTabIndex, which says
// first which page is about to show (a page made on its first show is made then).
class TPageControl : public QStackedWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    int TabIndex() const { return currentIndex(); }
    // Announces the page (aboutToShow), then makes it current.
    void setTabIndex(int index);
    // Makes the page current without announcing it: for a page control that nobody sees yet.
    void park(int index) { setCurrentIndex(index); }
Q_SIGNALS:
    void Change();
    void aboutToShow(int index);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The blinking of a warning picture or panel: every interval the target shows or hides while its
// Tag is 1 or more; at the first tick after the Tag became 0 it hides and the blinking stops.
class TBlinkTimer : public QObject {
    Q_OBJECT
public:
    explicit TBlinkTimer(QWidget* target, int intervalMs = 500);
    // Sets the Tag to 1, shows the target and starts the blinking.
    void start();
    // Sets the Tag to 0, hides the target and stops at once.
    void stop();
    bool isActive() const;
    void tick(); // one interval (the timer's own call)

private:
    QWidget* target_;
    QTimer* timer_;
};

// A saturation bar: filled up to its position (at most the maximum), with the position written on
// it as a percentage, so that a position above the maximum still shows its number.
class TPercentBar : public QWidget {
    Q_OBJECT
public:
    explicit TPercentBar(QWidget* parent = nullptr);
    void setPosition(int position);
    int position() const { return position_; }
    void setMaximum(int maximum);
    int maximum() const { return maximum_; }
    void setBarColor(const QColor& color);
    // A bar that shows an amount rather than a percentage writes nothing on itself.
    void setTextVisible(bool visible);
    QString text() const; // what is written on the bar

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int position_ = 0;
    int maximum_ = 100;
    QColor color_;
    bool textVisible_ = true;
};
