/*
 * Drives the main window through Qt's widget tree and simulated clicks and keys, and compares it
 * with tables of expected geometry, captions and tab order. Tests that use the fixture's window
 * must call create() or start() before find(), since `w` is null until then; start() also shows
 * the window, which focus and visibility checks need. Actions that may raise a box run inside
 * shownBy, which returns what was shown. Tests that need another printer, or the state before
 * completeStart, build a TFormMain of their own. The last test checks the pictures alone, without
 * a window.
 */
#include "gui/icons.h"
#include "gui/menuicons.h"
#include "gui/test_main_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>

using namespace tanko;

namespace {

// One edit as it must appear: its object name, the object name of the page that is its parent, its
// caption and its place in that page's coordinates. There is no height here because the test
// expects 23 for every row.
struct EditCase {
    const char* name;
    const char* page;
    const char* caption;
    int left, top, width;
};

// Captions are compared exactly, so leading and trailing spaces count, as in " 2 :" and "Date : ".
// An edit that is moved, renamed or given to another page must be changed here too.
const EditCase kEditCases[] = {
    {"edf1spbunomor", "tabFormat1", "Nomor SPBU :", 168, 8, 368},
    {"edf1alamat1", "tabFormat1", "Alamat 1 :", 168, 40, 368},
    {"edf1alamat1b", "tabFormat1", "2 :", 168, 72, 368},
    {"edf1alamat2", "tabFormat1", "3 :", 168, 104, 176},
    {"edf1telepon", "tabFormat1", "/", 360, 104, 176},
    {"edf1haritanggal", "tabFormat1", "Hari/Tanggal/Jam : ", 168, 136, 368},
    {"edf1nomorpompa", "tabFormat1", "No. Pompa/Printer :", 168, 176, 176},
    {"edf1nomorselang", "tabFormat1", "No. Selang :", 448, 176, 88},
    {"edf1nomornota", "tabFormat1", "Nomor Nota :", 168, 208, 368},
    {"edf1jenisbbm", "tabFormat1", "Jenis BBM :", 168, 240, 336},
    {"edf1liter", "tabFormat1", "Liter :", 168, 272, 176},
    {"edf1hargaperliter", "tabFormat1", "Harga/Liter :", 448, 272, 88},
    {"edf1total", "tabFormat1", "Total :", 168, 304, 368},
    {"edf1tunai", "tabFormat1", "Tunai :", 168, 344, 176},
    {"edf1kembali", "tabFormat1", "Kembali :", 448, 344, 88},
    {"edf1nopol", "tabFormat1", "Nopol/KM :", 168, 376, 94},
    {"edf1KM", "tabFormat1", "/", 272, 376, 72},
    {"edf1operator", "tabFormat1", "Operator :", 448, 376, 88},
    {"edf1Perusahaan", "tabFormat1", "Perusahaan :", 168, 408, 176},
    {"edf1Pengemudi", "tabFormat1", "Pengemudi :", 448, 408, 88},
    {"edf1keterangan1", "tabFormat1", "Keterangan 1 :", 168, 440, 368},
    {"edf1keterangan2", "tabFormat1", "2 :", 168, 472, 368},
    {"edf1keterangan3", "tabFormat1", "3 :", 168, 504, 368},
    {"edf2title", "tabFormat2", "Title :", 168, 8, 368},
    {"edf2spbunomor", "tabFormat2", "SPBU Number :", 168, 40, 368},
    {"edf2alamat1", "tabFormat2", "Address 1 :", 168, 72, 368},
    {"edf2alamat2", "tabFormat2", " 2 :", 168, 104, 368},
    {"edf2alamat3", "tabFormat2", " 3 :", 168, 136, 368},
    {"edf2tanggal", "tabFormat2", "Date : ", 168, 176, 168},
    {"edf2jam", "tabFormat2", "Time :", 424, 176, 112},
    {"edf2nomornota", "tabFormat2", "Receipt No. :", 168, 208, 368},
    {"edf2nomorpompa", "tabFormat2", "Pump No. :", 168, 240, 168},
    {"edf2jenisbbm", "tabFormat2", "Grade :", 168, 272, 336},
    {"edf2liter", "tabFormat2", "Volume :", 168, 304, 168},
    {"edf2hargaperliter", "tabFormat2", "Unit Price :", 168, 336, 168},
    {"edf2total", "tabFormat2", "Amount:", 168, 368, 368},
    {"edf2nomorkendaraan", "tabFormat2", "Vehicle No. :", 168, 408, 168},
    {"edf2keterangan", "tabFormat2", "Notes 1 :", 168, 440, 368},
    {"edf2keterangan2", "tabFormat2", "2 :", 168, 472, 368},
    {"edf2keterangan3", "tabFormat2", "3 :", 168, 504, 368},
    {"edsetingprinterfeed", "tabSeting", "Printer feed :", 216, 40, 64},
    {"edJmlGaris", "tabSeting", "Jumlah Garis :", 216, 72, 64},
    {"edSpasiFormat2", "tabSeting", "Tambah Spasi :", 216, 102, 64},
    {"edSpasiTotal", "tabSeting", "Tambah spasi label \"Total\" :", 216, 128, 64},
    {"edSpasiTotalNilai", "tabSeting", "Tambah spasi nilai \"Total\" :", 216, 156, 64},
    {"edImgLogo", "tabSeting", "Nama file Logo PNG/BMP :", 216, 328, 288},
};

// Check boxes are compared by their top left corner only, so no width is listed. A box that is
// hidden in the window still belongs here, such as cbxCetakTebalAlamat1, because it is looked up
// by name and not by sight.
const struct {
    const char* name;
    const char* page;
    const char* caption;
    int left, top;
} kCheckCases[] = {
    {"cbxCetakKosong", "tabFormat2", "Tetap Cetak jika Kosong", 344, 408},
    {"cbxbariskosong_tanggaljam", "tabSeting", "Terapkan baris kosong sebelum tanggal/jam pada struk Format 1", 48,
     208},
    {"cbxtanggaljamotom", "tabSeting", "Terapkan tanggal/jam otomatis", 48, 232},
    {"cbxBoldTitleF2", "tabSeting", "Cetak Tebal \"Title\" Format 2", 48, 256},
    {"cbxAutoCut", "tabSeting", "Aktivkan fungsi printer autocutter", 48, 280},
    {"cbxGarisMinus", "tabSeting", "Ganti tanda garis sambung (1) menjadi tanda \"minus\"", 40, 392},
    {"cbxGarisSamaDengan", "tabSeting", "Ganti tanda garis sambung (2) menjadi tanda \"sama dengan\"", 40, 416},
    {"cbxCetakTebalAlamat1", "tabSeting", "Cetak tebal untuk informasi alamat pertama SPBU (Model C)", 48, 528},
};

// Tab order within each page; hidden controls are skipped by Tab.
const std::vector<std::string> kTabOrder[] = {
    {"edf1spbunomor",   "edf1alamat1",     "edf1alamat2",     "edf1telepon",     "edf1haritanggal",   "edf1nomorpompa",
     "edf1nomorselang", "edf1nomornota",   "edf1jenisbbm",    "edf1liter",       "edf1hargaperliter", "edf1total",
     "edf1tunai",       "edf1kembali",     "edf1nopol",       "edf1KM",          "edf1operator",      "edf1Perusahaan",
     "edf1Pengemudi",   "edf1keterangan1", "edf1keterangan2", "edf1keterangan3", "edf1alamat1b",      "bbtnMenu",
     "bbtnSimpan",      "bbtnCetak"},
    {"edf2title", "edf2spbunomor", "edf2alamat1", "edf2alamat2", "edf2alamat3", "edf2tanggal", "edf2jam",
     "edf2nomorpompa", "edf2jenisbbm", "edf2liter", "edf2hargaperliter", "edf2total", "edf2nomorkendaraan",
     "edf2keterangan", "edf2nomornota", "cbxCetakKosong", "edf2keterangan2", "edf2keterangan3", "bbtnMenu"},
    {"edsetingprinterfeed", "edJmlGaris", "cbxbariskosong_tanggaljam", "edSpasiTotal", "edSpasiTotalNilai",
     "cbxtanggaljamotom", "edImgLogo", "cbxBoldTitleF2", "cbxAutoCut", "cbxPrinter", "edSpasiFormat2",
     "cbxGarisSamaDengan", "cbxGarisMinus", "bbtnMenu"},
};

QString focusName()
{
    QWidget* f = QApplication::focusWidget();
    // The printer box's line edit stands for the box.
    if (f && f->parentWidget() && qobject_cast<QComboBox*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QStringLiteral("<none>");
}

} // namespace

TEST_F(MainWindowTest, WindowAsDesigned)
{
    start();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TANKO"));
    EXPECT_EQ(w->size(), QSize(622, 645));
    // Equal minimum and maximum sizes are what stop the operator from resizing the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(w->font().pointSize(), 12);

    EXPECT_EQ(pages()->geometry(), QRect(16, 8, 592, 576));
    // The screen has room for it: no scroll area, placed as designed, the
    // window's centre on the screen's (test_small_screen.cpp for a screen
    // without the room).
    EXPECT_EQ(w->findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(pages()->parentWidget(), w.get());
    const QRect available = w->screen()->availableGeometry();
    // QRect::center and the halves are whole numbers, so the expected corner must be worked out
    // the same way. On an available area of 1920 x 1040 at the origin, the centre is (959, 519)
    // and the window goes to (959 - 311, 519 - 322) = (648, 197).
    EXPECT_EQ(w->pos(), available.center() - QPoint(622 / 2, 645 / 2));
    ASSERT_EQ(pages()->count(), 3);
    const char* tabs[][2] = {{"tabFormat1", "Format 1"}, {"tabFormat2", "Format 2"}, {"tabSeting", "Seting"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages()->widget(i)->objectName(), QLatin1String(tabs[i][0]));
        EXPECT_EQ(pages()->tabText(i), QLatin1String(tabs[i][1]));
    }
    EXPECT_EQ(pages()->currentWidget(), find("tabFormat1"));

    // The buttons stand directly under the page control, whose lower edge is 8 + 576 = 584. They
    // are 64 wide but only 63 apart, so neighbours share one pixel column: the first covers 16 to
    // 79 and the second begins at 79.
    const struct {
        QPushButton* button;
        const char* name;
        int left;
    } buttons[] = {{find<QPushButton>("bbtnMenu"), "bbtnMenu", 16},
                   {find<QPushButton>("bbtnSimpan"), "bbtnSimpan", 79},
                   {find<QPushButton>("bbtnCetak"), "bbtnCetak", 142}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->objectName(), QLatin1String(b.name));
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 584, 64, 46)) << b.name;
        EXPECT_TRUE(b.button->text().isEmpty()) << b.name;
        EXPECT_FALSE(b.button->icon().isNull()) << b.name;
    }

    // Hidden controls stay hidden after start-up; the grade table is not
    // even made until it is first shown.
    EXPECT_EQ(w->findChild<QTableWidget*>(), nullptr);
    EXPECT_FALSE(find<QPushButton>("bbtnf1jenisbbm")->isVisible());
    EXPECT_FALSE(find<QPushButton>("bbtnf2jenisbbm")->isVisible());
    // The page tabSeting is not in front here, so isVisible() would be false for whatever it
    // holds. isVisibleTo asks whether the box would show if its page did, which is what tells a
    // hidden box from one on a page behind.
    EXPECT_FALSE(find<QCheckBox>("cbxCetakTebalAlamat1")->isVisibleTo(find("tabSeting")));
    // The anchors sit one pixel above the grade edits.
    EXPECT_EQ(find<QPushButton>("bbtnf1jenisbbm")->geometry(), QRect(536, 239, 24, 23 + 8));
    EXPECT_EQ(find<QPushButton>("bbtnf2jenisbbm")->geometry(), QRect(536, 271, 24, 23 + 8));
    // The grade edit is shorter than the full-width ones to make room for this picture. The edit
    // ends at 168 + 336 = 504, and the picture runs from 512 to 536, where a full-width edit ends
    // as well (168 + 368).
    EXPECT_EQ(find<QLabel>("imgf1Grade")->geometry(), QRect(512, 240, 24, 26));
    EXPECT_EQ(find<QLabel>("imgf2Grade")->geometry(), QRect(512, 272, 24, 26));
    EXPECT_FALSE(find<QLabel>("imgf1Grade")->pixmap().isNull());

    // The grade table as designed, when first shown (without a grade file,
    // which the table says in a box).
    const auto shown = shownBy([&] { QTest::mouseClick(find("imgf1Grade"), Qt::LeftButton); });
    // The temporary folder has no grade file, so exactly one box is expected. ASSERT stops the
    // test here if the count differs, because shown[0] below would otherwise read past an empty
    // vector.
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("errorBox"));
    const QTableWidget* grid = find<QTableWidget>("StringGrid1");
    EXPECT_TRUE(grid->isVisible());
    // The table is a child of the window and not of the page, since a child widget is clipped to
    // its parent's area.
    EXPECT_EQ(grid->parentWidget(), w.get());
    EXPECT_EQ(grid->size(), QSize(239, 208));
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->font().pointSize(), 11);
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Pertamax Turbo"));
    EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("10.500"));
    // QTableWidget::item returns null for a cell that was never given an item, so this line also
    // needs the empty rows to be filled with items that have no text.
    EXPECT_TRUE(grid->item(5, 0)->text().isEmpty());
}

