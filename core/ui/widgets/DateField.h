#pragma once
// The one date (and time) field of every form. It shows its date as dd.mm.yyyy (and hh:mm),
// whatever the system's regional format, and takes a date as people type it (core/TypedDate):
// digits, its own "." or "/" and "-", one or two digits for a day or a month, four or two for a
// year. The typing starts at the part clicked into (the part is selected, as in any date field),
// or at the day when the whole text is selected; while the keeper types, the parts still to come
// show their letters in the keeper's language (dd.mm.yyyy), so the field says its order where the
// keeper types. A day is kept while the month and the year are typed after it, also where the
// keeper clicks into the month or the year to type it, and a click into a refused text goes on
// with what was typed. Once the keeper leaves the field (or presses Enter), what was typed is the
// field's date; what cannot be read as a date in the field's order stays shown in red and is not
// taken: the field keeps its date before the typing, IsTaken is false, and a form's save asks the
// keeper to mend it (DatesTaken).
// A text that enters whole (pasted with the keys or the context menu, or the selection pasted
// with the middle button) is read the same way, as its keys typed from the first part, blanks
// around it left out, and is taken or refused at once; a character the field takes nowhere (a
// letter, a second line, a part too many) refuses the whole text.
#include <QDateTimeEdit>
#include <initializer_list>
#include <memory>

class TDateTyping;

class TDateField : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class Shows { Date, DateAndTime, Time };
    explicit TDateField(Shows shows, QWidget* parent = nullptr);
    ~TDateField() override;
    // The display format of each kind: the date as the measurement grid writes it, whatever
    // the system's regional format or the unit system.
    static QString FormatOf(Shows shows);

    // A date set by the program replaces whatever was being typed or refused.
    void setDate(QDate date);
    void setDateTime(const QDateTime& dateTime);

    // Ends the keeper's typing as leaving the field does. True when the field holds what the
    // keeper typed (or nothing was typed); false when it shows a refused text.
    bool EndTyping();
    bool IsTaken() const;
    // The message for a refused text: the text shown and the field's order in the keeper's
    // language.
    QString RefusalText() const;
    // The field's order in the keeper's language: "dd.mm.yyyy" or "dd.mm.yyyy hh:mm".
    QString OrderText() const;

Q_SIGNALS:
    // The user pressed a key or a mouse button in the field (the field's own text or its
    // pop-up button); a form whose clock keeps the date at the present stops it.
    void touched();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

private:
    void beginTyping();
    void enterText(const QString& text);
    void pasteInto(QObject* menu);
    void showTyping();
    void finishTyping();
    void dropTyping();
    void refuse(const QString& shown);
    void clearRefusal();
    bool clickIntoTyping(const QPoint& at);
    void showOrderHint();
    void setOwnDateTime(const QDateTime& value);
    QString partText(int i, bool withLetters) const;
    QString composedText(bool withLetters) const;

    Shows shows_;
    std::unique_ptr<TDateTyping> typing_;
    std::unique_ptr<TDateTyping> refusedTyping_; // the keys of the refused text
    QDateTime typingBase_;
    QString refused_; // the refused text shown, empty when none
    bool settingOwn_ = false;
    bool menuOpening_ = false;
};

// A form's save first ends the typing in its date fields: false, with the message of the first
// field whose text is refused (that field takes the focus), when one of them holds no date.
bool DatesTaken(std::initializer_list<TDateField*> fields);
