#include "core/ui/LazyPicture.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <algorithm>
#include <atomic>

namespace {
std::atomic<int> made{0};
}

struct TLazyPicture::Shared {
    std::function<QPixmap()> make;
    QSize size;
    QPixmap picture;
    bool isMade = false;
};

TLazyPicture::TLazyPicture(std::function<QPixmap()> make, QSize size) : d_(std::make_shared<Shared>()) {
    d_->make = std::move(make);
    d_->size = size;
}

TLazyPicture::TLazyPicture(const QPixmap& picture) : d_(std::make_shared<Shared>()) {
    d_->size = picture.size();
    d_->picture = picture;
    d_->isMade = true;
}

bool TLazyPicture::isMade() const { return d_ && d_->isMade; }

QSize TLazyPicture::size() const { return !d_ ? QSize() : d_->isMade ? d_->picture.size() : d_->size; }

const QPixmap& TLazyPicture::pixmap() const {
    static const QPixmap none;
    if (!d_) return none;
    if (!d_->isMade) {
        d_->isMade = true;
        d_->picture = std::exchange(d_->make, nullptr)();
        made.fetch_add(1, std::memory_order_relaxed);
    }
    return d_->picture;
}

int TLazyPicture::madeCount() { return made.load(std::memory_order_relaxed); }

namespace {

// Paints, measures and scales as QIcon(pixmap) does, from an icon made of the picture at the
// first of those calls.
class LazyIconEngine final : public QIconEngine {
public:
    explicit LazyIconEngine(TLazyPicture picture) : picture_(std::move(picture)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, 1.0, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(scale > 0 ? size / scale : size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (made_) return icon_.actualSize(size, mode, state);
        // As an icon of one picture measures it, without making the picture: a view measures
        // every row, and paints only the rows it shows.
        QSize s = picture_.size();
        if (!s.isEmpty() && (s.width() > size.width() || s.height() > size.height())) s.scale(size, Qt::KeepAspectRatio);
        return s;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    bool isNull() override { return picture_.isNull(); }
    QString key() const override { return QStringLiteral("TLazyPicture"); }
    QIconEngine* clone() const override { return new LazyIconEngine(picture_); }

private:
    const QIcon& icon() {
        if (!made_) {
            made_ = true;
            icon_ = QIcon(picture_.pixmap());
        }
        return icon_;
    }
    TLazyPicture picture_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

QIcon TLazyPicture::icon() const { return isNull() ? QIcon() : QIcon(new LazyIconEngine(*this)); }

QPixmap DecodeResourcePicture(const QString& path) {
    // The format from the picture's first bytes; a stored picture is never compressed.
    const QResource resource(path);
    const QByteArray head = resource.compressionAlgorithm() == QResource::NoCompression
                                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), std::min<qint64>(resource.size(), 4))
                                : QByteArray();
    const char* format = head.startsWith("\x89PNG") ? "png" : head.startsWith("\xff\xd8") ? "jpeg" : nullptr;
    QImageReader reader(path, format);
    // A reader that may detect the format asks every image plugin first whether it reads this
    // one, loading each plugin with its libraries, even when the format is given.
    reader.setAutoDetectImageFormat(format == nullptr);
    QImage image;
    if (!reader.read(&image)) return QPixmap();
    return QPixmap::fromImage(std::move(image));
}
