/*
 * Asks for the screen's physical pixels: 1280 x 720 at ratio 1.5 gives 1920 x 1080, also the
 * fallback without a screen.
 */
#include "core/ui/ShownPicture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/Pictures.h"

QImage LoadShownPicture(const QString& file, const QWidget* on) {
    const QScreen* screen = on && on->screen() ? on->screen() : QGuiApplication::primaryScreen();
    const QSize cover = screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
    return LoadPicture(file, cover);
}
