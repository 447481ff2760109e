#pragma once
// A push button whose caption wraps over several lines, with an optional picture on its left:
// for the long captions of calculator buttons that a plain button would cut off.
#include <QPixmap>
#include <QPushButton>

#include "core/ui/LazyPicture.h"

class TWrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit TWrapButton(QWidget* parent = nullptr);
    // The picture is made when the button is first painted.
    void setPicture(const TLazyPicture& picture);
    void setPicture(const QPixmap& picture) { setPicture(TLazyPicture(picture)); }
    // The picture shown (made if it was not yet).
    QPixmap picture() const { return picture_.pixmap(); }
    // Where the caption is drawn: inside the button's margins, right of the picture.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The picture's size drawn inside the button's margins.
    static QSize pictureSize(const QPixmap& picture, const QRect& inside);
    TLazyPicture picture_;
};
