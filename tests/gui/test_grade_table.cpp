#include "core/filesizelimit.h"
#include "core/gradefile.h"
#include "gui/gradetable.h"
#include "gui/test_main_support.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

using namespace tanko;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(5);
    return done();
}

class GradeTableTest : public MainWindowTest {
protected:
    GradeTableTest()
    {
        // Prices read with a thousands dot, litres with a decimal comma.
        regional.decimalSeparator = QLatin1Char(',');
        regional.groupSeparator = QLatin1Char('.');
    }

    QString gradeFile() const { return gradeFilePath(dir.path()); }

    // Started, active (focus changes only count in the active window) and
    // with a grade file of the design cells unless told otherwise.
    void startActive(bool withFile = true)
    {
        if (withFile) {
            ASSERT_TRUE(saveGradeFile(gradeFile(), designGradeCells(), nullptr));
        }
        const auto shown = start();
        ASSERT_TRUE(shown.empty()) << describe(shown);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    QTableWidget& grid() const { return *find<QTableWidget>("StringGrid1"); }
    QString cell(int row, int column) const { return gradeCellsOf(grid())[row][column]; }

    // Shows the table for the page on show, as the grade icon does.
    std::vector<Shown> showTable()
    {
        return shownBy([&] { clickGradeIcon(); });
    }

    void clickGradeIcon() const
    {
        QLabel* icon = find<QLabel>(pages()->currentWidget() == find("tabFormat2") ? "imgf2Grade" : "imgf1Grade");
        QTest::mouseClick(icon, Qt::LeftButton);
    }

    void doubleClickRow(int row, int column = 0)
    {
        QTableWidgetItem* item = grid().item(row, column);
        grid().scrollToItem(item);
        const QPoint at = grid().visualItemRect(item).center();
        // As the system delivers it: the first click makes the cell current.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid().viewport(), Qt::LeftButton, {}, at);
    }

    // The table as shown: visible, where it belongs, with the focus (once
    // the window is active again after a message box).
    void expectShownAt(const QPoint& topLeft)
    {
        EXPECT_TRUE(grid().isVisible());
        EXPECT_EQ(grid().geometry(), QRect(topLeft, QSize(239, 208)));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        EXPECT_EQ(QApplication::focusWidget(), &grid());
    }
};

} // namespace

TEST_F(GradeTableTest, PickingFillsThePageInUse)
{
    struct Case {
        const char* page;
        const char* tab;
        const char* liter;
        TextField grade;
        TextField price;
        TextField total;
        QPoint at;
    };
    const Case cases[] = {
        {"Format 1",
         "tabFormat1",
         "edf1liter",
         Field::edf1jenisbbm,
         Field::edf1hargaperliter,
         Field::edf1total,
         {317, 267}},
        {"Format 2",
         "tabFormat2",
         "edf2liter",
         Field::edf2jenisbbm,
         Field::edf2hargaperliter,
         Field::edf2total,
         {317, 299}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        startActive();
        showPage(c.tab);
        find<QLineEdit>(c.liter)->setText(QStringLiteral("12,35"));

        const auto shown = showTable();
        EXPECT_TRUE(shown.empty()) << describe(shown);
        expectShownAt(c.at);

        doubleClickRow(1);
        EXPECT_EQ(value(c.grade), "Pertamax");
        EXPECT_EQ(value(c.price), "9.500");
        EXPECT_EQ(value(c.total), "117.325");
        EXPECT_FALSE(grid().isVisible());

        doubleClickRow(6, 1); // an empty row, through the edit's double click
        QTest::mouseDClick(find<QLineEdit>(fieldName(c.grade).data()), Qt::LeftButton);
        expectShownAt(c.at);
        doubleClickRow(6, 1);
        EXPECT_EQ(value(c.grade), "");
        EXPECT_EQ(value(c.price), "");
        EXPECT_EQ(value(c.total), "0");
        EXPECT_FALSE(grid().isVisible());
        w.reset();
    }
}

TEST_F(GradeTableTest, PickingOnTheSettingsPageOnlySaves)
{
    startActive(false);
    showTable(); // no file yet
    expectShownAt({317, 267});
    showPage("tabSeting");
    grid().setCurrentCell(2, 0);
    const std::string before = value(Field::edf1jenisbbm);
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(value(Field::edf1jenisbbm), before);
    EXPECT_EQ(value(Field::edf2jenisbbm), "PERTAMAX TURBO"); // as in the data file
    EXPECT_FALSE(grid().isVisible());
    EXPECT_EQ(fileBytes(gradeFile()), encodeGradeFile(designGradeCells())); // created by the pick
}

TEST_F(GradeTableTest, EnterPicksLikeADoubleClick)
{
    startActive();
    showTable();
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(value(Field::edf1jenisbbm), "Pertamax Turbo");
    EXPECT_EQ(value(Field::edf1hargaperliter), "10.700");
    EXPECT_FALSE(grid().isVisible());

    // Typing into a cell edits it in place; Enter takes the typed text.
    showTable();
    grid().setCurrentCell(3, 1);
    QTest::keyClick(&grid(), '9'); // opens the editor with that key
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid());
    ASSERT_TRUE(grid().isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral(".900"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !grid().isVisible(); }));
    EXPECT_EQ(value(Field::edf1jenisbbm), "Dexlite");
    EXPECT_EQ(value(Field::edf1hargaperliter), "9.900");
    GradeCells saved;
    ASSERT_TRUE(loadGradeFile(gradeFile(), saved, nullptr));
    EXPECT_EQ(saved[3][1], QStringLiteral("9.900"));
}

