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

GradeTablePopup::GradeTablePopup(QWidget& window, QTableWidget& grid, QTabWidget& pages, Page format1, Page format2,
                                 QString dataFolder)
    : m_window(window)
    , m_grid(grid)
    , m_pages(pages)
    , m_format1(format1)
    , m_format2(format2)
    , m_dataFolder(std::move(dataFolder))
{
}

void GradeTablePopup::showFor(const Page& page)
{
    m_grid.setVisible(true);
    GradeCells cells = gradeCellsOf(m_grid);
    QString error;
    const bool loaded = loadGradeFile(gradeFilePath(m_dataFolder), cells, &error);
    if (loaded)
        setGradeCells(m_grid, cells);
    // Placed and focused even when the file could not be read, so that the
    // operator can still pick from the cells as they are.
    m_grid.move(m_pages.x() + page.gradeIcon->x() - m_grid.width() + 28, m_pages.y() + page.anchorButton->y() + 20);
    m_grid.raise();
    m_grid.setFocus(Qt::OtherFocusReason);
    if (!loaded) {
        showErrorBox(&m_window, error);
        // The box took the focus; give it back so that a click elsewhere
        // hides the table as usual and Enter picks at once.
        m_window.activateWindow();
        m_grid.setFocus(Qt::OtherFocusReason);
    }
}

void GradeTablePopup::pick()
{
    const int row = std::max(m_grid.currentRow(), 0);
    const GradeCells cells = gradeCellsOf(m_grid);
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
    m_grid.setVisible(false);
}

void GradeTablePopup::hide()
{
    if (m_grid.isVisible())
        m_grid.setVisible(false);
}

bool GradeTablePopup::isShown() const
{
    return m_grid.isVisible();
}

bool GradeTablePopup::contains(const QWidget* w) const
{
    return w && (w == &m_grid || m_grid.isAncestorOf(w));
}

} // namespace tanko
