/*
 * Each function makes one widget as a child of the parent passed in, so that parent deletes it and
 * callers must not. No layout is involved: x, y, w and h are pixels in the parent's coordinates
 * and stay put when the parent is resized. The Picture overloads all end in the QPixmap one, which
 * does the placing. Captions, values and signal connections are left to the caller.
 */
#include "core/ui/PlacedControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"

namespace PlacedControls {

QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h, const char* style) {
    auto* l = named(new QLabel(parent), name);
    l->setGeometry(x, y, w, h);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (style) SetTextStyle(l, QString::fromLatin1(style));
    return l;
}

TLinkLabel* Link(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* l = named(new TLinkLabel({}, parent), name);
    l->setGeometry(x, y, w, h);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setHoverColors(QColor(0, 90, 170), QColor(0, 120, 215));
    return l;
}

TImage* Picture(QWidget* parent, const char* name, int x, int y, int w, int h, const QPixmap& picture) {
    auto* i = named(new TImage(parent), name);
    i->setGeometry(x, y, w, h);
    i->setScaledContents(true);
    // A null pixmap, the default, leaves the control empty; the lazy overload relies on this.
    if (!picture.isNull()) i->setPicture(picture);
    return i;
}

TImage* Picture(QWidget* parent, const char* name, int x, int y, int w, int h, const TLazyPicture& picture) {
    // With six arguments only the QPixmap overload fits, through its default, so this places an
    // empty control and does not call itself.
    TImage* i = Picture(parent, name, x, y, w, h);
    i->setPicture(picture);
    return i;
}

TImage* Picture(QWidget* parent, const char* name, int x, int y, int w, int h, std::function<QPixmap()> draw) {
    // The function runs later than this call, so whatever it captures must still be alive at the
    // first paint.
    return Picture(parent, name, x, y, w, h, TLazyPicture(std::move(draw), QSize(w, h)));
}

TFloatSpinEdit* Editor(QWidget* parent, const char* name, int x, int y, int w, int decimals, double step) {
    auto* e = named(new TFloatSpinEdit(parent, decimals, step), name);
    e->setGeometry(x, y, w, 26);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QGroupBox* Group(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* g = named(new QGroupBox(parent), name);
    g->setGeometry(x, y, w, h);
    g->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: #1c4e80; }"));
    return g;
}

QPushButton* Button(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* b = named(new QPushButton(parent), name);
    b->setGeometry(x, y, w, h);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace PlacedControls
