#pragma once
// Hand-made WAV files: chunks as a file holds them, put together into a RIFF file.
#include <QByteArray>
#include <initializer_list>

namespace wavfixture {

inline QByteArray Le(quint32 v, int bytes) {
    QByteArray b;
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
    return b;
}

// A chunk: id, the size it states, the body and, after an odd size, the pad byte. A stated size
// above the body's makes a chunk cut short.
inline QByteArray Chunk(const char* id, const QByteArray& body, qint64 statedSize = -1) {
    const quint32 size = static_cast<quint32>(statedSize < 0 ? body.size() : statedSize);
    QByteArray c = QByteArray(id, 4) + Le(size, 4) + body;
    if (statedSize < 0 && (body.size() & 1)) c.append('\0');
    return c;
}

// A "fmt " chunk; the frame size is the one of channels and bits unless given.
inline QByteArray Fmt(int format, int channels, int rate, int bits, int frameBytes = -1) {
    if (frameBytes < 0) frameBytes = channels * bits / 8;
    return Chunk("fmt ", Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * frameBytes, 4) +
                             Le(frameBytes, 2) + Le(bits, 2));
}

inline QByteArray Data(int bytes, qint64 statedSize = -1) {
    return Chunk("data", QByteArray(bytes, '\x11'), statedSize);
}

// A RIFF file of form "WAVE" whose RIFF size covers the chunks.
inline QByteArray Wave(std::initializer_list<QByteArray> chunks, const char* riff = "RIFF", const char* form = "WAVE") {
    QByteArray body(form, 4);
    for (const QByteArray& c : chunks) body += c;
    return QByteArray(riff, 4) + Le(static_cast<quint32>(body.size()), 4) + body;
}

} // namespace wavfixture
