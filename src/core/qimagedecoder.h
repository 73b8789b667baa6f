// Picture decoding with Qt's image readers (PNG, BMP and the other formats
// QImage reads), refusing pictures too large to print before decoding them.
#pragma once

#include "engine/ssescposprintbitmap.h"

class QImage;

namespace tanko {

class QImageDecoder : public IImageDecoder {
public:
    // Largest width or height of a picture that is read at all: seven times
    // the widest paper (576 dots), so any logo an operator means to print
    // fits, and a picture that cannot be one is refused before it is decoded.
    static constexpr int kMaxPictureSide = 4096;
    // Most scans a JPEG may have. libjpeg decodes each scan of a progressive
    // picture over the whole picture, so a file of a megabyte holding tens of
    // thousands of them takes minutes; common encoders write about a dozen.
    static constexpr int kMaxJpegScans = 64;

    // Throws ImageError naming the file and the reason.
    DecodedImage decode(const std::string& fileName) override;
    // The same checks and errors, keeping the picture as Qt decoded it.
    static QImage readImage(const std::string& fileName);
    // readImage for a picture shown and printed again and again: a file is
    // decoded once, and its picture or the reason it cannot be read is kept
    // until its canonical path, size or times change. Keeps one file; may be
    // called from any thread.
    static QImage readImageOnce(const std::string& fileName);

    // The pixels of an image already in memory, as 0xAARRGGBB with colours
    // not premultiplied.
    static DecodedImage fromImage(const QImage& image);
};

} // namespace tanko
