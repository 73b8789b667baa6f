// The document states and the operator's messages that every raw printer
// channel shares. A spooler layer derives from RawPrinterChannel and
// implements only its spooler's calls; the checks (no write without a
// document, no second document while one is open, a refused write ends the
// document) are made here, once, with one set of messages.
#pragma once

#include "engine/rawprinter.h"

#include <string>
#include <string_view>
#include <vector>

namespace tanko {

class RawPrinterChannel : public IRawPrinter {
public:
    // Re-reads the spooler's printers and keeps the current one when it is
    // still there; otherwise the spooler's default, otherwise the first.
    std::vector<std::string> printers() final;
    int printerIndex() final;
    // Names match without regard to (ASCII) case, as the spoolers' do. A name
    // not in the list read last is looked for once more in a fresh list.
    void setPrinter(const std::string& name) final;

    void beginDoc(std::string_view title) final;
    // An empty write sends nothing. A refused write leaves the document
    // failed: further writes are refused and endDoc cancels it.
    void write(std::string_view bytes) final;
    void endDoc() final;

protected:
    struct PrinterList {
        std::vector<std::string> names; // in the spooler's order
        std::string defaultName;        // empty when the spooler has none
    };

    RawPrinterChannel() = default;
    RawPrinterChannel(const RawPrinterChannel&) = delete;
    RawPrinterChannel& operator=(const RawPrinterChannel&) = delete;

    // The installed printers. A spooler that cannot be reached gives an
    // empty list, not an error.
    virtual PrinterList listPrinters() = 0;
    // Called when there is no printer to print on, before the operator is
    // told so: a layer whose spooler cannot be reached throws that instead.
    virtual void confirmSpooler() {}
    // Starts one raw document on the printer. On failure throws PrinterError
    // (naming the printer) and leaves nothing open.
    virtual void openDocument(const std::string& printer, std::string_view title) = 0;
    // Sends bytes (never empty) of the open document; throws PrinterError
    // with the spooler's words when they are refused.
    virtual void writeBytes(std::string_view bytes) = 0;
    // Hands the open document to the spooler. Whether it returns or throws
    // PrinterError, nothing is open afterwards.
    virtual void closeDocument() = 0;
    // Drops the open document so that none of it is printed; must not throw.
    virtual void cancelDocument() noexcept = 0;

    // For the destructor of a layer: cancels a document still open (a
    // destructor here could no longer reach the layer's cancelDocument).
    void cancelOpenDocument() noexcept;

    // Re-reads the list now (a layer whose list is read once at start).
    void refreshPrinters();

private:
    enum class Document { None, Open, Failed };

    std::vector<std::string> m_names;
    int m_index = -1;
    Document m_document = Document::None;
    std::string m_documentPrinter;
    bool m_listed = false;

    void ensureListed();
    int find(std::string_view name) const;
};

} // namespace tanko
