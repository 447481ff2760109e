#pragma once
// Compressed bodies that inflate far ("bombs"), made at once however far they inflate: mib MiB of
// zero bytes after lead, compressed by zlib at its best (some 1,000 to 1) with windowBits as
// deflateInit2 takes them (31 gzip, 15 zlib-wrapped deflate, -15 raw deflate). After a full
// flush deflate starts afresh, so every MiB of zeros compresses to the same bytes: one MiB is
// compressed and repeated, and the trailer's checksum and size are those of the whole. Empty when
// zlib does not make it so.
#include <QByteArray>

QByteArray CompressedZeros(qint64 mib, int windowBits, const QByteArray& lead = {});
// body compressed whole by zlib at its best, windowBits as above.
QByteArray CompressedBody(const QByteArray& body, int windowBits);