// The window is never shown here; bringing each page to the front is enough to get its captions
// laid out. Geometry is therefore read only after showPage, and a new edit on another page needs
// the same step.
TEST_F(MainWindowTest, LabelledEditsAndCheckBoxes)
{
    create();
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        showPage(c.page); // a page's captions are measured as it is first shown
        auto* e = w->findChild<QLineEdit*>(QLatin1String(c.name));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->parentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(e->geometry(), QRect(c.left, c.top, c.width, 23));
        QLabel* caption = w->captionOf(e);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(caption->buddy(), e);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1. For an edit at x =
        // 168 the caption's right() must be 164, which leaves pixels 165, 166 and 167 as the gap.
        EXPECT_EQ(caption->geometry().right() + 1 + 3, e->x()); // right-aligned, 3 px gap
        // A caption and an edit whose heights differ by an odd number cannot share a whole-number
        // centre, so a difference of one pixel is accepted.
        EXPECT_LE(std::abs(caption->geometry().center().y() - e->geometry().center().y()), 1);
    }
    for (const auto& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        auto* box = w->findChild<QCheckBox*>(QLatin1String(c.name));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(box->pos(), QPoint(c.left, c.top));
    }
    EXPECT_TRUE(find<QLineEdit>("edf1total")->font().bold());
    EXPECT_TRUE(w->captionOf(find<QLineEdit>("edf1total"))->font().bold());
    EXPECT_TRUE(find<QLineEdit>("edf2total")->font().bold());
    EXPECT_TRUE(w->captionOf(find<QLineEdit>("edf2total"))->font().bold());
    EXPECT_FALSE(find<QLineEdit>("edf1liter")->font().bold());
    EXPECT_EQ(find<QLineEdit>("edf1liter")->font().pointSize(), 12);

    EXPECT_EQ(find<QLineEdit>("edImgLogo")->toolTip(), QStringLiteral("Double Click untuk Browse"));
    EXPECT_EQ(find<QLabel>("Label2")->text(), QStringLiteral("Printer yang digunakan :"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QStringLiteral("print 58mm=32  76/80mm=35 (Format 1)"));
    EXPECT_EQ(find<QLabel>("Label1")->pos(), QPoint(288, 75));
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->geometry().topLeft(), QPoint(216, 360));
    EXPECT_TRUE(find<QComboBox>("cbxPrinter")->isEditable());
}

