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
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);
    QRect r = rect().adjusted(8, 4, -8, -4);
    if (const QPixmap& picture = picture_.pixmap(); !picture.isNull()) {
        const int side = std::min(r.height(), 48);
        const QSize s = picture.size().scaled(QSize(side, side), Qt::KeepAspectRatio);
        p.drawPixmap(QRect(QPoint(r.left(), r.top() + (r.height() - s.height()) / 2), s), picture);
        r.setLeft(r.left() + s.width() + 8);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}
