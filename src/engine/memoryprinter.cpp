#include "engine/memoryprinter.h"

#include <algorithm>
#include <cctype>

namespace tanko {

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}
} // namespace

std::string MemoryPrinter::Document::bytes() const
{
    std::string all;
    for (const auto& chunk : chunks)
        all += chunk;
    return all;
}

MemoryPrinter::MemoryPrinter(std::vector<std::string> names)
    : m_names(std::move(names)), m_index(m_names.empty() ? -1 : 0)
{
}

void MemoryPrinter::setPrinter(const std::string& name)
{
    ++m_setPrinterCalls;
    const auto it = std::find_if(m_names.begin(), m_names.end(),
                                 [&](const std::string& n) { return equalsIgnoreCase(n, name); });
    if (it == m_names.end())
        throw PrinterError("Printer \"" + name + "\" tidak ditemukan.");
    m_index = static_cast<int>(it - m_names.begin());
}

void MemoryPrinter::beginDoc(std::string_view title)
{
    if (m_printing)
        throw PrinterError("Printer sedang mencetak.");
    if (m_index < 0)
        throw PrinterError("Tidak ada printer yang terpasang.");
    if (m_failBegin)
        throw PrinterError("Spooler menolak dokumen.");
    m_documents.push_back({m_names[static_cast<std::size_t>(m_index)], std::string(title), {}, false});
    m_printing = true;
}

void MemoryPrinter::write(std::string_view bytes)
{
    if (!m_printing)
        throw PrinterError("Printer tidak sedang mencetak.");
    const std::size_t index = m_writes++;
    if (m_failWriteAt && *m_failWriteAt == index)
        throw PrinterError("Spooler menolak data.");
    m_documents.back().chunks.emplace_back(bytes);
}

void MemoryPrinter::endDoc()
{
    if (!m_printing)
        throw PrinterError("Printer tidak sedang mencetak.");
    m_documents.back().closed = true;
    m_printing = false;
}

std::string MemoryPrinter::lastBytes() const
{
    return m_documents.empty() ? std::string() : m_documents.back().bytes();
}

} // namespace tanko
