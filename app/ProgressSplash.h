#pragma once
// The splash screen while the program starts, with the version and the progress below its
// picture. A new text is painted at once (at most one a frame: one that would stand for less is
// never seen, and each paints the whole splash), without the event processing that
// QSplashScreen::showMessage runs: that would deliver what the main window under construction
// has posted so far (polish, layout requests) time and again, before its pages have their texts.
#include <QElapsedTimer>
#include <QPainter>
#include <QSplashScreen>

class TProgressSplash : public QSplashScreen {
public:
    using QSplashScreen::QSplashScreen;
    void showProgress(const QString& text) {
        text_ = text;
        if (painted_.isValid() && painted_.elapsed() < kFrameMs) return;
        QWidget::repaint();
        painted_.start();
    }
    static constexpr int kFrameMs = 16;
    const QString& progressText() const { return text_; }

protected:
    void drawContents(QPainter* painter) override {
        painter->setPen(Qt::white);
        painter->drawText(rect().adjusted(5, 5, -5, -5), Qt::AlignBottom | Qt::AlignLeft, text_);
    }

private:
    QString text_;
    QElapsedTimer painted_; // since the last text was painted
};
