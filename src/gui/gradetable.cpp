#include "gui/gradetable.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace tanko {

namespace {

// Aligns each cell before it is drawn (grade names left, prices right) and
// draws the vertical grid line at its right edge; the view's own grid would
// draw horizontal lines too.
class GradeCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const Qt::Alignment horizontal = index.column() == 1 ? Qt::AlignRight : Qt::AlignLeft;
        option->displayAlignment = (option->displayAlignment & ~Qt::AlignHorizontal_Mask) | horizontal;
    }
};

QTableWidgetItem* itemAt(QTableWidget& grid, int row, int column)
{
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

} // namespace

void setUpGradeGrid(QTableWidget& grid)
{
    grid.setItemDelegate(new GradeCellDelegate(&grid));
    grid.setShowGrid(false);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    // A double click picks the row, so it must not open the editor.
    grid.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grid.setTabKeyNavigation(false);
    grid.setCurrentCell(0, 0);
}

GradeCells gradeCellsOf(const QTableWidget& grid)
{
    GradeCells cells;
    for (int row = 0; row < kGradeRows; ++row)
        for (int column = 0; column < kGradeColumns; ++column)
            if (const QTableWidgetItem* item = grid.item(row, column))
                cells[row][column] = item->text();
    return cells;
}

void setGradeCells(QTableWidget& grid, const GradeCells& cells)
{
    for (int row = 0; row < kGradeRows; ++row)
        for (int column = 0; column < kGradeColumns; ++column)
            if (QTableWidgetItem* item = itemAt(grid, row, column); item->text() != cells[row][column])
                item->setText(cells[row][column]);
}

} // namespace tanko