TEST_F(GradeTableTest, SavedCellsComeBackAtTheNextShowing)
{
    startActive();
    showTable();
    grid().item(0, 0)->setText(QString()); // emptied: not written
    grid().item(2, 1)->setText(QStringLiteral("11.000"));
    grid().item(8, 0)->setText(QStringLiteral("Solar & <Bio>"));
    w->FormClick(); // hidden without picking
    showTable();    // loads the file over the cells: the edits above are lost
    EXPECT_EQ(cell(0, 0), QStringLiteral("Pertalite"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("10.700"));
    grid().item(0, 0)->setText(QString());
    grid().item(2, 1)->setText(QStringLiteral("11.000"));
    grid().item(8, 0)->setText(QStringLiteral("Solar & <Bio>"));
    doubleClickRow(2);

    const GradeCells expected = gradeCellsOf(grid());
    GradeCells read;
    QString error;
    ASSERT_TRUE(decodeGradeFile(fileBytes(gradeFile()), read, &error)) << error.toStdString();
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(fileBytes(gradeFile()).contains("Pertalite"));

    // A new start reads the file over the design cells; the file names no
    // cell (0, 0), so the design text stays there.
    w.reset();
    startActive(false);
    showTable();
    EXPECT_EQ(cell(2, 1), QStringLiteral("11.000"));
    EXPECT_EQ(cell(8, 0), QStringLiteral("Solar & <Bio>"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("Pertalite"));
}

TEST_F(GradeTableTest, UnreadableFilesLeaveTheCellsAndStillOfferThem)
{
    const QByteArray valid = encodeGradeFile(GradeCells{{{QStringLiteral("FROM FILE"), QStringLiteral("1")}}});
    QByteArray withDtd = valid;
    withDtd.replace("<CONFIG>", R"(<!DOCTYPE CONFIG [<!ENTITY e "FROM DTD">]><CONFIG>)");
    withDtd.replace("FROM FILE", "&e;");
    QByteArray noVersion = valid;
    noVersion.replace(R"(version="3")", "");
    struct Case {
        const char* what;
        QByteArray file;     // empty: no file
        const char* message; // nullptr: the XML reader's message
    };
    const Case cases[] = {
        {"missing", {}, "Grid file doesn't exist"},
        {"no version", noVersion, "Not a valid grid file"},
        {"not well-formed", valid.left(valid.size() - 20), nullptr},
        {"with a DTD", withDtd, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startActive(false);
        // Shown once (without a file: a box says so) and edited.
        ASSERT_EQ(showTable().size(), 1u);
        w->FormClick();
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(writeFile(gradeFile(), c.file));
        }
        grid().item(1, 1)->setText(QStringLiteral("9.999"));
        GradeCells expected = designGradeCells();
        expected[1][1] = QStringLiteral("9.999");

        const auto shown = showTable();
        ASSERT_EQ(shown.size(), 1u) << describe(shown);
        EXPECT_EQ(shown[0].objectName, QStringLiteral("errorBox"));
        if (c.message)
            EXPECT_EQ(shown[0].text, QLatin1String(c.message));
        else
            EXPECT_FALSE(shown[0].text.startsWith(QStringLiteral("Grid file"))) << shown[0].text.toStdString();
        EXPECT_EQ(gradeCellsOf(grid()), expected);
        expectShownAt({317, 267});

        QTest::keyClick(&grid(), Qt::Key_Down);
        QTest::keyClick(&grid(), Qt::Key_Return);
        EXPECT_EQ(value(Field::edf1hargaperliter), "9.999");
        w.reset();
        QFile::remove(gradeFile());
    }
}

// Only a real box takes the focus: the table stays up behind it, and the
// focus comes back to the table once the box is closed.
TEST_F(GradeTableTest, ARealBoxLeavesTheTableUpWithTheFocus)
{
    startActive(false); // no grade file: the table says so in a box
    {
        RealDialogs real;
        EXPECT_EQ(inModalWindow([&] { clickGradeIcon(); },
                                [&](QWidget& box) {
                                    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
                                    EXPECT_TRUE(grid().isVisible());
                                }),
                  QStringLiteral("errorBox"));
    }
    expectShownAt({317, 267});
    EXPECT_EQ(QApplication::focusWidget(), &grid()) << "focus is back on the table after the box";
}

TEST_F(GradeTableTest, FailedSaveKeepsTheFileAndTheTable)
{
    startActive();
    const QByteArray previous = fileBytes(gradeFile());
    showTable();
    for (int row = 0; row < kGradeRows; ++row)
        grid().item(row, 0)->setText(QString(300, QLatin1Char('x')) + QString::number(row));
    grid().setCurrentCell(4, 0);

    std::vector<Shown> shown;
    {
        FileSizeLimit limit(1024);
        TANKO_REQUIRE_FILE_SIZE_LIMIT(limit);
        shown = shownBy([&] { QTest::keyClick(&grid(), Qt::Key_Return); });
    }
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("errorBox"));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("defgrade.str"))) << shown[0].text.toStdString();
    EXPECT_EQ(fileBytes(gradeFile()), previous);
    EXPECT_EQ(value(Field::edf1jenisbbm), std::string(300, 'x') + "4"); // filled before the save
    EXPECT_EQ(value(Field::edf1hargaperliter), "10.500");
    EXPECT_TRUE(grid().isVisible());
}

