// The grade table widget StringGrid1: its look and the transfer of its cells
// to and from the grade file's cells.
#pragma once

#include "core/gradefile.h"

class QTableWidget;

namespace tanko {

// Sets up the grid as designed: no headers, vertical grid lines only, a
// vertical scroll bar, cells edited in place by typing or F2, prices
// right-aligned.
void setUpGradeGrid(QTableWidget& grid);

GradeCells gradeCellsOf(const QTableWidget& grid);
void setGradeCells(QTableWidget& grid, const GradeCells& cells);

} // namespace tanko
