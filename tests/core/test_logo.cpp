#include "core/logo.h"
#include "support/escaped.h"
#include "core/qimagedecoder.h"
#include "core/qtlogosource.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tanko;

namespace {

using tanko::testing::hexEscaped;

std::string renderThroughTemporaryBitmap(const QImage& picture)
{
    QtLogoSource source(picture, std::make_shared<QImageDecoder>());
    const std::string file = source.saveLogoBitmap();
    return source.createEncoder()->RenderBitmap(file);
}

} // namespace

TEST(BuiltInLogo, OpaqueBlackAndWhite298x65)
{
    const QImage logo = builtInLogo().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(logo.size(), QSize(298, 65));
    int black = 0;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb p = logo.pixel(x, y);
            ASSERT_TRUE(p == 0xff000000 || p == 0xffffffff) << x << "," << y << " is " << std::hex << p;
            black += p == 0xff000000;
        }
    }
    EXPECT_GT(black, 1000); // a drawing, not a blank
}

TEST(BuiltInLogo, RendersTo2709BytesThroughTheTemporaryBitmap)
{
    const std::string direct = encodeBitImage(bitmapDataFromPixels(QImageDecoder::fromImage(builtInLogo())));
    EXPECT_EQ(direct.size(), 2709u);
    EXPECT_EQ(hexEscaped(renderThroughTemporaryBitmap(builtInLogo())), hexEscaped(direct));
}

TEST(QtLogoSource, TransparencyThroughTheTemporaryBitmap)
{
    // Fully transparent black prints nothing; half-transparent black and red
    // keep their colour and print (blending onto white would lighten the red
    // to brightness 165).
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x00000000);
    picture.setPixel(1, 0, 0x80000000);
    picture.setPixel(2, 0, 0x80ff0000);
    picture.setPixel(3, 0, 0xffffffff);
    const std::string expected("\x1b\x33\x18"
                               "\x1b\x2a\x21\x04\x00"
                               "\x00\x00\x00"
                               "\x80\x00\x00"
                               "\x80\x00\x00"
                               "\x00\x00\x00"
                               "\r\n\x1b\x33\x1e",
                               3 + 5 + 12 + 2 + 3);
    EXPECT_EQ(hexEscaped(renderThroughTemporaryBitmap(picture)), hexEscaped(expected));

    // The same picture premultiplied: the stored colour is unchanged.
    EXPECT_EQ(hexEscaped(renderThroughTemporaryBitmap(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied))),
              hexEscaped(expected));
}

TEST(QtLogoSource, WritesTmpimgInOnePrivateFolder)
{
    QImage black(1, 1, QImage::Format_RGB32);
    black.fill(Qt::black);
    QtLogoSource first(black, std::make_shared<QImageDecoder>());
    QtLogoSource second(builtInLogo(), std::make_shared<QImageDecoder>());

    const QFileInfo written(QString::fromStdString(first.saveLogoBitmap()));
    EXPECT_EQ(written.fileName(), "tmpimg.bmp");
    EXPECT_EQ(written.size(), 58); // replaced below, not appended to
    EXPECT_NE(written.absolutePath(), QDir::currentPath());
    const QFileInfo folder(written.absolutePath());
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(second.saveLogoBitmap(), written.absoluteFilePath().toStdString());
    EXPECT_GT(QFileInfo(written.absoluteFilePath()).size(), 58);
}

TEST(QtLogoSource, WriteFailureSaysWhere)
{
    // A folder in the way of the file.
    const QString path = QDir(QtLogoSource::temporaryFolder()).filePath("tmpimg.bmp");
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path));
    QtLogoSource source(builtInLogo(), std::make_shared<QImageDecoder>());
    try {
        source.saveLogoBitmap();
        ADD_FAILURE() << "write into a folder succeeded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.toStdString()), std::string::npos) << e.what();
    }
    QDir().rmdir(path);
}