TEST_F(GradeTableTest, HidingWithoutPickingSavesNothing)
{
    struct Case {
        const char* what;
        std::function<void(TFormMain&)> hide;
    };
    const Case cases[] = {
        {"click on the window", [](TFormMain& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(500, 610)); }},
        {"click on the page",
         [](TFormMain& w) { QTest::mouseClick(control(w, "tabFormat1"), Qt::LeftButton, {}, QPoint(565, 530)); }},
        {"another edit takes the focus",
         [](TFormMain& w) { QTest::mouseClick(control(w, "edf1nopol"), Qt::LeftButton); }},
        {"page Format 2", [](TFormMain& w) { showPageOf(w, "tabFormat2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startActive();
        const QByteArray stored = fileBytes(gradeFile());
        const std::string grade = value(Field::edf1jenisbbm);
        showTable();
        ASSERT_TRUE(grid().isVisible());
        grid().item(0, 1)->setText(QStringLiteral("1"));
        c.hide(*w);
        EXPECT_FALSE(grid().isVisible());
        EXPECT_EQ(fileBytes(gradeFile()), stored);
        EXPECT_EQ(value(Field::edf1jenisbbm), grade);
        showPage("tabFormat1");
        showTable(); // the unsaved edit gives way to the file
        EXPECT_EQ(cell(0, 1), QStringLiteral("7.800"));
        w.reset();
    }
}

TEST_F(GradeTableTest, LooksAsDesigned)
{
    startActive();
    showTable();
    EXPECT_EQ(grid().rowCount(), 10);
    EXPECT_EQ(grid().columnCount(), 2);
    EXPECT_FALSE(grid().horizontalHeader()->isVisible());
    EXPECT_FALSE(grid().verticalHeader()->isVisible());
    EXPECT_EQ(grid().columnWidth(0), 140);
    EXPECT_EQ(grid().columnWidth(1), 76);
    EXPECT_EQ(grid().font().pointSize(), 11);
    EXPECT_EQ(grid().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(grid().showGrid()); // the cells draw the vertical lines themselves

    // Prices right, names left: where the first dark pixel of a cell's text
    // lies (row 3, away from the selected cell).
    const QImage shot = grid().grab().toImage();
    const auto cellOf = [&](int column) {
        return grid().visualItemRect(grid().item(3, column)).adjusted(0, 0, -3, 0); // without the line
    };
    const auto inkAt = [&](int x, const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(shot.pixel(grid().viewport()->mapTo(&grid(), QPoint(x, y)))) < 128)
                return true;
        return false;
    };
    const auto firstInk = [&](int column) {
        const QRect r = cellOf(column);
        for (int x = r.left(); x <= r.right(); ++x)
            if (inkAt(x, r))
                return x - r.left();
        return -1;
    };
    const auto marginAfterInk = [&](int column) {
        const QRect r = cellOf(column);
        for (int x = r.right(); x >= r.left(); --x)
            if (inkAt(x, r))
                return r.right() - x;
        return -1;
    };
    EXPECT_GE(firstInk(0), 0);
    EXPECT_LT(firstInk(0), 10);       // "Dexlite" from the left edge
    EXPECT_GT(firstInk(1), 20);       // "9.000" pushed to the right of 76 pixels,
    EXPECT_LT(marginAfterInk(1), 10); // whatever the system's font
}
