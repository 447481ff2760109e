#pragma once
// What every page uses to state its controls: object names, the page header, the highlight
// borders of the jumps into the settings, and the lookups of another page's controls by a
// declared name (core/ui/Names.h).
#include <QHash>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/ui/Names.h"

class QFrame;

// Gives a control its object name (the name the bindings, the tests and the lookups use).
template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
template <typename T>
T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The style of a page's or tab's title.
extern const char* const kPageHeaderStyle;
// A page's title at the top, right of the back controls.
QLabel* PageHeader(QWidget* page, const char* name, int x = 80, int width = 600);

// The column of texts of an explanation page below its title, scrolled when it is longer than
// the page; reserve keeps that many pixels free at the right (for a picture).
class QVBoxLayout;
QVBoxLayout* TextColumn(QWidget* page, int reserve = 0);
// A heading and a text of such a column (word-wrapped, named for the bindings).
QLabel* ColumnHeading(QVBoxLayout* column, const char* name);
QLabel* ColumnText(QVBoxLayout* column, const char* name);

// The orange frame a jump into the settings puts around a setting for three seconds; hidden,
// and transparent for the mouse.
// The window's border timer hides every frame that carries kHighlightBorderProperty.
QFrame* HighlightBorder(QWidget* parent, const char* name);
extern const char* const kHighlightBorderProperty;

// A control of the window by its declared name, or nullptr (reported as unresolved unless its
// page is on the list of pages not built yet).
QObject* FindNamedObject(QWidget* root, const QString& name);
template <typename T>
T* FindNamed(QWidget* root, const QString& name) {
    return qobject_cast<T*>(FindNamedObject(root, name));
}
// Sets a label's text or a widget's visibility when the control exists.
void SetCaptionOf(QWidget* root, const QString& name, const QString& text);
void SetVisibleOf(QWidget* root, const QString& name, bool visible);

// The controls below a root by name, found in one walk of its tree, for code that reaches many
// controls by name at once: each name gives what FindNamedObject gives, as the tree was when
// the index was made.
class TNamedControls {
public:
    explicit TNamedControls(QWidget* root);
    QObject* find(const QString& name) const;
    template <typename T>
    T* get(const QString& name) const {
        return qobject_cast<T*>(find(name));
    }
    void setCaption(const QString& name, const QString& text) const;
    void setVisible(const QString& name, bool visible) const;

private:
    QHash<QString, QObject*> byName_;
};

// A page, tab or form made the first time it is needed: when its sheet is about to be shown, or
// when code first reaches it through the holder. Until then nothing of it exists. The holder
// makes it, keeps it, then runs its wiring (connections, and what a page made late needs to
// look as it would have looked when made at start) and the calls it was given before it
// existed, in their order; the wiring may reach it through the holder.
template <typename T>
class TBuiltOnDemand {
public:
    void setMaker(std::function<T*()> make, std::function<void(T&)> wire = {}) {
        make_ = std::move(make);
        wire_ = std::move(wire);
    }
    T* get() {
        if (!object_ && make_) {
            const auto make = std::move(make_);
            make_ = nullptr;
            object_ = make();
            if (const auto wire = std::move(wire_); wire && object_) wire(*object_);
            for (const auto& call : std::exchange(pending_, {})) call(*object_);
        }
        return object_;
    }
    // Runs call on the object now when it exists, else once it has been made: what it shows
    // then is what it would show had it been made at start.
    void whenBuilt(std::function<void(T&)> call) {
        if (object_) call(*object_);
        else pending_.push_back(std::move(call));
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    bool built() const { return object_ != nullptr; }
    // The object when it has been made, else nullptr (nothing is made).
    T* ifBuilt() const { return object_; }

private:
    std::function<T*()> make_;
    std::function<void(T&)> wire_;
    std::vector<std::function<void(T&)>> pending_;
    T* object_ = nullptr;
};
