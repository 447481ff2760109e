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
