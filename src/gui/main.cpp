#include "gui/main.h"
#include "tanko/version.h"

#include "core/amounts.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/settingkeys.h"
#include "gui/datafilecommands.h"
#include "gui/dialogs.h"
#include "gui/errorguard.h"
#include "gui/eventfilters.h"
#include "gui/fittoroom.h"
#include "gui/gradepopup.h"
#include "gui/icons.h"
#include "gui/menuicons.h"
#include "gui/messages.h"
#include "gui/printerbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <string>

namespace tanko {

TFormMain::TFormMain(IRawPrinter& printer, QString dataFolder, const RegionalSettings& regional,
                     std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_printer(printer)
    , m_dataFolder(std::move(dataFolder))
    , m_regional(regional)
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("TANKO"));
    setFixedSize(622, 645);
    // The window's font before its controls exist: set afterwards, it would
    // go to every control again, and each would measure itself anew.
    QFont windowFont = font();
    windowFont.setPointSize(12);
    setFont(windowFont);
    createMainControls(*this, m_ui);
    makePage(FormPage::Format1); // the page the window opens on; the others after its first paint
    m_dataFile = std::make_unique<DataFileCommands>(*this, *this, m_dataFolder);
    FormCreate();
    placeCaptions(m_ui, FormPage::Format1);
    // Wired only now, so the design texts do not run the recalculations.
    connectHandlers();
    connect(
        this, &TFormMain::firstPaintDone, this, [this] { guarded(this, [this] { completeStart(); }); },
        Qt::QueuedConnection);
}

TFormMain::~TFormMain()
{
    // The controls are deleted after this object's own part is gone, and the
    // focus moving away from them must not reach the focus handler.
    disconnect(qApp, nullptr, this, nullptr);
}

void TFormMain::connectHandlers()
{
    const MainControls& c = m_ui;
    connect(c.bbtnSimpan, &QPushButton::clicked, this, &TFormMain::bbtnSimpanClick);
    connect(c.bbtnCetak, &QPushButton::clicked, this, &TFormMain::bbtnCetakClick);
    connect(c.bbtnMenu, &QPushButton::clicked, this, &TFormMain::bbtnMenuClick);
    // Losing the focus to another control of this window hides the table;
    // a message box or another window taking it does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (m_gradeTable && m_gradeTable->isShown() && m_gradeTable->contains(old) && now
            && !m_gradeTable->contains(now) && now->window() == this)
            StringGrid1Exit();
    });
    connect(c.PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        const auto page = FormPage(index);
        makePage(page);
        placeCaptions(m_ui, page);
        if (page == FormPage::Format2)
            FormClick();
    });
    onGesture(c.tabFormat1, Gesture::Press, [this] { tabFormat2MouseDown(); });
    onGesture(c.tabFormat2, Gesture::Press, [this] { tabFormat2MouseDown(); });
    for (const FormPage page : {FormPage::Format1, FormPage::Format2, FormPage::Seting})
        if (m_ui.made(page))
            connectPageHandlers(page);
    m_handlersConnected = true;
}

QMenu& TFormMain::popupMenu()
{
    if (!PopupMenu1)
        createMenu();
    return *PopupMenu1;
}

void TFormMain::createMenu()
{
    struct Item {
        const char* name;
        const char* caption; // nullptr: a separator
        QIcon (*icon)();
        void (TFormMain::*command)();
    };
    const Item items[] = {
        {"MenuItemBuka", "Buka..", icons::openFolder, &TFormMain::MenuItemBukaClick},
        {"MenuItemSimpan", "Simpan..", icons::floppyDisk, &TFormMain::bbtnSimpanClick},
        {"MenuItemSimpanDataDgNama", "Simpan data dengan nama..", icons::saveAs,
         &TFormMain::MenuItemSimpanDataDgNamaClick},
        {"MenuItem5", nullptr, nullptr, nullptr},
        {"MenuItemCetak", "Cetak", icons::printer, &TFormMain::bbtnCetakClick},
        {"MenuItemRiwayatCetak", "Riwayat Cetak", nullptr, &TFormMain::MenuItemRiwayatCetakClick},
        {"MenuItem6", nullptr, nullptr, nullptr},
        {"MenuItemTentangProgram", "Tentang Program", nullptr, &TFormMain::MenuItemTentangProgramClick},
        {"MenuItem9", nullptr, nullptr, nullptr},
        {"MenuItemKeluar", "Keluar", nullptr, &TFormMain::MenuItemKeluarClick},
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const Item& item : items) {
        QAction* action =
            item.caption ? PopupMenu1->addAction(item.icon ? item.icon() : QIcon(), QString::fromLatin1(item.caption))
                         : PopupMenu1->addSeparator();
        action->setObjectName(QLatin1String(item.name));
        if (item.command)
            connect(action, &QAction::triggered, this, item.command);
    }
}

