#include "gui/fittoroom.h"

#include "gui/maincontrols.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace tanko {

bool fitToRoom(QWidget& window, MainControls& c, const QSize& room)
{
    const QSize designed = window.size();
    if (c.scrlPages || (designed.width() <= room.width() && designed.height() <= room.height()))
        return false;
    // The buttons' row: from the top of the buttons to the window's bottom.
    const int buttonsTop = c.bbtnMenu->y();
    const int buttonsRow = designed.height() - buttonsTop;
    const int height = std::max(buttonsRow + 1, std::min(designed.height(), room.height()));

    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("pnlPages"));
    holder->setFixedSize(designed.width(), buttonsTop);
    c.scrlPages = new QScrollArea(&window);
    c.scrlPages->setObjectName(QStringLiteral("scrlPages"));
    c.scrlPages->setFrameShape(QFrame::NoFrame);
    c.scrlPages->setFocusPolicy(Qt::NoFocus); // the tab order goes from control to control
    c.scrlPages->setWidget(holder);
    // Reparented widgets are hidden: the pages are shown again. The grade
    // table is made later, beside them (createGradeTable).
    c.PageControl1->setParent(holder);
    c.PageControl1->show();

    const int pagesHeight = height - buttonsRow;
    const int scrollBar = c.scrlPages->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c.scrlPages);
    // Too narrow as well: the pages scroll sideways too.
    const int width = std::min(designed.width() + (pagesHeight < buttonsTop ? scrollBar : 0), room.width());
    c.scrlPages->setGeometry(0, 0, width, pagesHeight);
    for (QPushButton* button : {c.bbtnMenu, c.bbtnSimpan, c.bbtnCetak})
        button->move(button->x(), pagesHeight);
    window.setFixedSize(width, height);
    // Made while the window is being shown: after its children were.
    c.scrlPages->setVisible(window.isVisible());
    // A control reached with the keyboard is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, c.scrlPages, [area = c.scrlPages](QWidget*, QWidget* now) {
        if (!now || !area->widget()->isAncestorOf(now))
            return;
        // The whole control (ensureWidgetVisible would show an edit's cursor only).
        const QRect r(now->mapTo(area->widget(), QPoint(0, 0)), now->size());
        area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 8, r.height() / 2 + 8);
    });
    return true;
}

} // namespace tanko
