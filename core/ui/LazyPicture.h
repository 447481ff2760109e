#pragma once
// A picture made the first time it is asked for: decoded from the program's resources, scaled or
// drawn, then kept. Copies share the one picture, so a picture handed to a control on a page not
// shown yet costs nothing until that control is painted. Every picture of the image lists and of
// the controls that show them is made through this class.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <memory>

class TLazyPicture {
public:
    // No picture.
    TLazyPicture() = default;
    // A picture that make() gives at its first use; size is its size, known before (what a
    // control lays out with until it is painted).
    TLazyPicture(std::function<QPixmap()> make, QSize size);
    // A picture already made.
    explicit TLazyPicture(const QPixmap& made);

    bool isNull() const { return !d_; }
    bool isMade() const;
    QSize size() const;
    // The picture, made at the first call.
    const QPixmap& pixmap() const;
    // An icon that makes the picture when it is first painted or measured (a menu entry, a list
    // item, a tool button), with the pixels of QIcon(pixmap()).
    QIcon icon() const;
    // Whether both share one picture.
    bool sameAs(const TLazyPicture& other) const { return d_ == other.d_; }

    // How many pictures have been made through this class in this process.
    static int madeCount();

private:
    struct Shared;
    std::shared_ptr<Shared> d_;
};

// The resource picture at path, as QPixmap(path) decodes it, but told its format (PNG or JPEG, from
// its first bytes) so that the reader does not probe the other image formats: the probe loads every
// image-format plug-in of the system, the greater part of a first decode's cost.
QPixmap DecodeResourcePicture(const QString& path);
