// Shared by the fuzz targets: a Qt application for fonts and image plugins,
// and a printer that runs out of paper instead of memory.
#pragma once

#include "engine/rawprinter.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string>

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

// Keeps the bytes of one document, and refuses more than a receipt could ever
// be, so an input asking for millions of feed lines ends quickly instead of
// filling the memory (the layouts' own bounds are tested elsewhere).
class PaperRoll : public tanko::IRawPrinter {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;

    std::vector<std::string> printers() override { return {"roll"}; }
    int printerIndex() override { return 0; }
    void setPrinter(const std::string&) override {}
    void beginDoc(std::string_view) override
    {
        if (m_open)
            std::abort(); // a document begun twice is a fault of the frame
        m_open = true;
        m_bytes.clear();
    }
    void write(std::string_view bytes) override
    {
        if (!m_open)
            std::abort(); // bytes outside a document
        if (m_bytes.size() + bytes.size() > kMaxBytes)
            throw tanko::PrinterError("paper out");
        m_bytes += bytes;
    }
    void endDoc() override
    {
        if (!m_open)
            std::abort();
        m_open = false;
    }

    bool open() const { return m_open; }
    const std::string& bytes() const { return m_bytes; }

private:
    bool m_open = false;
    std::string m_bytes;
};

} // namespace fuzz
