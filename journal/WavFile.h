#pragma once
// The header of a WAV file of plain PCM, as the measuring timer's sound is stored: a RIFF file of
// form "WAVE" whose "fmt " chunk gives the format (1, PCM), the channels, the frame rate and 8 or
// 16 bits a sample, and whose "data" chunk holds the interleaved frames. Chunks may stand in any
// order; each odd-sized chunk is followed by one pad byte. Other chunks are passed over.
#include <QByteArrayView>
#include <optional>

struct TPcmWav {
    int Channels = 0;
    int FrameRate = 0;     // frames a second
    int BitsPerSample = 0; // 8 (unsigned samples) or 16 (signed, little-endian)
    qsizetype DataOffset = 0; // the first byte of the frames in the file
    qint64 Frames = 0;     // whole frames in the "data" chunk
    int FrameBytes() const { return Channels * (BitsPerSample / 8); }
};

// The header of file; nothing for a file that is no RIFF "WAVE", holds another format than 8 or
// 16 bit PCM, lacks its "fmt " or "data" chunk or ends inside one of them.
std::optional<TPcmWav> ReadPcmWav(QByteArrayView file);
