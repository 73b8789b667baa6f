// The main window: the only holder of the transaction being typed and of the
// printing settings. Its controls are its own; receipts, the data file and
// the choosers read them as one FormTable taken from the controls once per
// command, and the data file writes them through IFormEditor. The window
// wires its handlers to the units that do the work: the control tables
// (maincontrols), the data-file commands, the grade table popup and the
// small event filters.
#pragma once

#include "core/regional.h"
#include "engine/formvalues.h"
#include "engine/rawprinter.h"
#include "gui/keptvalues.h"
#include "gui/maincontrols.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QTableWidget;

namespace tanko {

class DataFileCommands;
class GradeTablePopup;

class TFormMain : public QWidget, public IFormEditor {
    Q_OBJECT

public:
    // printer: the platform's printer object (its list fills cbxPrinter).
    // dataFolder: where "defdata.str" lives; Save As / Open start in its
    // "tkodata" subfolder. clock: the local time for the automatic date.
    TFormMain(IRawPrinter& printer, QString dataFolder, const RegionalSettings& regional,
              std::function<QDateTime()> clock, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The fields' controls: edits and the printer box by text, check boxes
    // by state. A text set with bytes that are not UTF-8 shows them as
    // replacement characters, and reads give the bytes as set until the
    // control's text is changed. values() reads every control once.
    FormTable values() const override;
    std::string text(TextField field) const;
    bool checked(CheckField field) const;
    void setText(TextField field, const std::string& value) override;
    void setChecked(CheckField field, bool value) override;

    // Item index of the printer box; -1 when the text shown is not the
    // selected item (typed, or restored with a name that is not installed).
    int printerComboIndex() const;

    // What the window does once its first paint is on screen: makes the
    // controls of the pages not on show (a page is also made as soon as it
    // is shown or one of its edits is read) and its menu, and lists the
    // printers.
    void completeStart();

    // Fills the printer box from the spooler, once: after the window's first
    // paint, or earlier for whatever needs the list first. What the box
    // shows (the data file's printer, or what the operator has typed)
    // stays.
    void listPrinters();

    // The print command behind bbtnCetak (and the menu's "Cetak").
    void setPrintCommand(std::function<void()> command);
    // The menu's "Riwayat Cetak".
    void setHistoryCommand(std::function<void()> command);

    // Caption label of a labelled edit (nullptr for other controls).
    QLabel* captionOf(const QWidget* control) const;

    // Whether page "Format 1" is the one on show (the print command opens
    // its chooser then).
    bool showsFormat1() const;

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
    void MenuItemRiwayatCetakClick();
    void edImgLogoDblClick();

public:
    // Key filter of the numeric settings: a character that may not be typed
    // there becomes the null character.
    static void edsetingprinterfeedKeyPress(QChar& key);
    // Enter (character 13) picks like a double click.
    void StringGrid1KeyPress(QChar key);

signals:
    // Sent to itself, queued, by the first paint: the rest of the start
    // (completeStart) comes once that paint has reached the screen.
    void firstPaintDone();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void connectHandlers();
    void connectPageHandlers(FormPage page);

    // A page's controls, made once (createPageControls) and set to what was
    // set while it had none.
    void makePage(FormPage page);
    void setUpPage(FormPage page);
    // Runs apply on the page's controls: now, or once they are made.
    void onPage(FormPage page, std::function<void()> apply);
    // Reading a text makes its page first: the page's recalculations must
    // have run on what was set (its total). Making a page changes no value
    // the form holds, which is why the reads can stay const.
    void makePageOf(Field field) const;

    QTableWidget* makeGradeTable();
    GradeTablePopup& gradeTable(); // made when first shown
    void hideGradeTable();
    void FormCreate();
    void FormShow();
    void fillAutomaticDateTime();
    void createMenu();
    QMenu& popupMenu(); // made at the end of the start, or when first needed

    void setPrinterText(const std::string& value);

    IRawPrinter& m_printer;
    QString m_dataFolder;
    RegionalSettings m_regional;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_printCommand;
    std::function<void()> m_historyCommand;
    bool m_shownOnce = false;
    bool m_printersListed = false;
    bool m_startCompleted = false;
    bool m_completionQueued = false;
    bool m_printerBoxSet = false; // by the data file or a command since start-up
    bool m_handlersConnected = false;

    MainControls m_ui;
    // Set while a page had no controls yet (onPage), in order; the check
    // boxes' states also as read back until then.
    struct DeferredSet {
        bool beforeHandlers; // set before the recalculations were wired
        std::function<void()> apply;
    };
    std::array<std::vector<DeferredSet>, kPageCount> m_pending;
    FormTable m_pendingChecks;
    KeptValues m_kept;           // values set that the controls cannot show as they are
    QMenu* PopupMenu1 = nullptr; // bbtnMenu, or a right click outside the edits
    QString m_logoFolder;        // where the logo browser found the logo last
    std::unique_ptr<DataFileCommands> m_dataFile;
    std::unique_ptr<GradeTablePopup> m_gradeTable;
};

} // namespace tanko
