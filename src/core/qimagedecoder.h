// Picture decoding with Qt's image readers (PNG, BMP and the other formats
// QImage reads), refusing pictures too large to print before decoding them.
#pragma once

#include "engine/ssescposprintbitmap.h"

#include <QtGlobal>

class QImage;

namespace tanko {

class QImageDecoder : public IImageDecoder {
public:
    // Decoded size bound, at 4 bytes per pixel.
    static constexpr qint64 kMaxDecodedBytes = qint64(256) * 1024 * 1024;

    // Throws ImageError naming the file and the reason.
    DecodedImage decode(const std::string& fileName) override;
    // The same checks and errors, keeping the picture as Qt decoded it.
    static QImage readImage(const std::string& fileName);

    // The pixels of an image already in memory, as 0xAARRGGBB with colours
    // not premultiplied.
    static DecodedImage fromImage(const QImage& image);
};

} // namespace tanko