TEST_F(MainWindowTest, TabOrderOfEachPage)
{
    start();
    w->activateWindow();
    // Keyboard focus exists only in an active window. Without this wait
    // QApplication::focusWidget() could still be null when the first Tab is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QWidget* tabs[] = {find("tabFormat1"), find("tabFormat2"), find("tabSeting")};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        pages()->setCurrentWidget(tabs[p]);
        // Each round starts from the page control itself, so the first Tab must land on the first
        // entry of that page's list.
        pages()->setFocus();
        std::vector<std::string> seen;
        // Tab is pressed exactly as often as the list has entries, so what follows the last entry
        // is not compared. Collecting the names first and comparing whole lists makes a failure
        // print the full order found, not just the first wrong step.
        for (std::size_t i = 0; i < kTabOrder[p].size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen.push_back(focusName().toStdString());
        }
        EXPECT_EQ(seen, kTabOrder[p]);
    }
}

// Start-up state is reached in two ways, by the window and by applyStartupState on a bare
// FormTable. Comparing the serialized forms covers the fields at once, so a start value changed on
// one side alone fails here.
TEST_F(MainWindowTest, StartupStateMatchesTheHeadlessOne)
{
    create();
    FormTable headless;
    applyStartupState(headless, printer.printers());
    EXPECT_EQ(serializeForm(w->values()), serializeForm(headless));
    EXPECT_EQ(value(Field::edf1liter), "edf1liter");
    EXPECT_EQ(value(Field::edf1total), "edf1total"); // design texts do not run the recalculation
    // This edit accepts two characters when typed into, and its start text is likewise just the
    // first two letters of its name, not the whole name as with edf1liter.
    EXPECT_EQ(value(Field::edJmlGaris), "ed");
    EXPECT_EQ(value(Field::cbxPrinter), "Kasir");
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->count(), 2);
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->itemText(1), QStringLiteral("Gudang"));
    EXPECT_EQ(w->printerComboIndex(), 0);

    // With an empty printer list no entry can be selected, so the index is -1 and the box keeps
    // its own name as text. This window has not been through completeStart.
    tanko::MemoryPrinter none{{}};
    TFormMain bare(none, dir.path(), regional, [this] { return now; });
    EXPECT_EQ(bare.text(Field::cbxPrinter), "cbxPrinter");
    EXPECT_EQ(bare.printerComboIndex(), -1);
}

