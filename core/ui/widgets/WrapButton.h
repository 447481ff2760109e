#pragma once
// A push button whose caption wraps over several lines, with an optional picture on its left:
// for the long captions of calculator buttons that a plain button would cut off.
#include <QPixmap>
#include <QPushButton>

class TWrapButton : public QPushButton {
    Q_OBJECT
public:
    explicit TWrapButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
};
