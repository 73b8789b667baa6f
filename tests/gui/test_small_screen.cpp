// The main window on a screen too small for it (small_screen_main.cpp: a
// 1366 × 768 laptop at 125 %): every control stays reachable, the buttons
// below the pages always on the screen, the pages scrolled above them.
#include "test_main_support.h"

#include "gui/tankowindows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

using namespace tanko;

namespace {

class SmallScreenTest : public MainWindowTest {
protected:
    QRect available() const { return w->screen()->availableGeometry(); }

    // Whether the widget is wholly inside the screen's available area.
    bool onScreen(const QWidget* widget) const
    {
        const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        return available().contains(global);
    }

    // Whether the widget is wholly inside the window and not hidden by the
    // scroll area's clipping.
    bool seen(const QWidget* widget) const
    {
        const QRect inWindow(widget->mapTo(w.get(), QPoint(0, 0)), widget->size());
        if (!w->rect().contains(inWindow))
            return false;
        if (auto* area = w->findChild<QScrollArea*>(QStringLiteral("scrlPages"));
            area && area->widget()->isAncestorOf(widget)) {
            const QRect view(area->viewport()->mapTo(w.get(), QPoint(0, 0)), area->viewport()->size());
            return view.contains(inWindow);
        }
        return true;
    }
};

} // namespace

TEST_F(SmallScreenTest, TheScreenIsALaptopAt125Percent)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.25);
    EXPECT_LT(QGuiApplication::primaryScreen()->availableGeometry().height(), 645)
        << "the window as designed would not fit";
}

TEST_F(SmallScreenTest, TheWindowAndItsButtonsAreOnTheScreen)
{
    const auto shown = start();
    EXPECT_TRUE(shown.empty()) << describe(shown);
    EXPECT_TRUE(available().contains(w->frameGeometry()))
        << "frame " << w->frameGeometry().height() << " tall at " << w->frameGeometry().y() << ", room "
        << available().height();
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "still a window of fixed size";
    for (const char* name : {"bbtnMenu", "bbtnSimpan", "bbtnCetak"}) {
        QPushButton* button = find<QPushButton>(name);
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(onScreen(button)) << name;
        EXPECT_TRUE(seen(button)) << name;
        EXPECT_EQ(button->size(), QSize(64, 46)) << name;
    }
    // In their row, in their order, under the pages.
    EXPECT_EQ(find("bbtnMenu")->x(), 16);
    EXPECT_EQ(find("bbtnSimpan")->x(), 79);
    EXPECT_EQ(find("bbtnCetak")->x(), 142);
    auto* area = find<QScrollArea>("scrlPages");
    EXPECT_LE(area->geometry().bottom(), find("bbtnMenu")->y());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(pages()->size(), QSize(592, 576)) << "the pages keep their size";
}

TEST_F(SmallScreenTest, EveryControlOfEveryPageCanBeScrolledIntoView)
{
    start();
    auto* area = find<QScrollArea>("scrlPages");
    for (const char* page : {"tabFormat1", "tabFormat2", "tabSeting"}) {
        showPage(page);
        QWidget* pageWidget = find(page);
        int checked = 0;
        for (QWidget* control : pageWidget->findChildren<QWidget*>()) {
            if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QAbstractButton*>(control)
                && !qobject_cast<QComboBox*>(control))
                continue;
            if (!control->isVisibleTo(pageWidget) || qobject_cast<QComboBox*>(control->parentWidget()))
                continue;
            const QRect r(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
            area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
            EXPECT_TRUE(seen(control)) << page << ": " << control->objectName().toStdString() << " at "
                                       << control->mapTo(w.get(), QPoint(0, 0)).y() << ", view "
                                       << area->viewport()->height() << " wide " << area->viewport()->width()
                                       << ", scrolled " << area->verticalScrollBar()->value();
            EXPECT_TRUE(onScreen(control)) << page << ": " << control->objectName().toStdString();
            ++checked;
        }
        EXPECT_GT(checked, 10) << page;
    }
    // The page tabs, once scrolled back to the top.
    area->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(seen(pages()->tabBar()));
}

TEST_F(SmallScreenTest, TabbingToAControlScrollsItIntoView)
{
    start();
    auto* area = find<QScrollArea>("scrlPages");
    w->activateWindow();
    QLineEdit* last = find<QLineEdit>("edf1keterangan3");
    last->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(seen(last)) << "the whole edit, not only its cursor";
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    find<QLineEdit>("edf1spbunomor")->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(seen(find("edf1spbunomor")));
}

TEST_F(SmallScreenTest, TheButtonsStillWork)
{
    start();
    w->setText(Field::edf1liter, "20,5");
    const auto shown = shownBy([&] { QTest::mouseClick(find("bbtnSimpan"), Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("savedBox"));
    EXPECT_TRUE(fileBytes(dataFile()).contains("20,5"));
}

TEST_F(SmallScreenTest, TheGradeTableScrollsWithItsPage)
{
    start();
    (void)shownBy([&] { find<QPushButton>("bbtnf1jenisbbm")->click(); }); // no grade file: a box says so
    QWidget* grid = find("StringGrid1");
    EXPECT_EQ(grid->parentWidget(), pages()->parentWidget()) << "beside the pages, in the scrolled area";
    EXPECT_TRUE(grid->isVisible());
}

TEST_F(SmallScreenTest, TheTabOrderIsAsDesigned)
{
    start();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    pages()->setFocus();
    // Page "Format 1": every edit in its designed order, then the buttons.
    const std::vector<std::string> expected{
        "edf1spbunomor",   "edf1alamat1",     "edf1alamat2",       "edf1telepon",
        "edf1haritanggal", "edf1nomorpompa",  "edf1nomorselang",   "edf1nomornota",
        "edf1jenisbbm",    "edf1liter",       "edf1hargaperliter", "edf1total",
        "edf1tunai",       "edf1kembali",     "edf1nopol",         "edf1KM",
        "edf1operator",    "edf1Perusahaan",  "edf1Pengemudi",     "edf1keterangan1",
        "edf1keterangan2", "edf1keterangan3", "edf1alamat1b",      "bbtnMenu",
        "bbtnSimpan",      "bbtnCetak"};
    auto* area = find<QScrollArea>("scrlPages");
    std::vector<std::string> order;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        order.push_back(f ? f->objectName().toStdString() : "<none>");
        if (f && area->widget()->isAncestorOf(f)) {
            EXPECT_TRUE(seen(f)) << order.back() << " is scrolled into view";
        }
    }
    EXPECT_EQ(order, expected);
}