// Values are written by field and read back from the widget, so the two cannot drift apart: code
// that sets a field changes what the operator sees.
TEST_F(MainWindowTest, FormEditorSetsTheControls)
{
    create();
    w->setChecked(Field::cbxAutoCut, true);
    EXPECT_TRUE(find<QCheckBox>("cbxAutoCut")->isChecked());
    w->setText(Field::edf1nopol, "B 1234 XY");
    EXPECT_EQ(find<QLineEdit>("edf1nopol")->text(), QStringLiteral("B 1234 XY"));
}

// findChild returns null when the name is missing and also when the control has another type, so
// one lookup checks both. A field added to kFormFields without a matching control fails here.
TEST_F(MainWindowTest, EveryFieldIsAControlOfItsKind)
{
    create();
    for (const FormField& field : kFormFields) {
        // The length is passed along with the pointer, so the conversion does not depend on a
        // terminating zero after the name.
        const QString name = QString::fromUtf8(field.name.data(), qsizetype(field.name.size()));
        switch (field.kind) {
        case FieldKind::Edit:
            EXPECT_NE(w->findChild<QLineEdit*>(name), nullptr) << field.name;
            break;
        case FieldKind::PrinterBox:
            EXPECT_NE(w->findChild<QComboBox*>(name), nullptr) << field.name;
            break;
        case FieldKind::CheckBox:
            EXPECT_NE(w->findChild<QCheckBox*>(name), nullptr) << field.name;
            break;
        }
    }
}

