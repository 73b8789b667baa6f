#include "core/qimagedecoder.h"

#include "core/messages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

namespace tanko {

namespace {

[[noreturn]] void fail(const std::string& fileName, const QString& reason)
{
    throw ImageError(msg::pictureUnreadable(fileName, reason));
}

QString sizeText(const QSize& size)
{
    return QStringLiteral("%1 x %2 piksel").arg(QString::number(size.width()), QString::number(size.height()));
}

// Says why a name is no picture file before any reader opens it: Qt's
// readers answer "File not found" for a folder or a file without read
// permission, and wait forever on a pipe.
void checkFile(const std::string& fileName, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return; // Qt's own "File not found"
    if (info.isDir())
        fail(fileName, QStringLiteral("ini sebuah folder, bukan file gambar."));
    if (!info.isFile())
        fail(fileName, QStringLiteral("bukan file biasa (perangkat, pipa atau soket)."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(fileName, file.errorString());
}

// Refuses a picture far beyond any paper or too large for Qt's allocation
// limit, from its declared size alone.
void checkSize(const std::string& fileName, const QSize& size)
{
    constexpr int side = QImageDecoder::kMaxPictureSide;
    if (size.width() > side || size.height() > side) {
        fail(fileName, QStringLiteral("gambar terlalu besar (%1; lebar dan tinggi paling banyak %2 piksel).")
                           .arg(sizeText(size), QString::number(side)));
    }
    // Qt refuses on its own above its allocation limit, with a vaguer message.
    if (const int limitMiB = QImageReader::allocationLimit(); limitMiB > 0) {
        if (qint64(size.width()) * size.height() * 4 > qint64(limitMiB) * 1024 * 1024) {
            fail(fileName, QStringLiteral("gambar terlalu besar (%1; paling banyak %2 MiB setelah diuraikan).")
                               .arg(sizeText(size), QString::number(limitMiB)));
        }
    }
}

quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
quint16 le16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The file length a Windows bitmap's headers promise, where they tell it:
// the offset of the pixels plus the rows of an uncompressed picture, or the
// stated data size of a compressed one.
std::optional<qint64> promisedBitmapLength(const QByteArray& head)
{
    if (head.size() < 26 || !head.startsWith("BM"))
        return std::nullopt;
    const qint64 pixelsAt = le32(head, 10);
    const quint32 infoSize = le32(head, 14);
    qint64 width = 0, height = 0, bitsPerPixel = 0;
    quint32 compression = 0, dataSize = 0;
    if (infoSize == 12) { // OS/2 core header
        width = le16(head, 18);
        height = le16(head, 20);
        bitsPerPixel = le16(head, 24);
    } else if (infoSize >= 40 && head.size() >= 38) {
        width = std::llabs(qint32(le32(head, 18)));
        height = std::llabs(qint32(le32(head, 22))); // negative: top row first
        bitsPerPixel = le16(head, 28);
        compression = le32(head, 30);
        dataSize = le32(head, 34);
    } else {
        return std::nullopt;
    }
    constexpr quint32 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
        return pixelsAt + rowBytes * height;
    }
    if (dataSize > 0)
        return pixelsAt + dataSize;
    return std::nullopt;
}

// Qt's bitmap reader answers success for a file cut short and leaves the
// missing rows as whatever memory held; such a file is refused, as a cut
// PNG is by its own reader.
void checkBitmapLength(const std::string& fileName, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // the reader reports it
    const std::optional<qint64> promised = promisedBitmapLength(file.read(54));
    if (promised && file.size() < *promised) {
        fail(fileName, QStringLiteral("file bitmap tidak lengkap (%1 byte, menurut header-nya %2 byte).")
                           .arg(QString::number(file.size()), QString::number(*promised)));
    }
}

// Reads a file front to back a block at a time, for walking a picture's
// structure without holding the file in memory.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device)
        : m_device(device)
        , m_block(std::make_unique<char[]>(kBlockBytes))
    {
    }

    // The next byte, or -1 at the end of the file.
    int next()
    {
        if (m_at == m_end && !refill())
            return -1;
        return static_cast<unsigned char>(m_block[m_at++]);
    }

    // False when the file ends first.
    bool skip(qint64 count)
    {
        while (count > 0) {
            if (m_at == m_end && !refill())
                return false;
            const qint64 step = std::min(count, m_end - m_at);
            m_at += step;
            count -= step;
        }
        return true;
    }

private:
    bool refill()
    {
        m_at = 0;
        m_end = std::max<qint64>(0, m_device.read(m_block.get(), kBlockBytes));
        return m_end > 0;
    }

    static constexpr qint64 kBlockBytes = 64 * 1024;
    QIODevice& m_device;
    std::unique_ptr<char[]> m_block;
    qint64 m_at = 0;
    qint64 m_end = 0;
};

// What walking a file's structure found: nothing to say, or the reason the
// file is refused.
using StructureFault = std::optional<QString>;

QString cutShort(const char* format, qint64 size)
{
    return QStringLiteral("file %1 tidak lengkap (%2 byte, terpotong sebelum penanda akhirnya).")
        .arg(QLatin1String(format), QString::number(size));
}

// Walks a JPEG's markers the way libjpeg reads them, without decoding.
// libjpeg decodes every scan of a progressive picture over the whole
// picture, and accepts any number of them; Qt's reader exposes no limit, so
// the scans are counted here. libjpeg also makes up the end of a file cut
// short (only a warning, which Qt's reader passes over), so the file must
// reach its end-of-image marker.
StructureFault jpegFault(QIODevice& file)
{
    ByteStream in(file);
    if (in.next() != 0xFF || in.next() != 0xD8)
        return std::nullopt; // no JPEG start: the reader says what it is
    int scans = 0;
    for (;;) {
        int c = in.next();
        if (c < 0)
            return cutShort("JPEG", file.size());
        // Entropy-coded data, or stray bytes that libjpeg skips as well.
        if (c != 0xFF)
            continue;
        do
            c = in.next();
        while (c == 0xFF); // fill bytes
        if (c < 0)
            return cutShort("JPEG", file.size());
        constexpr int kStuffedZero = 0x00, kTem = 0x01, kRst0 = 0xD0, kRst7 = 0xD7, kSoi = 0xD8, kEoi = 0xD9,
                      kSos = 0xDA;
        if (c == kStuffedZero || c == kTem || (c >= kRst0 && c <= kRst7) || c == kSoi)
            continue; // no length follows
        if (c == kEoi)
            return std::nullopt;
        const int high = in.next();
        const int low = in.next();
        if (low < 0)
            return cutShort("JPEG", file.size());
        if (c == kSos && ++scans > QImageDecoder::kMaxJpegScans) {
            return QStringLiteral("file JPEG memuat lebih dari %1 scan; gambar biasa memuat paling banyak belasan.")
                .arg(QImageDecoder::kMaxJpegScans);
        }
        // The length counts its own two bytes; libjpeg skips nothing more
        // when it says less.
        if (!in.skip(std::max(high << 8 | low, 2) - 2))
            return cutShort("JPEG", file.size());
    }
}

// Walks a GIF's blocks up to its trailer. Qt's reader shows a picture cut
// short with its missing rows left blank, and reports success.
StructureFault gifFault(QIODevice& file)
{
    ByteStream in(file);
    std::array<int, 13> head{};
    for (int& b : head)
        b = in.next();
    if (head[0] != 'G' || head[1] != 'I' || head[2] != 'F')
        return std::nullopt; // no GIF signature: the reader says what it is
    if (head[12] < 0)
        return cutShort("GIF", file.size());
    const auto colourTableBytes = [](int flags) { return (flags & 0x80) ? 3 << ((flags & 7) + 1) : 0; };
    const auto skipSubBlocks = [&in] {
        for (;;) {
            const int size = in.next();
            if (size < 0)
                return false;
            if (size == 0)
                return true;
            if (!in.skip(size))
                return false;
        }
    };
    if (!in.skip(colourTableBytes(head[10])))
        return cutShort("GIF", file.size());
    constexpr int kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
    for (;;) {
        const int introducer = in.next();
        bool whole = false;
        if (introducer == kTrailer) {
            return std::nullopt;
        } else if (introducer == kExtension) {
            whole = in.next() >= 0 && skipSubBlocks();
        } else if (introducer == kImage) {
            if (!in.skip(8))
                return cutShort("GIF", file.size());
            const int flags = in.next();
            // The colour table, then the LZW code size before the data.
            whole = flags >= 0 && in.skip(colourTableBytes(flags) + 1) && skipSubBlocks();
        } else if (introducer >= 0) {
            return std::nullopt; // no block: the reader decides
        }
        if (!whole)
            return cutShort("GIF", file.size());
    }
}

// Refuses a JPEG or GIF whose structure shows it cut short or, for a JPEG,
// too costly to decode, before any decoding.
void checkStructure(const std::string& fileName, const QString& path, const QByteArray& format)
{
    const bool jpeg = format == "jpeg";
    if (!jpeg && format != "gif")
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // the reader reports it
    if (const StructureFault fault = jpeg ? jpegFault(file) : gifFault(file))
        fail(fileName, *fault);
}

} // namespace

QImage QImageDecoder::readImage(const std::string& fileName)
{
    const QString path = QString::fromStdString(fileName);
    checkFile(fileName, path);
    QImageReader reader(path);
    const QSize declared = reader.size();
    if (declared.isValid())
        checkSize(fileName, declared);
    const QByteArray format = reader.format();
    if (format == "bmp")
        checkBitmapLength(fileName, path);
    checkStructure(fileName, path, format);

    QImage image;
    if (!reader.read(&image))
        fail(fileName, reader.errorString());
    // Formats that declare no size up front are checked once decoded.
    checkSize(fileName, image.size());
    return image;
}

namespace {

// A file as it was when it was decoded. The name as asked is part of it, as
// the messages name the file that way.
struct FileIdentity {
    std::string name;
    QString canonicalPath;
    qint64 size = 0;
    QDateTime modified;
    QDateTime changed; // also changes when a file is put in place with an old time
    bool operator==(const FileIdentity&) const = default;
};

struct DecodedFile {
    FileIdentity file;
    QImage picture;
    std::string error; // empty when the picture was read
};

std::mutex g_decodedMutex;
std::optional<DecodedFile> g_decoded;

} // namespace

QImage QImageDecoder::readImageOnce(const std::string& fileName)
{
    const QString path = QString::fromStdString(fileName);
    // Not kept: whether the file can be opened at all.
    checkFile(fileName, path);
    const QFileInfo info(path);
    const QString canonicalPath = info.canonicalFilePath();
    if (canonicalPath.isEmpty())
        return readImage(fileName); // gone: the reader says so
    FileIdentity file{fileName, canonicalPath, info.size(), info.lastModified(), info.metadataChangeTime()};

    const std::lock_guard lock(g_decodedMutex);
    if (!g_decoded || !(g_decoded->file == file)) {
        g_decoded.reset(); // the previous picture goes before the next is decoded
        DecodedFile decoded{std::move(file), {}, {}};
        try {
            decoded.picture = readImage(fileName);
        } catch (const ImageError& e) {
            decoded.error = e.what();
        }
        g_decoded = std::move(decoded);
    }
    if (!g_decoded->error.empty())
        throw ImageError(g_decoded->error);
    return g_decoded->picture;
}

DecodedImage QImageDecoder::decode(const std::string& fileName)
{
    return fromImage(readImage(fileName));
}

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
