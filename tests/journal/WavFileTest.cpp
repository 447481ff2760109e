#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include "journal/WavFile.h"
#include "journal/WavFixtures.h"

namespace {

using namespace wavfixture;

TEST(WavFile, TheProgramsSoundIsSixteenBitMonoAt22050) {
    QFile f(QStringLiteral(ORLO_SOURCE_DIR "/resources/sounds/TimerSound.wav"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the program's sound file";
    const QByteArray file = f.readAll();
    const auto wav = ReadPcmWav(file);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->Channels, 1);
    EXPECT_EQ(wav->FrameRate, 22050);
    EXPECT_EQ(wav->BitsPerSample, 16);
    // Three beeps of 160 ms (22050 x 0.16 = 3528 frames) each followed by 90 ms of silence
    // (22050 x 0.09 = 1984.5, cut to 1984): 3 x (3528 + 1984) = 16536 frames of 2 bytes, after the
    // 44 bytes of "RIFF" size "WAVE", "fmt " 16 and "data" size.
    EXPECT_EQ(wav->Frames, 16536);
    EXPECT_EQ(wav->DataOffset, 44);
    EXPECT_EQ(file.size(), 44 + 2 * 16536);
}

TEST(WavFile, TheHeadersItReads) {
    struct Case {
        const char* what;
        QByteArray file;
        int channels, rate, bits;
        qint64 dataOffset, frames;
    };
    const Case cases[] = {
        // 12 (RIFF, size, WAVE) + 24 (fmt ) + 8 (data header) = 44; 10 bytes of 2-byte frames.
        {"fmt then data, 8-bit stereo", Wave({Fmt(1, 2, 8000, 8), Data(10)}), 2, 8000, 8, 44, 5},
        // data first: its body starts at 12 + 8 = 20; 6 bytes of 2-byte frames.
        {"fmt after data", Wave({Data(6), Fmt(1, 1, 44100, 16)}), 1, 44100, 16, 20, 3},
        // A 3-byte chunk takes 8 + 3 + 1 pad byte = 12: fmt at 24, data at 48, its body at 56.
        {"an odd-sized extra chunk", Wave({Chunk("LIST", "abc"), Fmt(1, 1, 11025, 8), Data(4)}), 1, 11025, 8, 56, 4},
        // 5 bytes of 1-byte frames and a pad byte, then the format: 5 frames at 20.
        {"an odd-sized data chunk before fmt", Wave({Data(5), Fmt(1, 1, 8000, 8)}), 1, 8000, 8, 20, 5},
        // 4-byte frames: 10 bytes hold 2 whole frames, the last 2 bytes are no frame.
        {"a partial last frame", Wave({Fmt(1, 2, 48000, 16), Data(10)}), 2, 48000, 16, 44, 2},
        // A fmt chunk of 18 bytes (a zero extension size) is PCM still: data at 12 + 26 + 8 = 46.
        {"a longer fmt chunk",
         Wave({Chunk("fmt ", Le(1, 2) + Le(1, 2) + Le(22050, 4) + Le(44100, 4) + Le(2, 2) + Le(16, 2) + Le(0, 2)),
               Data(8)}),
         1, 22050, 16, 46, 4},
        // Bytes behind the RIFF chunk are not part of it.
        {"bytes after the RIFF chunk", Wave({Fmt(1, 1, 8000, 8), Data(3)}) + QByteArray("\0junkjunkjunk", 13), 1, 8000,
         8, 44, 3},
        {"no frames", Wave({Fmt(1, 1, 8000, 16), Data(0)}), 1, 8000, 16, 44, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto wav = ReadPcmWav(c.file);
        ASSERT_TRUE(wav.has_value());
        EXPECT_EQ(wav->Channels, c.channels);
        EXPECT_EQ(wav->FrameRate, c.rate);
        EXPECT_EQ(wav->BitsPerSample, c.bits);
        EXPECT_EQ(wav->DataOffset, c.dataOffset);
        EXPECT_EQ(wav->Frames, c.frames);
    }
}

TEST(WavFile, FilesItRefuses) {
    const QByteArray good = Wave({Fmt(1, 1, 8000, 16), Data(100)});
    struct Case {
        const char* what;
        QByteArray file;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than the RIFF header", good.left(11)},
        {"not RIFF", Wave({Fmt(1, 1, 8000, 16), Data(100)}, "RIFX")},
        {"a RIFF file of another form", Wave({Fmt(1, 1, 8000, 16), Data(100)}, "RIFF", "AVI ")},
        {"data cut short", good.left(good.size() - 1)},
        {"data stating more than the file holds", Wave({Fmt(1, 1, 8000, 16), Data(10, 1000)})},
        {"the file ends in the fmt chunk", good.left(30)},
        {"compressed (ADPCM)", Wave({Fmt(2, 1, 8000, 4, 256), Data(100)})},
        {"floating point", Wave({Fmt(3, 1, 8000, 32), Data(100)})},
        {"the extensible format", Wave({Fmt(0xfffe, 1, 8000, 16), Data(100)})},
        {"24 bits", Wave({Fmt(1, 1, 8000, 24), Data(99)})},
        {"no channels", Wave({Fmt(1, 0, 8000, 16), Data(100)})},
        {"no frame rate", Wave({Fmt(1, 1, 0, 16), Data(100)})},
        {"a frame size not of its channels and bits", Wave({Fmt(1, 2, 8000, 16, 2), Data(100)})},
        {"a fmt chunk too short", Wave({Chunk("fmt ", Le(1, 2) + Le(1, 2) + Le(8000, 4)), Data(100)})},
        {"no fmt chunk", Wave({Data(100)})},
        {"no data chunk", Wave({Fmt(1, 1, 8000, 16)})},
        // The RIFF size ends the chunks: a data chunk behind it is not part of the file.
        {"data behind the RIFF chunk", Wave({Fmt(1, 1, 8000, 16)}) + Data(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadPcmWav(c.file).has_value());
    }
}

} // namespace