TEST_F(MainWindowTest, AmountsFollowTyping)
{
    start();
    QLineEdit* liter = find<QLineEdit>("edf1liter");
    QLineEdit* price = find<QLineEdit>("edf1hargaperliter");
    QLineEdit* total = find<QLineEdit>("edf1total");
    QLineEdit* cash = find<QLineEdit>("edf1tunai");
    QLineEdit* change = find<QLineEdit>("edf1kembali");
    QLineEdit* liter2 = find<QLineEdit>("edf2liter");
    QLineEdit* total2 = find<QLineEdit>("edf2total");
    // The edits start out holding their own names as text, so they must be emptied or the typed
    // digits would be added to that.
    liter->clear();
    price->clear();
    QTest::keyClicks(liter, QStringLiteral("12,35"));
    QTest::keyClicks(price, QStringLiteral("8.900"));
    // The comma is the decimal mark and the dot groups thousands, although the fixture's regional
    // settings say the opposite: 12.35 x 8900 = 109915, shown as "109.915".
    EXPECT_EQ(total->text(), QStringLiteral("109.915"));

    cash->clear();
    QTest::keyClicks(cash, QStringLiteral("150.000"));
    // Change is cash minus total: 150000 - 109915 = 40085.
    EXPECT_EQ(change->text(), QStringLiteral("40.085"));

    // A new total leaves the change until the cash is edited again.
    liter->setText(QStringLiteral("2"));
    EXPECT_EQ(total->text(), QStringLiteral("17.800"));
    EXPECT_EQ(change->text(), QStringLiteral("40.085"));
    QTest::keyClick(cash, Qt::Key_Backspace);
    // The total is now 2 x 8900 = 17800, and this edit of the cash is what makes the change catch
    // up: 15000 - 17800 = -2800. A negative change is shown as it is, not cut off at zero.
    EXPECT_EQ(change->text(), QStringLiteral("-2.800")); // cash "150.00" reads 15000

    w->setText(Field::edf2liter, "");
    w->setText(Field::edf2hargaperliter, "9400");
    w->setText(Field::edf2liter, "11,8");
    // The price was set while the litres were empty, so the last edit completes the sum: 11.8 x
    // 9400 = 110920.
    EXPECT_EQ(total2->text(), QStringLiteral("110.920"));
    liter2->setText(QStringLiteral("abc"));
    // Litres that cannot be read as a number give a total of 0; the old total does not stay.
    EXPECT_EQ(total2->text(), QStringLiteral("0"));
}

