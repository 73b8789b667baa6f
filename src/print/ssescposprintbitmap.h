// Logo bit-image encoder: turns a picture file into ESC/POS 24-dot
// double-density bit-image bytes. Decoding the file is the job of an
// IImageDecoder that the application layer supplies; everything after the
// decoded pixels is here.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tanko {

// Decoded pixels, top row first, each row left to right, as 0xAARRGGBB.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Raised when a picture cannot be opened, decoded, or is too large to print.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IImageDecoder {
public:
    virtual ~IImageDecoder() = default;
    // Throws ImageError with a message for the operator.
    virtual DecodedImage decode(const std::string& fileName) = 0;
};

// The decoded dot raster: Width x Height entries, row by row; 1 = a dot.
struct TBitmapData {
    std::vector<std::uint8_t> Dots;
    std::int16_t Height = 0;
    std::int16_t Width = 0;
};

class ISsESCPOSPrintBitmap {
public:
    virtual ~ISsESCPOSPrintBitmap() = default;
    // The complete ESC/POS sequence that prints the picture file.
    virtual std::string RenderBitmap(const std::string& ABitmapFileName) = 0;
};

using ISsESCPOSPrintBitmapPtr = std::shared_ptr<ISsESCPOSPrintBitmap>;

// Factory: a new encoder that decodes files with the given decoder.
ISsESCPOSPrintBitmapPtr _ESCPOSPrintBitmap(std::shared_ptr<IImageDecoder> decoder);

} // namespace tanko
