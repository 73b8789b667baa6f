// Any UTF-16 text typed into the grade table: the file written for it must
// read back to the same cells, less only what a cell cannot hold.
#include "core/gradefile.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input as UTF-16 code units, lone surrogates included; U+0000
    // separates the cells.
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    const QStringList parts = text.split(QChar(0));

    tanko::GradeCells typed, stored;
    int i = 0;
    for (int row = 0; row < tanko::kGradeRows; ++row) {
        for (int column = 0; column < tanko::kGradeColumns; ++column, ++i) {
            if (i >= parts.size())
                break;
            typed[row][column] = parts[i];
            stored[row][column] = tanko::storableCellText(parts[i]);
        }
    }
    tanko::GradeCells read;
    QString error;
    if (!tanko::decodeGradeFile(tanko::encodeGradeFile(typed), read, &error) || read != stored)
        std::abort();
    return 0;
}
