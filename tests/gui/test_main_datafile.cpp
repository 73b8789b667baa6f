#include "core/filesizelimit.h"
#include "gui/test_main_support.h"
#include "spooler/printers.h"
#include "support/form_changes.h"
#include "support/rig.h"
#include "support/special_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTabWidget>

#include <map>

using namespace tanko;
using tanko::testing::CheckChange;
using tanko::testing::TextChange;

namespace {

// A valid 61-line file with the given lines (1-based) replaced.
QByteArray dataFileWith(std::initializer_list<std::pair<int, std::string>> changes, int lineCount = 61,
                        const char* lineEnd = "\r\n")
{
    std::vector<std::string> lines = defaultDataLines("Kasir");
    for (const auto& [number, text] : changes)
        lines[std::size_t(number - 1)] = text;
    lines.resize(std::size_t(lineCount), "extra");
    QByteArray bytes;
    for (const std::string& line : lines)
        bytes += QByteArray::fromStdString(line) + lineEnd;
    return bytes;
}

} // namespace

TEST_F(MainWindowTest, FirstStartWritesAndShowsTheDefaults)
{
    const auto shown = start();
    EXPECT_TRUE(shown.empty()) << describe(shown);

    const QByteArray bytes = fileBytes(dataFile());
    EXPECT_EQ(bytes, encodeDataLines(defaultDataLines("Kasir")));
    EXPECT_EQ(bytes.count("\r\n"), 61);
    EXPECT_EQ(bytes.count('\n'), 61);

    EXPECT_EQ(pages()->currentWidget(), find("tabFormat1"));
    EXPECT_EQ(value(Field::edf1spbunomor), "SPBU.54.631.08");
    EXPECT_EQ(value(Field::edf1haritanggal), "KAMIS, 10 Mei 2018 13:09:01");
    // Stored totals win over the recalculation, since they come later.
    EXPECT_EQ(value(Field::edf1total), "110.000");
    EXPECT_EQ(value(Field::edf1kembali), "0");
    EXPECT_EQ(value(Field::edf2total), "105092");
    EXPECT_EQ(value(Field::edf2title), "SELAMAT DATANG");
    EXPECT_EQ(value(Field::edSpasiFormat2), "0");
    EXPECT_EQ(value(Field::edf2keterangan2), "");
    EXPECT_EQ(value(Field::cbxPrinter), "Kasir");
    EXPECT_TRUE(w->checked(Field::cbxbariskosong_tanggaljam));
    EXPECT_FALSE(w->checked(Field::cbxtanggaljamotom));
}

TEST_F(MainWindowTest, SaveThenStartAgain)
{
    start();
    w->setText(Field::edf1nopol, "B 1234 XY");
    w->setText(Field::edf2keterangan3, "Sampai jumpa");
    w->setText(Field::cbxPrinter, "Gudang");
    w->setChecked(Field::cbxCetakTebalAlamat1, true); // hidden, still stored
    w->setChecked(Field::cbxGarisSamaDengan, true);
    const auto expected = serializeForm(w->values());

    const auto shown = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnSimpan"), Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("savedBox"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[0].title, QStringLiteral("Informasi"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Data telah disimpan"));
    EXPECT_EQ(fileBytes(dataFile()), encodeDataLines(expected));

    w.reset();
    start();
    EXPECT_EQ(serializeForm(w->values()), expected);
    EXPECT_EQ(w->printerComboIndex(), 1);
}

