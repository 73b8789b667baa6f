// Any bytes as a grade file: a document that is read must write back to one
// that reads to the same cells.
#include "core/gradefile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    tanko::GradeCells cells = tanko::designGradeCells();
    if (!tanko::decodeGradeFile(document, cells, nullptr))
        return 0;
    // What was read is what the window would save.
    for (auto& row : cells)
        for (auto& cell : row)
            cell = tanko::storableCellText(cell);
    tanko::GradeCells again;
    QString error;
    if (!tanko::decodeGradeFile(tanko::encodeGradeFile(cells), again, &error) || again != cells)
        std::abort();
    return 0;
}
