#include "core/qimagedecoder.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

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

TEST(QImageDecoder, UnreadablePicturesNameTheFileAndTheReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("notes.png"), "this is no picture\n");
    writeFile(dir.filePath("huge.png"), declaredPng(40000, 40000));
    writeFile(dir.filePath("heavy.png"), declaredPng(30000, 30000));

    struct Case {
        QString file;
        std::vector<std::string> inMessage;
    };
    const Case cases[] = {
        {dir.filePath("missing.png"), {"File not found"}},
        {dir.filePath("notes.png"), {"Unsupported image format"}},
        {dir.filePath("huge.png"), {"40000 x 40000", "32767"}},
        {dir.filePath("heavy.png"), {"30000 x 30000", "MiB"}},
    };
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