TEST_F(MainWindowTest, OddFilesApplyByLineNumber)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<TextChange> texts;
        std::vector<CheckChange> checks;
    };
    const Case cases[] = {
        {"50 lines: later controls keep their start-up state",
         dataFileWith({{50, "JUDUL"}}, 50),
         {{Field::edf2title, "JUDUL"},
          {Field::edImgLogo, ""},
          {Field::edSpasiFormat2, "e"},
          {Field::edf2keterangan2, "edf2keterangan2"},
          {Field::cbxPrinter, "Kasir"}},
         {{Field::cbxAutoCut, false}}},
        {"LF only",
         dataFileWith({{2, "SPBU LF"}, {61, "1"}}, 61, "\n"),
         {{Field::edf1spbunomor, "SPBU LF"}, {Field::edf1alamat1, "JL.RAYA GLAMES NO.379"}},
         {{Field::cbxGarisSamaDengan, true}}},
        {"CR only",
         dataFileWith({{2, "SPBU CR"}, {59, "1"}}, 61, "\r"),
         {{Field::edf1spbunomor, "SPBU CR"}, {Field::edf2keterangan3, ""}},
         {{Field::cbxAutoCut, true}}},
        {"no end on the last line",
         dataFileWith({{61, "1"}}).chopped(2),
         {{Field::edf1spbunomor, "SPBU.54.631.08"}},
         {{Field::cbxGarisSamaDengan, true}}},
        {"check lines need exactly 1",
         dataFileWith({{44, "1 "}, {48, "true"}, {49, "0"}, {52, "1"}}),
         {},
         {{Field::cbxbariskosong_tanggaljam, false},
          {Field::cbxCetakTebalAlamat1, false},
          {Field::cbxBoldTitleF2, true}}},
        {"line 43 longer than typing allows", dataFileWith({{43, "123"}}), {{Field::edJmlGaris, "123"}}, {}},
        {"lines past 61 are ignored",
         dataFileWith({{61, "1"}}, 70),
         {{Field::edf2keterangan3, ""}},
         {{Field::cbxGarisSamaDengan, true}}},
        {"22 lines: the Format 2 and Seting pages keep their start-up state",
         dataFileWith({{22, "AKHIR"}}, 22),
         {{Field::edf1keterangan3, "AKHIR"}, {Field::edf2spbunomor, "edf2spbunomor"}, {Field::edJmlGaris, "ed"}},
         {{Field::cbxbariskosong_tanggaljam, false}}},
        {"a UTF-16 file with its byte order mark (Notepad's \"Unicode\")",
         [] {
             QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
             return QByteArray(encode(QString::fromUtf8(dataFileWith({{2, "SPBU \xc3\xa9"}}))));
         }(),
         {{Field::edf1spbunomor, "SPBU \xc3\xa9"},
          {Field::edf1alamat1, "JL.RAYA GLAMES NO.379"},
          {Field::cbxPrinter, "Kasir"}},
         {{Field::cbxbariskosong_tanggaljam, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = startWith(c.bytes);
        EXPECT_TRUE(shown.empty()) << describe(shown);
        for (const auto& [control, text] : c.texts)
            EXPECT_EQ(value(control), text) << control;
        for (const auto& [control, state] : c.checks)
            EXPECT_EQ(w->checked(control), state) << control;
        EXPECT_EQ(fileBytes(dataFile()), c.bytes); // reading never rewrites
        w.reset();
    }
}

// What the window cannot show as it is (bytes that are not UTF-8) or could
// not hold (a text past QLineEdit's 32767 characters) is kept: a field not
// changed is saved with the bytes it was read with.
TEST_F(MainWindowTest, FieldsNotChangedAreSavedAsRead)
{
    const std::string latin1 = "JL. \xB0\xE9 LATIN1";
    const std::string megabyte(1048000, 'A');
    std::vector<std::string> lines = defaultDataLines("Kasir");
    lines[2] = latin1;
    lines[19] = megabyte;
    lines[26] = "--------"; // the marker as Save writes it
    const QByteArray original = encodeDataLines(lines);
    startWith(original);

    // Each byte that is not UTF-8 shows as a replacement character.
    EXPECT_EQ(find<QLineEdit>("edf1alamat1")->text(), QStringLiteral("JL. \uFFFD\uFFFD LATIN1"));
    EXPECT_EQ(value(Field::edf1alamat1), latin1);
    EXPECT_EQ(find<QLineEdit>("edf1keterangan1")->text().size(), 1048000);
    EXPECT_EQ(value(Field::edf1keterangan1), megabyte);

    auto shown = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnSimpan"), Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].text, QStringLiteral("Data telah disimpan"));
    EXPECT_EQ(fileBytes(dataFile()), original);

    // Once the operator changes the text, the edit's text is the value.
    auto* edit = find<QLineEdit>("edf1alamat1");
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(value(Field::edf1alamat1), "JL. \xEF\xBF\xBD\xEF\xBF\xBD LATIN1X");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(value(Field::edf1alamat1), latin1) << "showing what was read again, it is what was read";
    w->setText(Field::edf1alamat1, "JL. BARU");
    EXPECT_EQ(value(Field::edf1alamat1), "JL. BARU");
}

// A data file that is no data file (empty, a picture, a receipt, the
// markers missing) is refused at start with a box that names it; the
// window keeps its design texts and the file is left as it is.
TEST_F(MainWindowTest, StartRefusesAFileThatIsNoDataFile)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"0 bytes", QByteArray(), "file kosong"},
        {"a byte order mark alone", QByteArray("\xFF\xFE"), "file kosong"},
        {"PNG bytes", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "baris 1 bukan \"FORMAT1\""},
        {"a receipt", QByteArray("\x1b@\x1b!\x10SPBU.54.631.08\r\n"), "baris 1 bukan \"FORMAT1\""},
        {"wrong line 23", dataFileWith({{23, "FORMAT3"}}), "baris 23 bukan \"FORMAT2\""},
        {"wrong line 41", dataFileWith({{41, ""}}), "baris 41 bukan \"SETING\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shown = startWith(c.bytes);
        ASSERT_EQ(shown.size(), 1u) << describe(shown);
        EXPECT_EQ(shown[0].kind, Shown::Kind::Message);
        EXPECT_EQ(shown[0].objectName, QStringLiteral("notDataFileBox"));
        EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(shown[0].text, QDir::toNativeSeparators(dataFile()) + QStringLiteral(": bukan file data TANKO (")
                                     + QString::fromUtf8(c.reason) + QStringLiteral(")"));
        // The design texts stay, and the printer box is on the printer.
        EXPECT_EQ(value(Field::edf1spbunomor), "edf1spbunomor");
        EXPECT_EQ(value(Field::edf2title), "edf2title");
        EXPECT_EQ(value(Field::edJmlGaris), "ed");
        EXPECT_EQ(value(Field::cbxPrinter), "Kasir");
        EXPECT_FALSE(w->checked(Field::cbxbariskosong_tanggaljam));
        EXPECT_EQ(fileBytes(dataFile()), c.bytes);
        w.reset();
    }
}

