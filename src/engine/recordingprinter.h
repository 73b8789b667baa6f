// Passes a document through to another printer and keeps a copy of the bytes
// the other printer accepted (for previews of what was printed).
#pragma once

#include "engine/rawprinter.h"

namespace tanko {

class RecordingPrinter : public IRawPrinter {
public:
    explicit RecordingPrinter(IRawPrinter& inner) : m_inner(inner) {}

    std::vector<std::string> printers() override { return m_inner.printers(); }
    int printerIndex() override { return m_inner.printerIndex(); }
    void setPrinter(const std::string& name) override { m_inner.setPrinter(name); }
    void beginDoc(std::string_view title) override
    {
        m_inner.beginDoc(title);
        m_bytes.clear();
        m_begun = true;
    }
    void write(std::string_view bytes) override
    {
        m_inner.write(bytes);
        m_bytes += bytes;
    }
    void endDoc() override { m_inner.endDoc(); }
    std::shared_ptr<PrintJob> lastJob() override { return m_inner.lastJob(); }

    // Bytes of the last document begun.
    const std::string& bytes() const { return m_bytes; }
    bool begun() const { return m_begun; }

private:
    IRawPrinter& m_inner;
    std::string m_bytes;
    bool m_begun = false;
};

} // namespace tanko