// Amounts past 32 bits are computed; one past 64 bits leaves its edit
// without a number and says so there, until the amount fits again.
TEST_F(MainWindowTest, AmountsPast32BitsAndAmountsThatDoNotFit)
{
    start();
    QLineEdit* total = find<QLineEdit>("edf1total");
    QLineEdit* change = find<QLineEdit>("edf1kembali");
    QLineEdit* total2 = find<QLineEdit>("edf2total");
    // An edit counts as marked only when all the signs are there together: no text, the red style,
    // the tooltip with the limit and the placeholder. Changing any of these texts in the window
    // means changing them here.
    const auto markedTooLarge = [](const QLineEdit* edit) {
        return edit->text().isEmpty() && edit->styleSheet().contains(QStringLiteral("color: #b00000;"))
               && edit->toolTip().toStdString()
                      == "Jumlah terlalu besar untuk dihitung: lebih dari 9.223.372.036.854.775.807."
               && edit->placeholderText() == QStringLiteral("terlalu besar");
    };
    // The text is left out on purpose of the name: plain only means that no sign of the mark
    // remains, whatever amount the edit holds.
    const auto plain = [](const QLineEdit* edit) {
        return edit->styleSheet().isEmpty() && edit->toolTip().isEmpty() && edit->placeholderText().isEmpty();
    };

    w->setText(Field::edf1liter, "20,05");
    w->setText(Field::edf1hargaperliter, "12.950");
    // 20.05 x 12950 = 259647.5, so the half is rounded to 259648 and not cut off.
    EXPECT_EQ(total->text(), QStringLiteral("259.648"));
    w->setText(Field::edf1liter, "1");
    w->setText(Field::edf1hargaperliter, "3.000.000.000");
    EXPECT_EQ(total->text(), QStringLiteral("3.000.000.000"));
    // The total is overwritten directly and the cash set after it, because only an edit of the
    // cash recalculates the change. 2000000000 - 2590000000 = -590000000, with a total that is
    // already past the signed 32-bit limit of 2147483647.
    w->setText(Field::edf1total, "2.590.000.000");
    w->setText(Field::edf1tunai, "2.000.000.000");
    EXPECT_EQ(change->text(), QStringLiteral("-590.000.000"));
    EXPECT_TRUE(plain(total) && plain(change));

    w->setText(Field::edf1liter, "10");
    w->setText(Field::edf1hargaperliter, "1.000.000.000.000.000.000");
    // 10 x 10^18 = 10^19 is above the 64-bit limit of about 9.22 x 10^18.
    EXPECT_TRUE(markedTooLarge(total)) << total->text().toStdString() << " " << total->styleSheet().toStdString();
    w->setText(Field::edf1total, "9.223.372.036.854.775.807");
    w->setText(Field::edf1tunai, "-1");
    // -1 minus the largest 64-bit value is -9.223.372.036.854.775.808. Its size is one more than
    // the limit named in the tooltip, and it is marked as too large.
    EXPECT_TRUE(markedTooLarge(change)) << change->text().toStdString();
    w->setText(Field::edf2hargaperliter, "99999999999999999999");
    w->setText(Field::edf2liter, "1");
    EXPECT_TRUE(markedTooLarge(total2)) << total2->text().toStdString();

    // Mended, the edits are plain again.
    w->setText(Field::edf1hargaperliter, "8.900");
    // The litres are still 10, so the mended price gives 10 x 8900 = 89000. It also replaces the
    // huge total set by hand above, which the next change needs: 100000 - 89000 = 11000.
    EXPECT_EQ(total->text(), QStringLiteral("89.000"));
    w->setText(Field::edf1tunai, "100.000");
    EXPECT_EQ(change->text(), QStringLiteral("11.000"));
    w->setText(Field::edf2hargaperliter, "9400");
    EXPECT_EQ(total2->text(), QStringLiteral("9.400"));
    EXPECT_TRUE(plain(total) && plain(change) && plain(total2));
}