void TFormMain::FormCreate()
{
    // The printer list comes once the window is on screen (listPrinters);
    // a data file made at first start cannot wait for that.
    // It names the spooler's default printer, else its first.
    m_dataFile->setFirstPrinter([this] {
        listPrinters();
        return m_printer.defaultOrFirstPrinter();
    });
    // Design texts and the two edits emptied at creation; the spooler's
    // default printer, else its first, once the list is there: where
    // receipts go when the data file names no printer.
    applyStartupState(*this);
    m_printerBoxSet = false;
}

void TFormMain::listPrinters()
{
    if (m_printersListed)
        return;
    makePage(FormPage::Seting); // the printer box is there
    m_printersListed = true;
    const bool typed = m_ui.cbxPrinter->lineEdit()->isModified();
    const std::vector<std::string> printers = listPrintersBriefly(m_printer);
    fillPrinterBox(*m_ui.cbxPrinter, printers);
    if (typed)
        return;
    if (!m_printerBoxSet && !printers.empty())
        setPrinterText(m_printer.defaultOrFirstPrinter());
    else if (m_printerBoxSet && m_ui.cbxPrinter->currentIndex() < 0)
        setPrinterText(text(Field::cbxPrinter)); // a name the spooler spells otherwise
}

void TFormMain::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_startCompleted || m_completionQueued)
        return;
    // After this paint has reached the screen.
    m_completionQueued = true;
    emit firstPaintDone();
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen* s = screen()) {
        const QRect available = s->availableGeometry();
        // The frame as the window system says it, or a title bar's worth
        // while it cannot say yet.
        QSize frame = frameGeometry().size() - size();
        if (frame.height() <= 0)
            frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
        const bool fitted = fitToRoom(*this, m_ui, available.size() - frame);
        // Centred as designed; a window made to fit is centred with its frame,
        // so that its title bar and its buttons are on the screen.
        const QSize centredSize = fitted ? size() + frame : size();
        const QPoint centred = available.center() - QPoint(centredSize.width() / 2, centredSize.height() / 2);
        move(std::max(available.left(), centred.x()), std::max(available.top(), centred.y()));
    }
    guarded(this, [this] { FormShow(); });
}

void TFormMain::FormShow()
{
    const MainControls& c = m_ui;
    c.bbtnf1jenisbbm->setGeometry(c.bbtnf1jenisbbm->x(), c.edit(Field::edf1jenisbbm)->y() - 1,
                                  c.bbtnf1jenisbbm->width(), c.edit(Field::edf1jenisbbm)->height() + 8);
    c.PageControl1->setCurrentWidget(c.tabFormat1);
    BukaData();
    if (checked(Field::cbxtanggaljamotom))
        fillAutomaticDateTime();
}

void TFormMain::fillAutomaticDateTime()
{
    const QDateTime now = m_clock();
    m_ui.edit(Field::edf1haritanggal)->setText(hariTanggalText(now, m_regional));
    onPage(FormPage::Format2, [this, tanggal = tanggalText(now, m_regional), jam = jamText(now, m_regional)] {
        m_ui.edit(Field::edf2tanggal)->setText(tanggal);
        m_ui.edit(Field::edf2jam)->setText(jam);
    });
}

QLabel* TFormMain::captionOf(const QWidget* control) const
{
    const auto it = m_ui.captions.find(control);
    return it == m_ui.captions.end() ? nullptr : it->second;
}

void TFormMain::setPrintCommand(std::function<void()> command)
{
    m_printCommand = std::move(command);
}

void TFormMain::setHistoryCommand(std::function<void()> command)
{
    m_historyCommand = std::move(command);
}

void TFormMain::MenuItemRiwayatCetakClick()
{
    guarded(this, [this] {
        if (m_historyCommand)
            m_historyCommand();
    });
}

bool TFormMain::showsFormat1() const
{
    return m_ui.PageControl1->currentWidget() == m_ui.tabFormat1;
}

// ---- Amounts ----

void TFormMain::edf1literChange()
{
    const AmountText total =
        totalText(m_ui.edit(Field::edf1liter)->text(), m_ui.edit(Field::edf1hargaperliter)->text(), m_regional);
    showAmount(*m_ui.edit(Field::edf1total), total.text, total.fits);
}

