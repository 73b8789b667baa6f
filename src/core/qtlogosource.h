// The logo of a chooser as the logo block uses it: the chooser's picture,
// written to a private temporary bitmap file, and an encoder that reads it.
#pragma once

#include "engine/receiptcontext.h"

#include <QImage>
#include <QString>

#include <memory>

namespace tanko {

class QtLogoSource : public ILogoSource {
public:
    QtLogoSource(QImage picture, std::shared_ptr<IImageDecoder> decoder);

    // Writes "tmpimg.bmp" in the program's private temporary folder and
    // returns its path. Throws std::runtime_error when it cannot be written.
    std::string saveLogoBitmap() override;
    ISsESCPOSPrintBitmapPtr createEncoder() override;

    // The picture as written: fully transparent pixels become opaque white,
    // every other pixel keeps its colour (the bitmap file drops alpha).
    static QImage withTransparentAsWhite(const QImage& picture);

    // The folder "tmpimg.bmp" goes to: made once per process, owner-only,
    // removed at exit. Throws std::runtime_error when it cannot be made.
    static QString temporaryFolder();

private:
    QImage m_picture;
    std::shared_ptr<IImageDecoder> m_decoder;
};

} // namespace tanko