// The main window on a printer of the test's own.
class MainWindowOnPrinterTest : public MainWindowTest {
protected:
    std::vector<Shown> startOn(tanko::IRawPrinter& other, const QByteArray* bytes = nullptr)
    {
        if (bytes) {
            EXPECT_TRUE(writeFile(dataFile(), *bytes));
        }
        w = std::make_unique<TFormMain>(other, dir.path(), regional, [this] { return now; });
        return shownBy([this] {
            w->show();
            w->completeStart(); // as after the first paint
        });
    }
};

// A new data file names the spooler's default printer, not its first; so
// does the box where a file has no printer line. Only without a default
// is it the first printer.
TEST_F(MainWindowOnPrinterTest, FirstStartNamesTheDefaultPrinter)
{
    tanko::MemoryPrinter printer({"A-Laser", "Kasir", "Gudang"});
    printer.setDefaultName("Kasir");
    auto shown = startOn(printer);
    EXPECT_TRUE(shown.empty()) << describe(shown);
    EXPECT_EQ(fileBytes(dataFile()), encodeDataLines(defaultDataLines("Kasir")));
    EXPECT_EQ(value(Field::cbxPrinter), "Kasir");
    EXPECT_EQ(w->printerComboIndex(), 1);
    w.reset();

    // The original program's first file ends at line 50.
    const QByteArray fifty = dataFileWith({}, 50);
    startOn(printer, &fifty);
    EXPECT_EQ(value(Field::cbxPrinter), "Kasir");
    EXPECT_EQ(w->printerComboIndex(), 1);
    w.reset();

    ASSERT_TRUE(QFile::remove(dataFile()));
    printer.setDefaultName("");
    (void)printer.printers(); // the spooler read again, as a new start does
    startOn(printer);
    EXPECT_EQ(fileBytes(dataFile()), encodeDataLines(defaultDataLines("A-Laser")));
    EXPECT_EQ(value(Field::cbxPrinter), "A-Laser");
}

// The same through the private scheduler, whose default is made another
// queue than its first for the test (and set back afterwards).
class FirstStartOnSchedulerTest : public MainWindowOnPrinterTest {};