void TFormMain::edf1tunaiChange()
{
    const AmountText change = changeText(m_ui.edit(Field::edf1total)->text(), m_ui.edit(Field::edf1tunai)->text());
    showAmount(*m_ui.edit(Field::edf1kembali), change.text, change.fits);
}

void TFormMain::edf2literChange()
{
    const AmountText total =
        totalText(m_ui.edit(Field::edf2liter)->text(), m_ui.edit(Field::edf2hargaperliter)->text(), m_regional);
    showAmount(*m_ui.edit(Field::edf2total), total.text, total.fits);
}

// ---- Commands ----

bool TFormMain::SimpanData()
{
    return m_dataFile->SimpanData();
}

void TFormMain::BukaData()
{
    m_dataFile->BukaData();
}

void TFormMain::bbtnSimpanClick()
{
    guarded(this, [this] { SimpanData(); });
}

void TFormMain::MenuItemSimpanDataDgNamaClick()
{
    guarded(this, [this] { m_dataFile->saveNamedCopy(); });
}

void TFormMain::MenuItemBukaClick()
{
    guarded(this, [this] { m_dataFile->openNamedCopy(); });
}

void TFormMain::bbtnCetakClick()
{
    if (m_printCommand)
        guarded(this, m_printCommand);
}

// ---- Grade table ----

void TFormMain::bbtnf1jenisbbmClick()
{
    guarded(this, [this] { gradeTable().showForFormat1(); });
}

void TFormMain::bbtnf2jenisbbmClick()
{
    guarded(this, [this] { gradeTable().showForFormat2(); });
}

void TFormMain::StringGrid1DblClick()
{
    guarded(this, [this] { gradeTable().pick(); });
}

void TFormMain::StringGrid1KeyPress(QChar key)
{
    if (key == QChar(13))
        StringGrid1DblClick();
}

void TFormMain::StringGrid1Exit()
{
    hideGradeTable();
}

void TFormMain::FormClick()
{
    hideGradeTable();
}

void TFormMain::tabFormat2MouseDown()
{
    hideGradeTable();
}

// ---- Settings, menu, About ----

void TFormMain::edsetingprinterfeedKeyPress(QChar& key)
{
    key = filterSettingKey(key);
}

void TFormMain::edImgLogoDblClick()
{
    guarded(this, [this] {
        // The folder of the logo named now, else the one chosen last.
        const QFileInfo current(m_ui.edit(Field::edImgLogo)->text());
        const bool named = !m_ui.edit(Field::edImgLogo)->text().isEmpty() && current.absoluteDir().exists();
        const QString chosen = dialogs::askOpenFileName(
            this, {.objectName = QStringLiteral("OpenPictureDialog1"),
                   .caption = QString(),
                   .folder = named ? current.absolutePath() : m_logoFolder,
                   .fileName = QString(),
                   .filters = {QStringLiteral("Graphic (*.png *.bmp)"),
                               QStringLiteral("Portable Network Graphic (*.png)"), QStringLiteral("Bitmaps (*.bmp)")},
                   .defaultSuffix = QString()});
        if (chosen.isEmpty())
            return;
        m_logoFolder = QFileInfo(chosen).absolutePath();
        m_ui.edit(Field::edImgLogo)->setText(QDir::toNativeSeparators(chosen));
    });
}

void TFormMain::bbtnMenuClick()
{
    popupMenu().popup(mapToGlobal(QPoint(m_ui.bbtnMenu->x(), m_ui.bbtnMenu->y() + m_ui.bbtnMenu->height())));
}

void TFormMain::contextMenuEvent(QContextMenuEvent* event)
{
    // Reached from the window and its pages; the edits have their own menu.
    popupMenu().popup(event->globalPos());
}

void TFormMain::MenuItemKeluarClick()
{
    close();
}

void TFormMain::MenuItemTentangProgramClick()
{
    const QStringList lines{
        QString::fromLatin1(kProgramTitle) + QLatin1Char(' '),
        QStringLiteral("Aplikasi Cetak Struk SPBU"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("TANKO, program sumber terbuka"),
        QStringLiteral("Hak cipta (c) para kontributor TANKO"),
        QStringLiteral("Lisensi MIT"),
        // Under the credits, so that the operator can find, copy or back up
        // the files wherever this copy of the program keeps them.
        QString(),
        QStringLiteral("Folder data: %1").arg(QDir::toNativeSeparators(m_dataFolder)),
    };
    dialogs::showMessage(this, QMessageBox::Information, QStringLiteral("aboutBox"), QStringLiteral("Tentang Program"),
                         lines.join(QStringLiteral("\r\n")));
}

void TFormMain::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FormClick();
}

} // namespace tanko
