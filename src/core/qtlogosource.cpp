#include "core/qtlogosource.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace tanko {

namespace {

// File header, bitmap header and the largest palette.
constexpr int kBitmapHeaderBytes = 14 + 40 + 256 * 4;

// Renders the bitmap file just written from the pixels written to it, which
// are its content; any other file is decoded.
class WrittenLogoEncoder : public TssESCPOSPrintBitmap {
public:
    WrittenLogoEncoder(std::shared_ptr<IImageDecoder> decoder, QImage pixels, std::string fileName)
        : TssESCPOSPrintBitmap(std::move(decoder)), m_pixels(std::move(pixels)), m_fileName(std::move(fileName))
    {
    }

    std::string RenderBitmap(const std::string& ABitmapFileName) override
    {
        if (ABitmapFileName != m_fileName || m_pixels.isNull())
            return TssESCPOSPrintBitmap::RenderBitmap(ABitmapFileName);
        return RenderPixels(PixelView{reinterpret_cast<const std::uint32_t*>(m_pixels.constBits()), m_pixels.width(),
                                      m_pixels.height(), std::size_t(m_pixels.bytesPerLine()) / sizeof(QRgb)});
    }

private:
    QImage m_pixels; // Format_RGB32
    std::string m_fileName;
};

} // namespace

QtLogoSource::QtLogoSource(QImage picture, std::shared_ptr<IImageDecoder> decoder)
    : m_picture(std::move(picture))
    , m_decoder(std::move(decoder))
{
}

QImage QtLogoSource::withTransparentAsWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    // Not premultiplied, so a half-transparent pixel keeps its own colour.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qAlpha(row[x]) == 0 ? 0xffffffff : row[x] | 0xff000000;
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

QString QtLogoSource::temporaryFolder()
{
    // A private folder rather than the current directory, where another user
    // could have placed a link named "tmpimg.bmp".
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tanko-XXXXXX"));
    if (!folder.isValid()) {
        throw std::runtime_error("Folder sementara untuk logo tidak dapat dibuat: "
                                 + folder.errorString().toStdString());
    }
    return folder.path();
}

std::string QtLogoSource::saveLogoBitmap()
{
    m_written = QImage();
    m_writtenPath.clear();
    const QString path = QDir(temporaryFolder()).filePath(QStringLiteral("tmpimg.bmp"));
    QImage pixels = withTransparentAsWhite(m_picture);
    // An opaque palette picture goes out with its palette: a smaller file of
    // the same colours.
    const bool keepsPalette = !m_picture.hasAlphaChannel()
                              && (m_picture.format() == QImage::Format_Mono || m_picture.format() == QImage::Format_MonoLSB
                                  || m_picture.format() == QImage::Format_Indexed8);
    const QImage& written = keepsPalette ? m_picture : pixels;

    // Encoded in memory and written with one call: the bitmap writer's row by
    // row writes cost more than the encoding itself.
    QByteArray bytes;
    bytes.reserve(qsizetype(kBitmapHeaderBytes) + qsizetype((written.width() * 24 + 31) / 32 * 4) * written.height());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(written)) {
        throw std::runtime_error("File logo \"" + path.toStdString()
                                 + "\" tidak dapat ditulis: " + writer.errorString().toStdString());
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error("File logo \"" + path.toStdString()
                                 + "\" tidak dapat ditulis: " + file.errorString().toStdString());
    }
    file.close();

    m_written = std::move(pixels);
    m_writtenPath = path.toStdString();
    return m_writtenPath;
}

ISsESCPOSPrintBitmapPtr QtLogoSource::createEncoder()
{
    if (m_writtenPath.empty())
        return _ESCPOSPrintBitmap(m_decoder);
    return std::make_shared<WrittenLogoEncoder>(m_decoder, m_written, m_writtenPath);
}

} // namespace tanko
