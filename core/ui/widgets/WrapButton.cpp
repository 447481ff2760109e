/*
 * Paints a button in layers: the style draws the bare frame, then the picture and the wrapped
 * caption are drawn over it. paintEvent and textRect use the same margins and both size the
 * picture with pictureSize, so a change to one must be made in the other.
 */
#include "core/ui/widgets/WrapButton.h"

#include <QPainter>
#include <algorithm>
#include <QStyleOptionButton>
#include <QStylePainter>

TWrapButton::TWrapButton(QWidget* parent) : QPushButton(parent) { setCursor(Qt::PointingHandCursor); }

void TWrapButton::setPicture(const TLazyPicture& picture) {
    picture_ = picture;
    update();
}

void TWrapButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With text or icon left in the option, the style would draw them beneath the ones drawn here.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);
    const QRect r = rect().adjusted(8, 4, -8, -4);
    if (const QPixmap& picture = picture_.pixmap(); !picture.isNull()) {
        const QSize s = pictureSize(picture, r);
        p.drawPixmap(QRect(QPoint(r.left(), r.top() + (r.height() - s.height()) / 2), s), picture);
    }
    // ButtonText is among the roles SetTextColor sets, so a colour given there reaches this
    // caption.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}

QSize TWrapButton::pictureSize(const QPixmap& picture, const QRect& inside) {
    // In a button 40 high the inside is 32, so a 96x64 picture becomes 32x21.
    const int side = std::min(inside.height(), 48);
    return picture.size().scaled(QSize(side, side), Qt::KeepAspectRatio);
}

QRect TWrapButton::textRect() const {
    QRect r = rect().adjusted(8, 4, -8, -4);
    if (const QPixmap& picture = picture_.pixmap(); !picture.isNull()) r.setLeft(r.left() + pictureSize(picture, r).width() + 8);
    return r;
}
