#pragma once
// Whether the bytes of a file are a whole JPEG or PNG picture, told from the file's structure
// alone: no pixel is decoded, so a check costs a pass over the bytes.
//
// A whole JPEG starts with its start-of-image mark, holds one frame header the image library
// decodes (8 bits, 1, 3 or 4 components, a size) and the quantisation tables its scans use, every
// segment complete, at least one scan, and its end-of-image mark; the entropy-coded data between
// holds no mark but restarts, and the walk through it ends only at a mark. What follows the end
// mark is no part of the picture, as the image library reads no further (a phone's motion photo,
// a camera's further pictures of a multi-picture file). What the image library
// only warns of (bytes between segments, odd spectral values of a sequential scan) passes.
// A whole PNG has its signature, a valid header chunk first, a palette before the data of a
// palette picture, data, and every chunk complete with a matching CRC up to its end chunk.
// A body cut at any place, or one of another kind, is neither.
#include <QByteArrayView>

enum class TPictureKind { Jpeg, Png, Other };

// The kind the first bytes announce (JPEG: FF D8; PNG: its eight-byte signature).
TPictureKind PictureKindOf(QByteArrayView bytes);

bool IsWholeJpeg(QByteArrayView bytes);
bool IsWholePng(QByteArrayView bytes);
