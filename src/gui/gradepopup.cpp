#include "gui/gradepopup.h"

#include "core/gradefile.h"
#include "gui/errorguard.h"
#include "gui/gradetable.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <stdexcept>

namespace tanko {

GradeTablePopup::GradeTablePopup(QWidget& window, std::function<QTableWidget*()> makeGrid, QTabWidget& pages,
                                 Page format1, Page format2, QString dataFolder)
    : m_window(window)
    , m_makeGrid(std::move(makeGrid))
    , m_pages(pages)
    , m_format1(format1)
    , m_format2(format2)
    , m_dataFolder(std::move(dataFolder))
{
}

QTableWidget& GradeTablePopup::grid()
{
    if (!m_grid)
        m_grid = m_makeGrid();
    return *m_grid;
}

void GradeTablePopup::showFor(const Page& page)
{
    QTableWidget& grid = this->grid();
    grid.setVisible(true);
    GradeCells cells = gradeCellsOf(grid);
    QString error;
    const bool loaded = loadGradeFile(gradeFilePath(m_dataFolder), cells, &error);
    if (loaded)
        setGradeCells(grid, cells);
    // Placed and focused even when the file could not be read, so that the
    // operator can still pick from the cells as they are.
    grid.move(m_pages.x() + page.gradeIcon->x() - grid.width() + 28, m_pages.y() + page.anchorButton->y() + 20);
    grid.raise();
    grid.setFocus(Qt::OtherFocusReason);
    if (!loaded) {
        showErrorBox(&m_window, error);
        // The box took the focus; give it back so that a click elsewhere
        // hides the table as usual and Enter picks at once.
        m_window.activateWindow();
        grid.setFocus(Qt::OtherFocusReason);
    }
}

void GradeTablePopup::pick()
{
    QTableWidget& grid = this->grid();
    const int row = std::max(grid.currentRow(), 0);
    const GradeCells cells = gradeCellsOf(grid);
    const Page* target = m_pages.currentWidget() == m_format1.page   ? &m_format1
                         : m_pages.currentWidget() == m_format2.page ? &m_format2
                                                                     : nullptr;
    if (target) {
        target->grade->setText(cells[row][0]);
        target->price->setText(cells[row][1]); // recalculates the page's total
    }
    QString error;
    if (!saveGradeFile(gradeFilePath(m_dataFolder), cells, &error))
        throw std::runtime_error(error.toStdString()); // the table stays up for another try
    grid.setVisible(false);
}

void GradeTablePopup::hide()
{
    if (isShown())
        m_grid->setVisible(false);
}

bool GradeTablePopup::isShown() const
{
    return m_grid && m_grid->isVisible();
}

bool GradeTablePopup::contains(const QWidget* w) const
{
    return w && m_grid && (w == m_grid || m_grid->isAncestorOf(w));
}

} // namespace tanko
