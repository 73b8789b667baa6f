#include "core/qimagedecoder.h"

#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstring>

namespace tanko {

namespace {

[[noreturn]] void fail(const std::string& fileName, const QString& reason)
{
    throw ImageError("Gambar \"" + fileName + "\" tidak dapat dibaca: " + reason.toStdString());
}

QString sizeText(const QSize& size) { return QStringLiteral("%1 x %2 piksel").arg(size.width()).arg(size.height()); }

// Refuses a picture the printer raster cannot hold or that would take too
// much memory, from its declared size alone.
void checkSize(const std::string& fileName, const QSize& size)
{
    if (size.width() > kMaxBitImageSide || size.height() > kMaxBitImageSide) {
        fail(fileName, QStringLiteral("gambar terlalu besar (%1; lebar dan tinggi paling banyak %2 piksel).")
                           .arg(sizeText(size))
                           .arg(kMaxBitImageSide));
    }
    // Qt refuses on its own above its allocation limit, with a vaguer message.
    qint64 limit = QImageDecoder::kMaxDecodedBytes;
    if (QImageReader::allocationLimit() > 0)
        limit = std::min(limit, qint64(QImageReader::allocationLimit()) * 1024 * 1024);
    if (qint64(size.width()) * size.height() * 4 > limit) {
        fail(fileName, QStringLiteral("gambar terlalu besar (%1; paling banyak %2 MiB setelah diuraikan).")
                           .arg(sizeText(size))
                           .arg(limit / (1024 * 1024)));
    }
}

} // namespace

QImage QImageDecoder::readImage(const std::string& fileName)
{
    QImageReader reader(QString::fromStdString(fileName));
    const QSize declared = reader.size();
    if (declared.isValid())
        checkSize(fileName, declared);

    QImage image;
    if (!reader.read(&image))
        fail(fileName, reader.errorString());
    // Formats that declare no size up front are checked once decoded.
    checkSize(fileName, image.size());
    return image;
}

DecodedImage QImageDecoder::decode(const std::string& fileName) { return fromImage(readImage(fileName)); }

DecodedImage QImageDecoder::fromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    DecodedImage out;
    out.width = argb.width();
    out.height = argb.height();
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    const std::size_t rowBytes = std::size_t(out.width) * sizeof(std::uint32_t);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(out.width), argb.constScanLine(y), rowBytes);
    return out;
}

} // namespace tanko