TEST_F(FirstStartOnSchedulerTest, NamesTheSchedulersDefaultPrinter)
{
    TANKO_REQUIRE_RIG();
    const std::string queue = testrig::capturePrinters().at(1);
    testrig::SchedulerDefault madeDefault(queue);
    if (!madeDefault.ready())
        GTEST_SKIP() << "the scheduler's default cannot be set from here";
    const auto printers = tanko::reachablePrinters();
    tanko::IRawPrinter& printer = *printers;
    const std::vector<std::string> queues = printer.printers();
    ASSERT_FALSE(queues.empty());
    ASSERT_NE(queues.front(), queue) << "the test needs a default that is not the first queue";
    const auto shown = startOn(printer);
    EXPECT_TRUE(shown.empty()) << describe(shown);
    EXPECT_EQ(fileBytes(dataFile()), encodeDataLines(defaultDataLines(queue)));
    EXPECT_EQ(value(Field::cbxPrinter), queue);
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->currentText(), QString::fromStdString(queue));
}

// A data file in the ANSI code page (Windows, code page 1252) names
// "Kasir-é" with the byte 0xE9: the box shows the printer the printer
// object finds for that name, and the file's bytes are kept for printing
// and saving, as every other text's are.
TEST_F(MainWindowOnPrinterTest, APrinterNamedInTheAnsiCodePageIsFound)
{
    tanko::MemoryPrinter printer({"Gudang", "Kasir-\xc3\xa9"});
    printer.setLegacyNameDecoder([](std::string_view name) {
        std::string utf8;
        for (const char c : name)
            utf8 += static_cast<unsigned char>(c) == 0xe9 ? std::string("\xc3\xa9") : std::string(1, c);
        return utf8;
    });
    // Line 27 as Save writes it, so that saving gives the same bytes.
    const QByteArray file = dataFileWith({{3, "JL. \xe9"}, {27, "--------"}, {55, "kasir-\xe9"}});
    startOn(printer, &file);
    EXPECT_EQ(find<QComboBox>("cbxPrinter")->currentText(), QStringLiteral("Kasir-\u00e9"));
    EXPECT_EQ(w->printerComboIndex(), 1);
    EXPECT_EQ(value(Field::cbxPrinter), "kasir-\xe9");
    printer.setPrinter(value(Field::cbxPrinter));
    EXPECT_EQ(printer.printerIndex(), 1);

    const auto shown = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnSimpan"), Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(fileBytes(dataFile()), file) << "saved as read";

    // Another printer chosen in the box is its listed name.
    find<QComboBox>("cbxPrinter")->setCurrentIndex(0);
    EXPECT_EQ(value(Field::cbxPrinter), "Gudang");
    w.reset();

    // A name the decoder finds nothing for stays typed text.
    const QByteArray other = dataFileWith({{55, "Kasir-\xe8"}});
    startOn(printer, &other);
    EXPECT_EQ(w->printerComboIndex(), -1);
    EXPECT_EQ(value(Field::cbxPrinter), "Kasir-\xe8");
}

TEST_F(MainWindowTest, PrinterLineMatchesInstalledNamesWithoutCase)
{
    startWith(dataFileWith({{55, "GUDANG"}}));
    EXPECT_EQ(value(Field::cbxPrinter), "Gudang");
    EXPECT_EQ(w->printerComboIndex(), 1);
    w.reset();

    startWith(dataFileWith({{55, "Printer Lain"}}));
    EXPECT_EQ(value(Field::cbxPrinter), "Printer Lain");
    EXPECT_EQ(w->printerComboIndex(), -1);
}

TEST_F(MainWindowTest, FailedSaveKeepsTheFileAndSaysSo)
{
    const QByteArray previous = dataFileWith({{2, "LAMA"}});
    startWith(previous);
    w->setText(Field::edf1keterangan1, std::string(3000, 'x'));
    std::vector<Shown> shown;
    {
        FileSizeLimit limit(1024);
        TANKO_REQUIRE_FILE_SIZE_LIMIT(limit);
        shown = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnSimpan"), Qt::LeftButton); });
    }
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("dataFileErrorBox"));
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(shown[0].details.isEmpty()) << "the reason, under the message";
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Tidak dapat mengakses data file.."));
    EXPECT_EQ(fileBytes(dataFile()), previous);
    EXPECT_EQ(value(Field::edf1keterangan1), std::string(3000, 'x')); // nothing typed is lost
}

TEST_F(MainWindowTest, DefaultFileThatCannotBeCreated)
{
    const auto shown = start(dir.filePath(QStringLiteral("missing")));
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Tidak dapat mengakses data file.."));
    EXPECT_EQ(value(Field::edf1spbunomor), "edf1spbunomor"); // design texts stay
}

