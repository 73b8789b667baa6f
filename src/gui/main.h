// The main window: the only holder of the transaction being typed and of the
// printing settings. Receipts, the data file and the choosers read and write
// its controls by name through IFormEditor.
#pragma once

#include "core/regional.h"
#include "engine/formvalues.h"
#include "engine/rawprinter.h"

#include <QDateTime>
#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TFormMain : public QWidget, public tanko::IFormEditor {
    Q_OBJECT

public:
    // printer: the platform's printer object (its list fills cbxPrinter).
    // dataFolder: where "defdata.str" lives; Save As / Open start in its
    // "tkodata" subfolder. clock: the local time for the automatic date.
    TFormMain(tanko::IRawPrinter& printer, const QString& dataFolder, const tanko::RegionalSettings& regional,
              std::function<QDateTime()> clock, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Controls by component name: edits and the printer box by text, check
    // boxes by state. Unknown names throw std::logic_error.
    std::string text(std::string_view control) const override;
    bool checked(std::string_view control) const override;
    void setText(std::string_view control, const std::string& value) override;
    void setChecked(std::string_view control, bool value) override;

    // Item index of the printer box; -1 when the text shown is not the
    // selected item (typed, or restored with a name that is not installed).
    int printerComboIndex() const;

    // The print command behind bbtnCetak (and the menu's "Cetak").
    void setPrintCommand(std::function<void()> command);

    // Caption label of a labelled edit (nullptr for other controls).
    QLabel* captionOf(const QWidget* control) const;

    const QString& dataFolder() const { return m_dataFolder; }
    const tanko::RegionalSettings& regionalSettings() const { return m_regional; }
    tanko::IRawPrinter& printer() const { return m_printer; }

    // Form level
    QTabWidget* PageControl1 = nullptr;
    QWidget* tabFormat1 = nullptr;
    QWidget* tabFormat2 = nullptr;
    QWidget* tabSeting = nullptr;
    QPushButton* bbtnMenu = nullptr;
    QPushButton* bbtnSimpan = nullptr;
    QPushButton* bbtnCetak = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* OpenPictureDialog1 = nullptr;

    // The window menu (bbtnMenu, or a right click outside the edits).
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItemBuka = nullptr;
    QAction* MenuItemSimpan = nullptr;
    QAction* MenuItemSimpanDataDgNama = nullptr;
    QAction* MenuItem5 = nullptr; // separator
    QAction* MenuItemCetak = nullptr;
    QAction* MenuItem6 = nullptr; // separator
    QAction* MenuItemTentangProgram = nullptr;
    QAction* MenuItem9 = nullptr; // separator
    QAction* MenuItemKeluar = nullptr;

    // Page "Format 1"
    QLineEdit* edf1spbunomor = nullptr;
    QLineEdit* edf1alamat1 = nullptr;
    QLineEdit* edf1alamat1b = nullptr;
    QLineEdit* edf1alamat2 = nullptr;
    QLineEdit* edf1telepon = nullptr;
    QLineEdit* edf1haritanggal = nullptr;
    QFrame* Bevel1 = nullptr;
    QLineEdit* edf1nomorpompa = nullptr;
    QLineEdit* edf1nomorselang = nullptr;
    QLineEdit* edf1nomornota = nullptr;
    QLineEdit* edf1jenisbbm = nullptr;
    QLabel* imgf1Grade = nullptr;
    QPushButton* bbtnf1jenisbbm = nullptr;
    QLineEdit* edf1liter = nullptr;
    QLineEdit* edf1hargaperliter = nullptr;
    QLineEdit* edf1total = nullptr;
    QFrame* Bevel2 = nullptr;
    QLineEdit* edf1tunai = nullptr;
    QLineEdit* edf1kembali = nullptr;
    QLineEdit* edf1nopol = nullptr;
    QLineEdit* edf1KM = nullptr;
    QLineEdit* edf1operator = nullptr;
    QLineEdit* edf1Perusahaan = nullptr;
    QLineEdit* edf1Pengemudi = nullptr;
    QLineEdit* edf1keterangan1 = nullptr;
    QLineEdit* edf1keterangan2 = nullptr;
    QLineEdit* edf1keterangan3 = nullptr;

    // Page "Format 2"
    QLineEdit* edf2title = nullptr;
    QLineEdit* edf2spbunomor = nullptr;
    QLineEdit* edf2alamat1 = nullptr;
    QLineEdit* edf2alamat2 = nullptr;
    QLineEdit* edf2alamat3 = nullptr;
    QLineEdit* edf2tanggal = nullptr;
    QLineEdit* edf2jam = nullptr;
    QLineEdit* edf2nomornota = nullptr;
    QLineEdit* edf2nomorpompa = nullptr;
    QLineEdit* edf2jenisbbm = nullptr;
    QLabel* imgf2Grade = nullptr;
    QPushButton* bbtnf2jenisbbm = nullptr;
    QLineEdit* edf2liter = nullptr;
    QLineEdit* edf2hargaperliter = nullptr;
    QLineEdit* edf2total = nullptr;
    QLineEdit* edf2nomorkendaraan = nullptr;
    QCheckBox* cbxCetakKosong = nullptr;
    QLineEdit* edf2keterangan = nullptr;
    QLineEdit* edf2keterangan2 = nullptr;
    QLineEdit* edf2keterangan3 = nullptr;

    // Page "Seting"
    QLineEdit* edsetingprinterfeed = nullptr;
    QLineEdit* edJmlGaris = nullptr;
    QLineEdit* edSpasiFormat2 = nullptr;
    QLineEdit* edSpasiTotal = nullptr;
    QLineEdit* edSpasiTotalNilai = nullptr;
    QLineEdit* edImgLogo = nullptr;
    QComboBox* cbxPrinter = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* cbxbariskosong_tanggaljam = nullptr;
    QCheckBox* cbxtanggaljamotom = nullptr;
    QCheckBox* cbxBoldTitleF2 = nullptr;
    QCheckBox* cbxAutoCut = nullptr;
    QCheckBox* cbxGarisMinus = nullptr;
    QCheckBox* cbxGarisSamaDengan = nullptr;
    QCheckBox* cbxCetakTebalAlamat1 = nullptr;

public slots:
    // Data file commands.
    bool SimpanData();
    void BukaData();
    void bbtnSimpanClick();
    void MenuItemSimpanDataDgNamaClick();
    void MenuItemBukaClick();
    // The print command.
    void bbtnCetakClick();

    // Recalculations as the amounts are typed (or set by the program).
    void edf1literChange();
    void edf1tunaiChange();
    void edf2literChange();

    // Grade table: show it beside the page's grade edit; pick the current
    // row into that page's grade and price (and save the table); hide it
    // without picking.
    void bbtnf1jenisbbmClick();
    void bbtnf2jenisbbmClick();
    void StringGrid1DblClick();
    void StringGrid1Exit();
    void FormClick();
    void tabFormat2MouseDown();

    // Menu, exit, About, logo browser.
    void bbtnMenuClick();
    void MenuItemKeluarClick();
    void MenuItemTentangProgramClick();
    void edImgLogoDblClick();

public:
    // Key filter of the numeric settings: a character that may not be typed
    // there becomes the null character.
    static void edsetingprinterfeedKeyPress(QChar& key);
    // Enter (character 13) picks like a double click.
    void StringGrid1KeyPress(QChar key);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void setTabOrders();
    void placeCaptions();
    void FormCreate();
    void FormShow();
    void fillAutomaticDateTime();
    void createMenu();
    void showGradeTable(const QWidget* anchorButton, const QWidget* gradeIcon);
    bool isNumericSetting(const QObject* watched) const;

    QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, const QString& objectName,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            const QString& details = {});
    void showDataFileError(const QString& details);

    QLineEdit* edit(std::string_view control) const;
    QCheckBox* checkBox(std::string_view control) const;

    tanko::IRawPrinter& m_printer;
    QString m_dataFolder;
    tanko::RegionalSettings m_regional;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_printCommand;
    std::vector<std::string> m_printers;
    bool m_shownOnce = false;

    std::map<std::string, QLineEdit*, std::less<>> m_edits;
    std::map<std::string, QCheckBox*, std::less<>> m_checkBoxes;
    std::map<const QWidget*, QLabel*> m_captions;
    std::vector<QLineEdit*> m_numericSettings;
};
