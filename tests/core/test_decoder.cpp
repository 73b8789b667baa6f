#include "core/qimagedecoder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tanko;

namespace {

std::uint32_t crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xffffffff;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

QByteArray bigEndian32(std::uint32_t v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    return bigEndian32(std::uint32_t(data.size())) + body + bigEndian32(crc32(body));
}

// A tiny PNG that declares the given size but holds almost no pixel data.
QByteArray declaredPng(std::uint32_t width, std::uint32_t height)
{
    QByteArray ihdr = bigEndian32(width) + bigEndian32(height);
    ihdr += QByteArray("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    const QByteArray emptyZlib("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", emptyZlib)
           + pngChunk("IEND", {});
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(QImageDecoder, PngAndBmpGivePixelsTopRowFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(3, 2, QImage::Format_ARGB32);
    const std::vector<std::uint32_t> colours = {0xff000000, 0xffff0000, 0xff00ff00,
                                                0xff0000ff, 0x80123456, 0x00ffffff};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[std::size_t(i)]);

    const QString png = dir.filePath("pic.png");
    ASSERT_TRUE(image.save(png));
    const DecodedImage fromPng = QImageDecoder().decode(png.toStdString());
    EXPECT_EQ(fromPng.width, 3);
    EXPECT_EQ(fromPng.height, 2);
    EXPECT_EQ(fromPng.pixels, colours);

    // A bitmap file keeps the colours but not the alpha.
    const QString bmp = dir.filePath("pic.bmp");
    ASSERT_TRUE(image.save(bmp));
    std::vector<std::uint32_t> opaque = colours;
    for (auto& c : opaque)
        c |= 0xff000000;
    EXPECT_EQ(QImageDecoder().decode(bmp.toStdString()).pixels, opaque);
}

// Restores Qt's allocation limit, which is process-wide.
class AllocationLimit {
public:
    explicit AllocationLimit(int mib) : m_old(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(mib); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_old); }

private:
    int m_old;
};

TEST(QImageDecoder, UnreadablePicturesNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("notes.png"), "this is no picture\n");
    writeFile(dir.filePath("huge.png"), declaredPng(40000, 40000));
    writeFile(dir.filePath("wide.png"), declaredPng(5792, 1));
    writeFile(dir.filePath("heavy.png"), declaredPng(3000, 3000));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    writeFile(dir.filePath("locked.png"), declaredPng(1, 1));
    QFile::setPermissions(dir.filePath("locked.png"), QFileDevice::WriteOwner);
    const AllocationLimit limit(16);

    struct Case {
        QString file;
        std::vector<std::string> inMessage;
    };
    std::vector<Case> cases = {
        {dir.filePath("missing.png"), {"File not found"}},
        {dir.filePath("notes.png"), {"Unsupported image format"}},
        {dir.filePath("huge.png"), {"40000 x 40000", "4096"}},
        {dir.filePath("wide.png"), {"5792 x 1", "4096"}},
        {dir.filePath("heavy.png"), {"3000 x 3000", "16 MiB"}},
        {dir.filePath("pipe.png"), {"bukan file biasa"}},
        {dir.filePath("folder.png"), {"folder"}},
    };
    if (geteuid() != 0) // root reads it anyway
        cases.push_back({dir.filePath("locked.png"), {"Permission denied"}});
    for (const auto& c : cases) {
        const std::string file = c.file.toStdString();
        try {
            QImageDecoder().decode(file);
            ADD_FAILURE() << file << " was decoded";
        } catch (const ImageError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + file + "\""), std::string::npos) << message;
            for (const auto& part : c.inMessage)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

TEST(QImageDecoder, PicturesUpToTheBoundAreRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage line(QImageDecoder::kMaxPictureSide, 1, QImage::Format_RGB32);
    line.fill(Qt::black);
    ASSERT_TRUE(line.save(dir.filePath("line.png")));
    EXPECT_EQ(QImageDecoder().decode(dir.filePath("line.png").toStdString()).width, QImageDecoder::kMaxPictureSide);
}

// Qt's bitmap reader reports success for a cut file and leaves the missing
// rows uninitialised; they used to be printed as logo dots.
TEST(QImageDecoder, CutBitmapsAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString whole = dir.filePath("whole.bmp");
    ASSERT_TRUE(picture.save(whole));
    QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    const QString whole8 = dir.filePath("whole8.bmp");
    ASSERT_TRUE(indexed.save(whole8));

    for (const QString& source : {whole, whole8}) {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const qsizetype length : {bytes.size() / 2, bytes.size() - 1}) {
            const QString cut = dir.filePath("cut.bmp");
            writeFile(cut, bytes.left(length));
            try {
                QImageDecoder().decode(cut.toStdString());
                ADD_FAILURE() << source.toStdString() << " cut to " << length << " bytes was decoded";
            } catch (const ImageError& e) {
                EXPECT_NE(std::string(e.what()).find("tidak lengkap (" + std::to_string(length) + " byte"),
                          std::string::npos)
                    << e.what();
            }
        }
        // Bytes past the promised end do no harm.
        writeFile(dir.filePath("longer.bmp"), bytes + "trailing");
        EXPECT_EQ(QImageDecoder().decode(dir.filePath("longer.bmp").toStdString()).width, 40);
    }
}