TEST_F(MainWindowTest, NumericSettingsLimitTypingOnly)
{
    start();
    QLineEdit* lines = find<QLineEdit>("edJmlGaris");
    QLineEdit* feed = find<QLineEdit>("edsetingprinterfeed");
    lines->clear();
    QTest::keyClicks(lines, QStringLiteral("356"));
    // The third digit is refused and the first two stay; the feed edit below takes a single digit
    // in the same way.
    EXPECT_EQ(lines->text(), QStringLiteral("35"));
    feed->clear();
    QTest::keyClicks(feed, QStringLiteral("79"));
    EXPECT_EQ(feed->text(), QStringLiteral("7"));

    w->setText(Field::edJmlGaris, "123"); // a file may hold more
    // QLineEdit's own maxLength also shortens text set by code, so a limit made with that alone
    // would turn "123" into "12" and lose part of what a file holds.
    EXPECT_EQ(lines->text(), QStringLiteral("123"));
    // Puts the cursor at the end with nothing selected; a selection would be replaced by the typed
    // digit, and the test would no longer be about adding to a text that is already too long.
    lines->end(false);
    QTest::keyClicks(lines, QStringLiteral("4"));
    EXPECT_EQ(lines->text(), QStringLiteral("123"));
}

TEST_F(MainWindowTest, PrinterBoxMatchesNamesWithoutCase)
{
    create();
    w->setText(Field::cbxPrinter, "gudang");
    EXPECT_EQ(w->printerComboIndex(), 1);
    // The box takes on the spelling of the printer list, not the one it was given.
    EXPECT_EQ(value(Field::cbxPrinter), "Gudang");

    w->setText(Field::cbxPrinter, "Printer Lain");
    // A name that is not in the list is kept as text with no entry selected, and it is not added
    // to the list, which still counts two. A data file may thus name a printer that is not
    // installed without losing it.
    EXPECT_EQ(w->printerComboIndex(), -1);
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->currentIndex(), -1);
    EXPECT_EQ(value(Field::cbxPrinter), "Printer Lain");
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->count(), 2);
}

// A spooler that counts how often its printers are asked for.
class CountingPrinter : public tanko::MemoryPrinter {
public:
    using MemoryPrinter::MemoryPrinter;
    int lists = 0;

protected:
    PrinterList listPrinters() override
    {
        // Counts before passing the call on, so a listing that throws would be counted too.
        ++lists;
        return MemoryPrinter::listPrinters();
    }
};

