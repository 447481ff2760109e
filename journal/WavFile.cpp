#include "journal/WavFile.h"

#include <algorithm>
#include <cstdint>

namespace {
quint32 Le32(QByteArrayView f, qint64 at) {
    const auto b = [&](qint64 i) { return static_cast<quint32>(static_cast<unsigned char>(f[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}
quint16 Le16(QByteArrayView f, qint64 at) {
    return static_cast<quint16>(static_cast<unsigned char>(f[at]) | static_cast<unsigned char>(f[at + 1]) << 8);
}
bool IdAt(QByteArrayView f, qint64 at, const char (&id)[5]) { return f.sliced(at, 4) == QByteArrayView(id, 4); }

constexpr quint16 kFormatPcm = 1;
constexpr qint64 kFmtBytes = 16; // format, channels, rate, bytes a second, frame bytes, bits
} // namespace

std::optional<TPcmWav> ReadPcmWav(QByteArrayView file) {
    if (file.size() < 12 || !IdAt(file, 0, "RIFF") || !IdAt(file, 8, "WAVE")) return std::nullopt;
    // The chunks lie inside the RIFF chunk; what follows it is not part of the sound.
    const qint64 end = std::min<qint64>(file.size(), 8 + static_cast<qint64>(Le32(file, 4)));
    TPcmWav wav;
    bool haveFmt = false, haveData = false;
    qint64 dataBytes = 0;
    for (qint64 at = 12; at + 8 <= end;) {
        const qint64 body = at + 8, size = Le32(file, at + 4);
        if (body + size > end) break; // a chunk cut short: the file ends inside it
        if (IdAt(file, at, "fmt ") && !haveFmt) {
            if (size < kFmtBytes) return std::nullopt;
            if (Le16(file, body) != kFormatPcm) return std::nullopt;
            wav.Channels = Le16(file, body + 2);
            wav.FrameRate = static_cast<int>(std::min<quint32>(Le32(file, body + 4), INT32_MAX));
            wav.BitsPerSample = Le16(file, body + 14);
            if (wav.Channels < 1 || wav.FrameRate < 1 || (wav.BitsPerSample != 8 && wav.BitsPerSample != 16))
                return std::nullopt;
            // The frame size the file states must be the one of its channels and bits.
            if (Le16(file, body + 12) != wav.FrameBytes()) return std::nullopt;
            haveFmt = true;
        } else if (IdAt(file, at, "data") && !haveData) {
            wav.DataOffset = body;
            dataBytes = size;
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFmt || !haveData) return std::nullopt;
    wav.Frames = dataBytes / wav.FrameBytes();
    return wav;
}
