// In-memory raw printer: keeps every document with its chunks, for tests,
// previews and writing receipts to files.
#pragma once

#include "engine/rawprinter.h"

#include <cstddef>
#include <optional>

namespace tanko {

class MemoryPrinter : public IRawPrinter {
public:
    struct Document {
        std::string printer;
        std::string title;
        std::vector<std::string> chunks;
        bool closed = false;

        std::string bytes() const;
    };

    explicit MemoryPrinter(std::vector<std::string> names = {"Memory"});

    std::vector<std::string> printers() override { return m_names; }
    int printerIndex() override { return m_index; }
    void setPrinter(const std::string& name) override;
    void beginDoc(std::string_view title) override;
    void write(std::string_view bytes) override;
    void endDoc() override;

    const std::vector<Document>& documents() const { return m_documents; }
    // Bytes of the last document (empty when none was begun).
    std::string lastBytes() const;
    int setPrinterCalls() const { return m_setPrinterCalls; }

    // Failure injection: refuse the write with this zero-based index (counted
    // over the printer's life), or refuse to begin a document.
    void failWriteAt(std::size_t index) { m_failWriteAt = index; }
    void failBeginDoc(bool fail) { m_failBegin = fail; }

private:
    std::vector<std::string> m_names;
    int m_index;
    int m_setPrinterCalls = 0;
    bool m_printing = false;
    bool m_failBegin = false;
    std::size_t m_writes = 0;
    std::optional<std::size_t> m_failWriteAt;
    std::vector<Document> m_documents;
};

} // namespace tanko
