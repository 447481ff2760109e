#pragma once
// The picture pipeline: loading (with the orientation a camera recorded applied), rotation,
// thumbnails, the import of a picture file, and the two resamplers. In memory a picture is a
// QImage of 24 bits per pixel (QImage::Format_RGB888); files are written whole, so a failed
// save never leaves half a picture behind.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// The values every caller passes for the thumbnails of the service.
constexpr int kThumbnailMaxSize = 640;
constexpr int kThumbnailQuality = 60;
// Imported pictures are stored at this JPEG quality; rotated ones at kRotatedQuality.
constexpr int kImportedQuality = 80;
constexpr int kRotatedQuality = 90;

// The picture in the file as 24-bit pixels, turned upright by its orientation tag; a null
// image when the file cannot be read. Transparent parts are laid onto white. Pictures above the
// image library's usual memory limit (a 48 megapixel photo) are read too, up to 1 GiB of pixels.
// With atLeast (an upright size) a JPEG is decoded at a half, a quarter or an eighth of its size
// when that still covers atLeast in both directions: its full size is then never in memory.
QImage LoadPicture(const QString& fileName, QSize atLeast = QSize());
// The upright size of the picture in the file, read from its header; invalid when unreadable.
QSize PictureFileSize(const QString& fileName);
// True when the file holds a whole picture: a JPEG or PNG by its structure (core/PictureCheck.h:
// every segment or chunk complete up to its end mark), without decoding it; a picture of another
// kind by a decode.
bool IsCompletePicture(const QString& fileName);
// Writes the picture as a baseline JPEG of the given quality (1..100), replacing the file
// only once the new one is complete. False on a bad quality or a failed write.
bool SaveJpeg(const QImage& picture, const QString& fileName, int quality);

// Rotates the picture file by 90 degrees (counter-clockwise or clockwise) and saves it over
// itself. False when the file cannot be loaded or the rotated picture cannot be saved (the
// file then stays as it was). Shows the busy cursor meanwhile.
bool RotateAndSaveJPG(const QString& AFilename, bool CounterClockwise);

// The thumbnail's size for a picture: the longer side MaxSize, the other side in proportion,
// rounded to the nearest integer with halves to even (at least 1). Smaller pictures grow.
QSize ThumbnailSize(QSize picture, int MaxSize);
// Writes a thumbnail of the picture file, sized by ThumbnailSize and filled by
// SmoothResizeBitmap, as a JPEG of quality Compression. False when FileName does not exist,
// cannot be decoded, Compression lies outside 1..100, or the thumbnail cannot be written.
bool Jpg2Thumbnail(const QString& FileName, const QString& ThumbnailFilename, int MaxSize, int Compression);
// The same thumbnail as the bytes of its JPEG file, for a thumbnail that is only sent and needs
// no file; empty where Jpg2Thumbnail fails.
QByteArray JpegThumbnail(const QString& FileName, int MaxSize, int Compression);

// Fills dest, whose size is already set, from source by bilinear interpolation in 16.16
// fixed point (integers only). Both are converted to 24 bits per pixel first.
void SmoothResizeBitmap(const QImage& source, QImage& dest);
// The picture resampled to size with the Hermite filter; a null image when that fails.
QImage HermiteResample(const QImage& source, QSize size);

// The size of a picture under a width limit: maxWidth wide with the height in proportion (at
// least 1) when maxWidth is above 0 and narrower than the picture, else the picture's own size.
QSize LimitedPictureSize(QSize picture, int maxWidth);

// Reduces the picture in source to NewWidth (the height in proportion, Hermite filter) and
// stores it as a JPEG of quality kImportedQuality in target, which may be the source itself;
// with DeleteSource a separate source file is removed afterwards. 1 when the picture was reduced
// and saved; 0 when it cannot be loaded, is no wider than NewWidth, or the save failed, and the
// files then stay as they were (the target is replaced only once the new file is complete).
// Shows the busy cursor meanwhile.
int ReduceImageFile(int NewWidth, const QString& source, const QString& target, bool DeleteSource);
// The same, telling a picture that needs no reduction from one that cannot be loaded or saved.
enum class TReduceResult { Reduced, SmallEnough, Failed };
TReduceResult ReducePictureFile(int NewWidth, const QString& source, const QString& target, bool DeleteSource);

// Results of ImportPic.
enum ImportPicResult : int {
    ImportPicStored = 0,
    ImportPicCancelled = 255,
    ImportPicLoadFailed = 254,
    ImportPicResampleFailed = 253,
    ImportPicJpegSettingsFailed = 252,
    ImportPicSaveFailed = 251, // the folder or the JPEG file could not be written
};

// Imports a picture the user picks into FileName2Store. chooseFile shows the open dialog and
// gives the chosen file, or an empty text when the user cancelled. The picture is loaded
// (any format Qt reads), resampled with the Hermite filter to maxWidth when maxWidth is above
// 0 and narrower than the picture (height in proportion), and stored as a JPEG of quality
// kImportedQuality; the target's folder is created when missing.
int ImportPic(const QString& FileName2Store, int maxWidth, const std::function<QString()>& chooseFile);
