// The logo of a chooser as the logo block uses it: the chooser's picture,
// written to a private temporary bitmap file, and an encoder for it.
#pragma once

#include "engine/receiptcontext.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace tanko {

class QtLogoSource : public ILogoSource {
public:
    QtLogoSource(QImage picture, std::shared_ptr<IImageDecoder> decoder);

    // Writes "tmpimg.bmp" in the program's private temporary folder and
    // returns its path. Throws std::runtime_error when it cannot be written.
    std::string saveLogoBitmap() override;

    // An encoder that takes the file just written from the pixels written to
    // it instead of reading it back; other files it decodes.
    ISsESCPOSPrintBitmapPtr createEncoder() override;

    // The picture as the bitmap file holds it, in Format_RGB32: fully
    // transparent pixels become white, every other pixel keeps its colour and
    // loses its alpha. The encoder gets the dots of exactly these pixels.
    static QImage withTransparentAsWhite(const QImage& picture);

    // The folder "tmpimg.bmp" goes to: made once per process, owner-only,
    // removed at exit. Throws std::runtime_error when it cannot be made.
    static QString temporaryFolder();

private:
    QImage m_picture;
    std::shared_ptr<IImageDecoder> m_decoder;
    // The dot raster of the last file written, when it can be printed.
    std::optional<TBitmapData> m_writtenDots;
    std::string m_writtenPath;
};

} // namespace tanko
