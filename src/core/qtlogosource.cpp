#include "core/qtlogosource.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace tanko {

namespace {

constexpr char kBitmapName[] = "tmpimg.bmp";

// The folder and its bitmap as fixed C strings, for the signal handler: it
// may only make async-signal-safe calls, so nothing is built there.
char g_folderPath[4096];
char g_bitmapPath[sizeof g_folderPath + sizeof kBitmapName];

extern "C" void removeFolderAndReraise(int signal)
{
    const int savedErrno = errno;
    ::unlink(g_bitmapPath);
    ::rmdir(g_folderPath);
    errno = savedErrno;
    // The handler was reset on entry: the signal ends the process as usual
    // once this handler returns.
    ::raise(signal);
}

// An interrupted or terminated program would otherwise leave the folder and
// a bitmap of up to some megabytes behind, as the destructor of the static
// folder runs only at a normal exit. A signal the program already handles
// or ignores is left alone.
void removeFolderOnSignals(const QString& folder)
{
    const QByteArray folderBytes = QFile::encodeName(folder);
    const QByteArray bitmapBytes = QFile::encodeName(QDir(folder).filePath(QLatin1String(kBitmapName)));
    if (std::size_t(folderBytes.size()) >= sizeof g_folderPath
        || std::size_t(bitmapBytes.size()) >= sizeof g_bitmapPath)
        return;
    std::memcpy(g_folderPath, folderBytes.constData(), std::size_t(folderBytes.size()) + 1);
    std::memcpy(g_bitmapPath, bitmapBytes.constData(), std::size_t(bitmapBytes.size()) + 1);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler {};
        handler.sa_handler = removeFolderAndReraise;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &handler, nullptr);
    }
}

} // namespace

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
    static const bool guarded = (removeFolderOnSignals(folder.path()), true);
    (void)guarded;
    return folder.path();
}

std::string QtLogoSource::saveLogoBitmap()
{
    const QString path = QDir(temporaryFolder()).filePath(QLatin1String(kBitmapName));
    QImageWriter writer(path, "bmp");
    if (!writer.write(withTransparentAsWhite(m_picture))) {
        throw std::runtime_error("File logo \"" + path.toStdString()
                                 + "\" tidak dapat ditulis: " + writer.errorString().toStdString());
    }
    return path.toStdString();
}

ISsESCPOSPrintBitmapPtr QtLogoSource::createEncoder() { return _ESCPOSPrintBitmap(m_decoder); }

} // namespace tanko
