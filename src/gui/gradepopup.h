// The grade table StringGrid1 as a popup: shown beside a page's grade icon
// with the cells of the grade file, picked into that page's grade and price,
// or hidden without picking.
#pragma once

#include <QString>

class QLineEdit;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace tanko {

class GradeTablePopup {
public:
    // A page the table picks into, and the controls it is shown beside.
    struct Page {
        QWidget* page;
        QWidget* anchorButton;
        QWidget* gradeIcon;
        QLineEdit* grade;
        QLineEdit* price;
    };

    GradeTablePopup(QWidget& window, QTableWidget& grid, QTabWidget& pages, Page format1, Page format2,
                    QString dataFolder);

    // Shows the table beside the page's grade icon, with the focus, and the
    // grade file's cells when the file can be read (an error box otherwise).
    void showFor(const Page& page);
    void showForFormat1() { showFor(m_format1); }
    void showForFormat2() { showFor(m_format2); }

    // Fills the current row into the grade and price of the page on show
    // (none on page "Seting"), saves the cells and hides the table. A failed
    // save throws and leaves the table up for another try.
    void pick();

    void hide();
    bool isShown() const;
    // Whether w is the table or a part of it (the cell editor).
    bool contains(const QWidget* w) const;

private:
    QWidget& m_window;
    QTableWidget& m_grid;
    QTabWidget& m_pages;
    Page m_format1;
    Page m_format2;
    QString m_dataFolder;
};

} // namespace tanko
