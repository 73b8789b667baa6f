// The main window's parts made when first needed: the controls of a page
// (with what was set on it before), and the grade table.
#include "gui/main.h"

#include "gui/eventfilters.h"
#include "gui/gradepopup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <utility>

namespace tanko {

void TFormMain::connectPageHandlers(FormPage page)
{
    const MainControls& c = m_ui;
    switch (page) {
    case FormPage::Format1:
        connect(c.edit(Field::edf1liter), &QLineEdit::textChanged, this, &TFormMain::edf1literChange);
        connect(c.edit(Field::edf1hargaperliter), &QLineEdit::textChanged, this, &TFormMain::edf1literChange);
        connect(c.edit(Field::edf1tunai), &QLineEdit::textChanged, this, &TFormMain::edf1tunaiChange);
        connect(c.bbtnf1jenisbbm, &QPushButton::clicked, this, &TFormMain::bbtnf1jenisbbmClick);
        onGesture(c.imgf1Grade, Gesture::LeftClick, [this] { bbtnf1jenisbbmClick(); });
        onGesture(c.edit(Field::edf1jenisbbm), Gesture::DoubleClick, [this] { bbtnf1jenisbbmClick(); });
        break;
    case FormPage::Format2:
        connect(c.edit(Field::edf2liter), &QLineEdit::textChanged, this, &TFormMain::edf2literChange);
        connect(c.edit(Field::edf2hargaperliter), &QLineEdit::textChanged, this, &TFormMain::edf2literChange);
        connect(c.bbtnf2jenisbbm, &QPushButton::clicked, this, &TFormMain::bbtnf2jenisbbmClick);
        onGesture(c.imgf2Grade, Gesture::LeftClick, [this] { bbtnf2jenisbbmClick(); });
        onGesture(c.edit(Field::edf2jenisbbm), Gesture::DoubleClick, [this] { bbtnf2jenisbbmClick(); });
        break;
    case FormPage::Seting:
        onGesture(c.edit(Field::edImgLogo), Gesture::DoubleClick, [this] { edImgLogoDblClick(); });
        for (QLineEdit* setting : c.numericSettings)
            filterTypedKeys(setting, &TFormMain::edsetingprinterfeedKeyPress);
        break;
    }
}

void TFormMain::makePage(FormPage page)
{
    if (m_ui.made(page))
        return;
    createPageControls(m_ui, page);
    setUpPage(page);
    // What was set while the page had no controls, in the order it was set,
    // with the recalculations wired where they were: so the page holds what
    // it would hold had it been made with the window.
    std::vector<DeferredSet> pending = std::exchange(m_pending[std::size_t(page)], {});
    const bool printerBoxSet = m_printerBoxSet;
    auto next = pending.begin();
    for (; next != pending.end() && next->beforeHandlers; ++next)
        next->apply();
    if (m_handlersConnected)
        connectPageHandlers(page);
    for (; next != pending.end(); ++next)
        next->apply();
    m_printerBoxSet = printerBoxSet; // replaying names no printer anew
    setTabOrders(m_ui);
}

void TFormMain::setUpPage(FormPage page)
{
    const MainControls& c = m_ui;
    if (page == FormPage::Seting)
        return;
    QLineEdit* total = page == FormPage::Format1 ? c.edit(Field::edf1total) : c.edit(Field::edf2total);
    for (QWidget* w : {static_cast<QWidget*>(total), static_cast<QWidget*>(c.captions.at(total))}) {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
    }
    if (page == FormPage::Format2) // as the window's start does for page "Format 1" (FormShow)
        c.bbtnf2jenisbbm->setGeometry(c.bbtnf2jenisbbm->x(), c.edit(Field::edf2jenisbbm)->y() - 1,
                                      c.bbtnf2jenisbbm->width(), c.edit(Field::edf1jenisbbm)->height() + 8);
}

void TFormMain::onPage(FormPage page, std::function<void()> apply)
{
    if (m_ui.made(page))
        apply();
    else
        m_pending[std::size_t(page)].push_back({!m_handlersConnected, std::move(apply)});
}

void TFormMain::makePageOf(Field field) const
{
    const FormPage page = pageOf(field);
    if (!m_ui.made(page))
        const_cast<TFormMain*>(this)->makePage(page); // NOLINT(cppcoreguidelines-pro-type-const-cast): see the header
}

void TFormMain::completeStart()
{
    m_startCompleted = true;
    makePage(FormPage::Format2);
    makePage(FormPage::Seting);
    popupMenu();
    listPrinters();
}

QTableWidget* TFormMain::makeGradeTable()
{
    QTableWidget* grid = createGradeTable(m_ui, *this);
    connect(grid, &QAbstractItemView::doubleClicked, this, &TFormMain::StringGrid1DblClick);
    // Enter also picks while a cell is being edited: it first closes the
    // editor with the typed text kept.
    connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache && m_gradeTable->isShown())
                    StringGrid1KeyPress(QChar(13));
            });
    // Not while a cell is edited: Enter reaches the table from the editor
    // before the typed text is in the cell (closeEditor picks then).
    onEnterKey(grid, [this] { StringGrid1KeyPress(QChar(13)); });
    return grid;
}

GradeTablePopup& TFormMain::gradeTable()
{
    if (m_gradeTable)
        return *m_gradeTable;
    makePage(FormPage::Format2); // it picks into either page
    const MainControls& c = m_ui;
    m_gradeTable = std::make_unique<GradeTablePopup>(
        *this, *makeGradeTable(), *c.PageControl1,
        GradeTablePopup::Page{c.tabFormat1, c.bbtnf1jenisbbm, c.imgf1Grade, c.edit(Field::edf1jenisbbm),
                              c.edit(Field::edf1hargaperliter)},
        GradeTablePopup::Page{c.tabFormat2, c.bbtnf2jenisbbm, c.imgf2Grade, c.edit(Field::edf2jenisbbm),
                              c.edit(Field::edf2hargaperliter)},
        m_dataFolder);
    return *m_gradeTable;
}

void TFormMain::hideGradeTable()
{
    if (m_gradeTable)
        m_gradeTable->hide();
}

} // namespace tanko
