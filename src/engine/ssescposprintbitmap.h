// Logo bit-image encoder: turns a picture file into ESC/POS 24-dot
// double-density bit-image bytes. Decoding the file is the job of an
// IImageDecoder that the application layer supplies; everything after the
// decoded pixels is here.
#pragma once

#include <cstddef>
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

// Brightness limit: a pixel darker than this prints a dot.
inline constexpr std::int32_t C_DEFAULT_THRESHOLD = 127;

// Largest width or height the 16-bit raster fields can hold.
inline constexpr int kMaxBitImageSide = 32767;

// Whether one 0xAARRGGBB pixel prints a dot: fully transparent pixels count
// as white, other alpha is ignored; brightness 0.3 R + 0.59 G + 0.11 B in
// extended precision, truncated, below C_DEFAULT_THRESHOLD.
bool printsDot(std::uint32_t argb);

// Throws ImageError for a picture wider or higher than kMaxBitImageSide.
void checkBitImageSides(long long width, long long height);

// Decoded pixels to the dot raster. Throws ImageError for a picture wider or
// higher than kMaxBitImageSide, std::invalid_argument for an inconsistent image.
TBitmapData bitmapDataFromPixels(const DecodedImage& image);

// The dot entries of one row of width pixels, for a caller that produces the
// rows itself.
void dotsOfRow(const std::uint32_t* pixels, std::size_t width, std::uint8_t* dots);

// The dot raster (entries 0 or 1) as ESC/POS bytes: ESC 3 24, one ESC * 33
// stripe of 24 rows per CR LF, ESC 3 30. Throws std::invalid_argument for an
// inconsistent raster.
std::string encodeBitImage(const TBitmapData& data);

class TssESCPOSPrintBitmap : public ISsESCPOSPrintBitmap {
public:
    explicit TssESCPOSPrintBitmap(std::shared_ptr<IImageDecoder> decoder);

    std::string RenderBitmap(const std::string& ABitmapFileName) override;
    // The bytes RenderBitmap gives for a file whose pixels make this raster,
    // for a caller that made the raster from the pixels it has just written.
    std::string RenderDots(TBitmapData data);

    std::int32_t lumThreshold() const { return FLumThreshold; }
    const TBitmapData& bitmapData() const { return FBitmapData; }

private:
    void LoadBitmapData();

    std::int32_t FLumThreshold = C_DEFAULT_THRESHOLD;
    DecodedImage FBitmap;
    TBitmapData FBitmapData;
    std::shared_ptr<IImageDecoder> m_decoder;
};

} // namespace tanko