TEST_F(MainWindowTest, AutomaticDateTimeReplacesTheFileValues)
{
    startWith(dataFileWith({{6, "old"}, {28, "01/01/2001"}, {29, "01:01"}, {49, "1"}}));
    EXPECT_EQ(value(Field::edf1haritanggal), "Sabtu, 13 Desember 2025  09:05:07");
    EXPECT_EQ(value(Field::edf2tanggal), "13/12/2025");
    EXPECT_EQ(value(Field::edf2jam), "09:05");
    w.reset();

    startWith(dataFileWith({{6, "old"}, {49, "0"}}));
    EXPECT_EQ(value(Field::edf1haritanggal), "old");
}

class SaveAsOpenTest : public MainWindowTest {
protected:
    QString named(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

TEST_F(SaveAsOpenTest, SaveAsAnsweredNoChangesNothing)
{
    const QByteArray stored = dataFileWith({{2, "STORED"}});
    startWith(stored);
    ASSERT_TRUE(writeFile(named("copy.tko"), "other"));
    w->setText(Field::edf1spbunomor, "CHANGED");

    dialogs::setNextFileName(named("copy.tko"));
    dialogs::setNextAnswer(QMessageBox::No);
    const auto shown = shownBy([&] { w->MenuItemSimpanDataDgNamaClick(); });
    ASSERT_EQ(shown.size(), 2u) << describe(shown);
    EXPECT_EQ(shown[0].kind, Shown::Kind::SaveFile);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("SaveDialog1"));
    EXPECT_EQ(shown[0].title, QStringLiteral("Simpan data dengan nama.."));
    EXPECT_EQ(shown[1].kind, Shown::Kind::Question);
    EXPECT_EQ(shown[1].title, QStringLiteral("Konfirmasi.."));
    EXPECT_EQ(shown[1].text, QStringLiteral("File sudah ada, akan ditindih?"));
    EXPECT_EQ(shown[1].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shown[1].answer, QMessageBox::No);
    EXPECT_EQ(fileBytes(dataFile()), stored);
    EXPECT_EQ(fileBytes(named("copy.tko")), QByteArray("other"));
}

TEST_F(SaveAsOpenTest, SaveAsWritesBothFiles)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("tkodata")));
    start();
    ASSERT_TRUE(writeFile(named("copy.tko"), "other"));
    w->setText(Field::edf1spbunomor, "CHANGED");

    // The first time in the named copies' folder, offering "datatanko".
    dialogs::setNextFileName(named("copy.tko"));
    dialogs::setNextAnswer(QMessageBox::Yes);
    auto shown = shownBy([&] { w->MenuItemSimpanDataDgNamaClick(); });
    ASSERT_EQ(shown.size(), 3u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("SaveDialog1"));
    EXPECT_EQ(QDir(shown[0].request.folder).absolutePath(),
              QDir(dir.filePath(QStringLiteral("tkodata"))).absolutePath());
    EXPECT_EQ(shown[0].request.fileName, QStringLiteral("datatanko"));
    EXPECT_EQ(shown[0].request.defaultSuffix, QStringLiteral("tko"));
    EXPECT_EQ(shown[0].request.filters, QStringList{QStringLiteral("TANKO Data (*.tko)")});
    EXPECT_EQ(shown[1].objectName, QStringLiteral("confirmBox"));
    EXPECT_EQ(shown[1].answer, QMessageBox::Yes);
    EXPECT_EQ(shown[2].text, QStringLiteral("Data telah disimpan"));
    EXPECT_EQ(fileBytes(named("copy.tko")), fileBytes(dataFile()));
    EXPECT_TRUE(fileBytes(dataFile()).contains("\r\nCHANGED\r\n"));
    EXPECT_EQ(QFileInfo(named("copy.tko")).lastModified(), QFileInfo(dataFile()).lastModified());

    // A new name without extension gets ".tko" and no question; the dialog
    // opens where the last copy went, offering its name.
    dialogs::setNextFileName(named("fresh"));
    shown = shownBy([&] { w->MenuItemSimpanDataDgNamaClick(); });
    ASSERT_EQ(shown.size(), 2u) << describe(shown);
    EXPECT_EQ(QDir(shown[0].request.folder).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(shown[0].request.fileName, QStringLiteral("copy.tko"));
    EXPECT_EQ(shown[0].chosen, named("fresh.tko"));
    EXPECT_EQ(fileBytes(named("fresh.tko")), fileBytes(dataFile()));

    // Cancelled: nothing at all.
    const QByteArray before = fileBytes(dataFile());
    shown = shownBy([&] { w->MenuItemSimpanDataDgNamaClick(); });
    EXPECT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].chosen, QString());
    EXPECT_EQ(fileBytes(dataFile()), before);
}

