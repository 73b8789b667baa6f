// Placeholder until the CUPS channel lands.
#include "print/cups/cupsprinter.h"
namespace tanko {
struct CupsPrinter::Impl {};
CupsPrinter::CupsPrinter() = default;
CupsPrinter::~CupsPrinter() = default;
std::vector<std::string> CupsPrinter::printers() { return {}; }
int CupsPrinter::printerIndex() { return -1; }
void CupsPrinter::setPrinter(const std::string&) { throw PrinterError("not implemented"); }
void CupsPrinter::beginDoc(std::string_view) { throw PrinterError("not implemented"); }
void CupsPrinter::write(std::string_view) { throw PrinterError("not implemented"); }
void CupsPrinter::endDoc() {}
} // namespace tanko