// The window is on screen before the spooler is asked for its printers; the
// list then selects the data file's printer, and leaves what the operator
// typed meanwhile as it is.
TEST_F(MainWindowTest, PrinterListComesAfterTheFirstPaintAndKeepsWhatTheBoxShows)
{
    struct Case {
        const char* typed; // before the list comes; nullptr: nothing
        QString shown;
        int index;
    };
    for (const Case& c :
         {Case{nullptr, QStringLiteral("Gudang"), 1}, Case{"Kasir Baru", QStringLiteral("Kasir Baru"), -1}}) {
        SCOPED_TRACE(c.typed ? c.typed : "nothing typed");
        // The file spells the printer in lower case. That makes the two stages visible: "gudang"
        // comes from the file, "Gudang" only once the list has arrived and matched it.
        ASSERT_TRUE(tanko::writeDataFile(dataFile(), tanko::defaultDataLines("gudang"), nullptr));
        // Declared before the window so that it is destroyed after it, as the window asks it for
        // the printers long after construction.
        CountingPrinter spooler({"Kasir", "Gudang"});
        // Built without create(), which calls completeStart at once; here that step has to come
        // from the event loop after the window is shown.
        TFormMain window(spooler, dir.path(), regional, [this] { return now; });
        shownBy([&] { window.show(); });
        showPageOf(window, "tabSeting"); // its controls are made as it is shown
        auto* box = control<QComboBox>(window, "cbxPrinter");
        EXPECT_EQ(spooler.lists, 0) << "asked before the window was painted";
        EXPECT_EQ(box->currentText(), QStringLiteral("gudang"));
        if (c.typed) {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        }
        // qWait runs the event loop, which is what lets the window paint and then ask for the
        // list. The loop gives up after 200 x 10 ms, about two seconds, and the ASSERT below
        // reports it.
        for (int i = 0; i < 200 && spooler.lists == 0; ++i)
            QTest::qWait(10);
        ASSERT_EQ(spooler.lists, 1);
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->currentText(), c.shown);
        EXPECT_EQ(window.printerComboIndex(), c.index);
        // QLineEdit sets this flag when the user edits and clears it in setText. It must survive
        // the arrival of the list when something was typed, and selecting the file's printer must
        // not look like typing.
        EXPECT_EQ(box->lineEdit()->isModified(), c.typed != nullptr);
        if (c.typed) {
            EXPECT_EQ(box->lineEdit()->cursorPosition(), c.shown.size());
        }
        window.listPrinters();
        EXPECT_EQ(spooler.lists, 1) << "listed once";
    }
}

TEST_F(MainWindowTest, PrintButtonRunsTheCommandGuarded)
{
    start();
    QTest::mouseClick(find<QPushButton>("bbtnCetak"), Qt::LeftButton); // no command yet: nothing happens
    int calls = 0;
    // The command throws to show that the click handler catches the error and turns its message
    // into a box. An exception must not leave a handler called by Qt's event loop, which does not
    // support that.
    w->setPrintCommand([&] {
        ++calls;
        throw PrinterError("Printer \"X\" tidak ditemukan.");
    });
    const auto shown = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnCetak"), Qt::LeftButton); });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].text, QStringLiteral("Printer \"X\" tidak ditemukan."));

    const auto menu = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnMenu"), Qt::LeftButton); });
    EXPECT_TRUE(menu.empty()) << describe(menu);
}

// The buttons' and the menu's pictures are resources made at build time: one
// that did not reach the program would leave its button blank, unnoticed.
TEST(WindowPictures, EachIsInTheProgramAtTheSizeItIsShown)
{
    // Looks for at least one fully opaque pixel. A pixmap can have the right size and still be
    // wholly transparent, so the size alone would not show a missing picture.
    const auto drawn = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    return true;
        return false;
    };
    const std::pair<const char*, QIcon> icons[] = {
        {"layers", icons::layers()},         {"floppyDisk", icons::floppyDisk()}, {"printer", icons::printer()},
        {"openFolder", icons::openFolder()}, {"saveAs", icons::saveAs()},
    };
    for (const auto& [name, icon] : icons) {
        const QPixmap pixmap = icon.pixmap(32, 32);
        // QIcon may return a pixmap smaller than asked for but does not scale one up, so a source
        // picture below 32 x 32 fails here.
        EXPECT_EQ(pixmap.size(), QSize(32, 32)) << name;
        EXPECT_TRUE(drawn(pixmap.toImage())) << name;
    }
    const QPixmap glass = icons::magnifyingGlass(QSize(24, 26));
    EXPECT_EQ(glass.size(), QSize(24, 26));
    EXPECT_TRUE(drawn(glass.toImage()));
}
