#include "core/qtlogosource.h"

#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>

#include <stdexcept>
#include <utility>

namespace tanko {

QtLogoSource::QtLogoSource(QImage picture, std::shared_ptr<IImageDecoder> decoder)
    : m_picture(std::move(picture))
    , m_decoder(std::move(decoder))
{
}

QImage QtLogoSource::withTransparentAsWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    // Not premultiplied, so a half-transparent pixel keeps its own colour.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                row[x] = 0xffffffff;
        }
    }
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
    const QString path = QDir(temporaryFolder()).filePath(QStringLiteral("tmpimg.bmp"));
    QImageWriter writer(path, "bmp");
    if (!writer.write(withTransparentAsWhite(m_picture))) {
        throw std::runtime_error("File logo \"" + path.toStdString()
                                 + "\" tidak dapat ditulis: " + writer.errorString().toStdString());
    }
    return path.toStdString();
}

ISsESCPOSPrintBitmapPtr QtLogoSource::createEncoder() { return _ESCPOSPrintBitmap(m_decoder); }

} // namespace tanko
