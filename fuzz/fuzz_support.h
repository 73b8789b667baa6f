// Shared by the fuzz targets: a Qt application for fonts and image plugins,
// and the input as a file for the readers that take a file name.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fuzz {

// The preview draws glyphs and the decoder loads image plugins: both need a
// QGuiApplication, made once before the first input.
inline void startQt()
{
    static int argc = 1;
    static char name[] = "tanko-fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

// Replaces the file's content with the input.
inline void writeFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
}

} // namespace fuzz