TEST_F(SaveAsOpenTest, SaveAsCopyFailureIsReported)
{
    start();
    const QString target = dir.filePath(QStringLiteral("no/such/folder/copy.tko"));
    dialogs::setNextFileName(target);
    const auto shown = shownBy([&] { w->MenuItemSimpanDataDgNamaClick(); });
    ASSERT_EQ(shown.size(), 3u) << describe(shown);
    EXPECT_EQ(shown[1].text, QStringLiteral("Data telah disimpan"));
    EXPECT_EQ(shown[2].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Tidak dapat mengakses data file.."));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(SaveAsOpenTest, OpenTakesTkoInTheSystemsCaseThenLoadsIt)
{
    const QByteArray stored = dataFileWith({{2, "STORED"}});
    startWith(stored);
    const QByteArray other = dataFileWith({{2, "OPENED"}, {6, "kept"}, {49, "1"}});
    ASSERT_TRUE(writeFile(named("DATA.TKO"), other));

    dialogs::setNextFileName(named("DATA.TKO"));
    auto shown = shownBy([&] { w->MenuItemBukaClick(); });
#ifdef Q_OS_WIN
    // Windows' names ignore case: "PAGI.TKO" is a named copy like any other.
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(fileBytes(dataFile()), other);
    EXPECT_EQ(value(Field::edf1spbunomor), "OPENED");
    startWith(stored);
#else
    // Elsewhere the suffix is ".tko" as Save writes it, and a refusal says why.
    ASSERT_EQ(shown.size(), 2u) << describe(shown);
    EXPECT_EQ(shown[1].objectName, QStringLiteral("notNamedCopyBox"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Peringatan"));
    EXPECT_EQ(shown[1].text, QStringLiteral("File \"DATA.TKO\" tidak dibuka: akhiran salinan data TANKO harus "
                                            "\".tko\" dengan huruf kecil."));
    EXPECT_EQ(fileBytes(dataFile()), stored);
    EXPECT_EQ(value(Field::edf1spbunomor), "STORED");
#endif
    EXPECT_EQ(shown[0].kind, Shown::Kind::OpenFile);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("OpenDialog1"));
    EXPECT_EQ(QDir(shown[0].request.folder).absolutePath(),
              QDir(dir.filePath(QStringLiteral("tkodata"))).absolutePath());

    // Any other file is refused aloud, on every system.
    ASSERT_TRUE(writeFile(named("data.txt"), other));
    dialogs::setNextFileName(named("data.txt"));
    shown = shownBy([&] { w->MenuItemBukaClick(); });
    ASSERT_EQ(shown.size(), 2u) << describe(shown);
    EXPECT_EQ(shown[1].title, QStringLiteral("Peringatan"));
    EXPECT_EQ(shown[1].text,
              QStringLiteral("File \"data.txt\" tidak dibuka: hanya salinan data TANKO (*.tko) yang dapat dibuka."));
    EXPECT_EQ(fileBytes(dataFile()), stored);

    // Where names ignore case (Windows) the two are one file, named as made.
    ASSERT_TRUE(QFile::remove(named("DATA.TKO")));
    ASSERT_TRUE(writeFile(named("data.tko"), other));
    dialogs::setNextFileName(named("data.tko"));
    shown = shownBy([&] { w->MenuItemBukaClick(); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(fileBytes(dataFile()), other);
    EXPECT_EQ(value(Field::edf1spbunomor), "OPENED");
    EXPECT_EQ(value(Field::edf1haritanggal), "kept"); // no automatic date on Open
}

// Open refuses a file that is no data file before it copies anything:
// "defdata.str" and the window stay as they were, and a box names the file.
// A UTF-16 file with its byte order mark opens, and Save writes UTF-8 again.
TEST_F(SaveAsOpenTest, OpenRefusesAFileThatIsNoDataFile)
{
    const QByteArray stored = dataFileWith({{2, "STORED"}});
    startWith(stored);
    w->setText(Field::edf1nopol, "TYPED");
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n"), dataFileWith({{41, "X"}})}) {
        ASSERT_TRUE(writeFile(named("picture.tko"), bytes));
        dialogs::setNextFileName(named("picture.tko"));
        const auto shown = shownBy([&] { w->MenuItemBukaClick(); });
        ASSERT_EQ(shown.size(), 2u) << describe(shown);
        EXPECT_EQ(shown[1].objectName, QStringLiteral("notDataFileBox"));
        EXPECT_EQ(shown[1].title, QStringLiteral("Error"));
        EXPECT_TRUE(shown[1].text.startsWith(QDir::toNativeSeparators(named("picture.tko"))
                                             + QStringLiteral(": bukan file data TANKO (")))
            << shown[1].text.toStdString();
        EXPECT_EQ(fileBytes(dataFile()), stored);
        EXPECT_EQ(value(Field::edf1spbunomor), "STORED");
        EXPECT_EQ(value(Field::edf1nopol), "TYPED");
    }

    QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray opened = dataFileWith({{2, "DIBUKA \xc3\xa9"}, {27, "--------"}});
    ASSERT_TRUE(writeFile(named("unicode.tko"), encode(QString::fromUtf8(opened))));
    dialogs::setNextFileName(named("unicode.tko"));
    auto shown = shownBy([&] { w->MenuItemBukaClick(); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(value(Field::edf1spbunomor), "DIBUKA \xc3\xa9");
    shown = shownBy([&] { QTest::mouseClick(find<QPushButton>("bbtnSimpan"), Qt::LeftButton); });
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(fileBytes(dataFile()), opened);
}

TEST_F(SaveAsOpenTest, OpenCopyFailureLoadsNothing)
{
    const QByteArray stored = dataFileWith({{2, "STORED"}});
    startWith(stored);
    const QByteArray big = dataFileWith({{2, "OPENED"}, {20, std::string(4000, 'x')}});
    ASSERT_TRUE(writeFile(named("big.tko"), big));
    std::vector<Shown> shown;
    {
        FileSizeLimit limit(2048);
        TANKO_REQUIRE_FILE_SIZE_LIMIT(limit);
        dialogs::setNextFileName(named("big.tko"));
        shown = shownBy([&] { w->MenuItemBukaClick(); });
    }
    ASSERT_EQ(shown.size(), 2u) << describe(shown);
    EXPECT_EQ(shown[1].title, QStringLiteral("Error"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Tidak dapat mengakses data file.."));
    EXPECT_EQ(fileBytes(dataFile()), stored);
    EXPECT_EQ(value(Field::edf1spbunomor), "STORED");
}

// A pipe would freeze start-up and Open; both refuse it and say so.
TEST_F(SaveAsOpenTest, APipeIsRefusedAtStartAndOnOpen)
{
    if (!testfs::makeFifo(dataFile()))
        GTEST_SKIP() << "no FIFOs here";
    auto shown = start();
    ASSERT_EQ(shown.size(), 1u) << describe(shown);
    EXPECT_EQ(shown[0].objectName, QStringLiteral("dataFileErrorBox"));
    EXPECT_EQ(value(Field::edf1spbunomor), "edf1spbunomor"); // design texts stay
    w.reset();

    ASSERT_TRUE(QFile::remove(dataFile()));
    const QByteArray stored = dataFileWith({{2, "STORED"}});
    startWith(stored);
    ASSERT_TRUE(testfs::makeFifo(named("pipe.tko")));
    dialogs::setNextFileName(named("pipe.tko"));
    shown = shownBy([&] { w->MenuItemBukaClick(); });
    ASSERT_EQ(shown.size(), 2u) << describe(shown);
    EXPECT_EQ(shown[1].objectName, QStringLiteral("dataFileErrorBox"));
    EXPECT_EQ(fileBytes(dataFile()), stored);
    EXPECT_EQ(value(Field::edf1spbunomor), "STORED");
}

namespace {

// What a window's controls show, control by control: texts with their
// look, boxes, and the printer box.
std::map<QString, QString> shownByControls(const QWidget& window)
{
    std::map<QString, QString> shown;
    for (const QLineEdit* e : window.findChildren<QLineEdit*>()) {
        if (qobject_cast<const QComboBox*>(e->parentWidget()))
            continue; // the printer box's own edit: the box says what it shows
        shown[e->objectName()] = QStringList{e->text(),
                                             e->styleSheet(),
                                             e->toolTip(),
                                             e->placeholderText(),
                                             QString::number(e->cursorPosition()),
                                             e->font().bold() ? QStringLiteral("bold") : QString()}
                                     .join(QLatin1Char('|'));
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>())
        shown[box->objectName()] = box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    const auto* printers = window.findChild<QComboBox*>(QStringLiteral("cbxPrinter"));
    if (printers)
        shown[QStringLiteral("cbxPrinter")] =
            printers->currentText() + QLatin1Char('|') + QString::number(printers->currentIndex());
    return shown;
}

} // namespace

// The window paints page "Format 1" first and makes the other pages'
// controls after that paint. They must end up as they would have been made
// with the window: the data file's values, the recalculated Format 2 total
// (a short file stops before the total's line; a shorter one leaves the
// design texts, not recalculated), a value that is not UTF-8,
// the automatic date, the printer.
TEST_F(MainWindowTest, PagesMadeAfterTheFirstPaintShowWhatTheyWouldHaveShownMadeAtOnce)
{
    const std::initializer_list<std::pair<int, std::string>> changes = {
        {33, "12.5"},         // edf2liter
        {34, "9,400"},        // edf2hargaperliter
        {35, "999"},          // edf2total: as the file has it, not as recalculated
        {37, "Catatan \xE9"}, // edf2keterangan, Latin-1
        {43, "35"},           // edJmlGaris
        {49, "1"},            // cbxtanggaljamotom
        {55, "gudang"},       // cbxPrinter, spelled otherwise than installed
    };
    struct Case {
        const char* what;
        int lines;
    };
    const Case cases[] = {{"whole file", 61},
                          {"ends after the Format 2 price", 34},
                          {"ends before the Format 2 amounts", 30},
                          {"amount too large", 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = dataFileWith(changes, c.lines);
        if (std::string_view(c.what) == "amount too large")
            bytes.replace("9,400", "99999999999999");
        ASSERT_TRUE(writeFile(dataFile(), bytes));

        start(); // its pages made before it is shown
        const std::map<QString, QString> whole = shownByControls(*w);
        const FormTable wholeValues = w->values();

        TFormMain later(printer, dir.path(), regional, [this] { return now; });
        shownBy([&] { later.show(); });
        EXPECT_EQ(later.findChild<QLineEdit*>(QStringLiteral("edf2liter")), nullptr) << "made before the first paint";
        EXPECT_EQ(later.findChild<QComboBox*>(QStringLiteral("cbxPrinter")), nullptr) << "made before the first paint";
        ASSERT_TRUE(QTest::qWaitFor([&] { return later.findChild<QComboBox*>(QStringLiteral("cbxPrinter")); }));
        EXPECT_EQ(shownByControls(later), whole);
        for (const FormField& field : kFormFields) {
            SCOPED_TRACE(std::string(field.name));
            if (field.kind == FieldKind::CheckBox) {
                const CheckField box = CheckField::forKind(field.field);
                EXPECT_EQ(later.checked(box), wholeValues.checked(box));
            } else {
                const TextField text = TextField::forKind(field.field);
                EXPECT_EQ(later.text(text), wholeValues.text(text));
            }
        }
        w.reset();
    }
}

// Reading a page's value before its controls are made makes them, and what
// is read is what the page shows once made; showing the page makes it too.
TEST_F(MainWindowTest, APageIsMadeWhenItsTextIsReadOrItIsShown)
{
    ASSERT_TRUE(writeFile(dataFile(), dataFileWith({{33, "2"}, {34, "1,000"}}, 34)));
    TFormMain window(printer, dir.path(), regional, [this] { return now; });
    shownBy([&] { window.show(); });
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("edf2total")), nullptr);
    EXPECT_EQ(window.text(Field::edf2total), "2.000"); // recalculated from the file's litres and price
    ASSERT_NE(window.findChild<QLineEdit*>(QStringLiteral("edf2total")), nullptr);
    EXPECT_EQ(control<QLineEdit>(window, "edf2total")->text(), QStringLiteral("2.000"));

    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("edJmlGaris")), nullptr);
    showPageOf(window, "tabSeting");
    auto* lines = control<QLineEdit>(window, "edJmlGaris");
    EXPECT_TRUE(lines->isVisible());
    EXPECT_EQ(lines->text(), QStringLiteral("ed")) << "the design text: the file ends before the settings";
    EXPECT_TRUE(control<QLabel>(window, "Label1")->isVisible());
    EXPECT_FALSE(control<QCheckBox>(window, "cbxCetakTebalAlamat1")->isVisible()) << "stored and restored only";
}
