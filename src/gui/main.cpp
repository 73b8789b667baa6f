#include "gui/main.h"
#include "tanko/version.h"

#include "core/amounts.h"
#include "core/datafile.h"
#include "core/datetime.h"
#include "core/gradefile.h"
#include "core/settingkeys.h"
#include "gui/errorguard.h"
#include "gui/gradetable.h"
#include "gui/icons.h"
#include "gui/menuicons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QValidator>

#include <algorithm>
#include <ranges>
#include <stdexcept>
#include <string>

using namespace tanko;

namespace {

constexpr int kEditHeight = 23;
constexpr int kCaptionGap = 3;

enum class Page { Format1, Format2, Seting };

struct EditSpec {
    QLineEdit* TFormMain::*member;
    std::string_view name;
    const char* caption;
    Page page;
    int left, top, width;
    int tabOrder;
};

// Positions are inside the page; the tab order counts within the page.
const EditSpec kEdits[] = {
    {&TFormMain::edf1spbunomor, ctl::edf1spbunomor, "Nomor SPBU :", Page::Format1, 168, 8, 368, 0},
    {&TFormMain::edf1alamat1, ctl::edf1alamat1, "Alamat 1 :", Page::Format1, 168, 40, 368, 1},
    {&TFormMain::edf1alamat1b, ctl::edf1alamat1b, "2 :", Page::Format1, 168, 72, 368, 23},
    {&TFormMain::edf1alamat2, ctl::edf1alamat2, "3 :", Page::Format1, 168, 104, 176, 2},
    {&TFormMain::edf1telepon, ctl::edf1telepon, "/", Page::Format1, 360, 104, 176, 3},
    {&TFormMain::edf1haritanggal, ctl::edf1haritanggal, "Hari/Tanggal/Jam : ", Page::Format1, 168, 136, 368, 4},
    {&TFormMain::edf1nomorpompa, ctl::edf1nomorpompa, "No. Pompa/Printer :", Page::Format1, 168, 176, 176, 5},
    {&TFormMain::edf1nomorselang, ctl::edf1nomorselang, "No. Selang :", Page::Format1, 448, 176, 88, 6},
    {&TFormMain::edf1nomornota, ctl::edf1nomornota, "Nomor Nota :", Page::Format1, 168, 208, 368, 7},
    {&TFormMain::edf1jenisbbm, ctl::edf1jenisbbm, "Jenis BBM :", Page::Format1, 168, 240, 336, 8},
    {&TFormMain::edf1liter, ctl::edf1liter, "Liter :", Page::Format1, 168, 272, 176, 10},
    {&TFormMain::edf1hargaperliter, ctl::edf1hargaperliter, "Harga/Liter :", Page::Format1, 448, 272, 88, 11},
    {&TFormMain::edf1total, ctl::edf1total, "Total :", Page::Format1, 168, 304, 368, 12},
    {&TFormMain::edf1tunai, ctl::edf1tunai, "Tunai :", Page::Format1, 168, 344, 176, 13},
    {&TFormMain::edf1kembali, ctl::edf1kembali, "Kembali :", Page::Format1, 448, 344, 88, 14},
    {&TFormMain::edf1nopol, ctl::edf1nopol, "Nopol/KM :", Page::Format1, 168, 376, 94, 15},
    {&TFormMain::edf1KM, ctl::edf1KM, "/", Page::Format1, 272, 376, 72, 16},
    {&TFormMain::edf1operator, ctl::edf1operator, "Operator :", Page::Format1, 448, 376, 88, 17},
    {&TFormMain::edf1Perusahaan, ctl::edf1Perusahaan, "Perusahaan :", Page::Format1, 168, 408, 176, 18},
    {&TFormMain::edf1Pengemudi, ctl::edf1Pengemudi, "Pengemudi :", Page::Format1, 448, 408, 88, 19},
    {&TFormMain::edf1keterangan1, ctl::edf1keterangan1, "Keterangan 1 :", Page::Format1, 168, 440, 368, 20},
    {&TFormMain::edf1keterangan2, ctl::edf1keterangan2, "2 :", Page::Format1, 168, 472, 368, 21},
    {&TFormMain::edf1keterangan3, ctl::edf1keterangan3, "3 :", Page::Format1, 168, 504, 368, 22},

    {&TFormMain::edf2title, ctl::edf2title, "Title :", Page::Format2, 168, 8, 368, 0},
    {&TFormMain::edf2spbunomor, ctl::edf2spbunomor, "SPBU Number :", Page::Format2, 168, 40, 368, 1},
    {&TFormMain::edf2alamat1, ctl::edf2alamat1, "Address 1 :", Page::Format2, 168, 72, 368, 2},
    {&TFormMain::edf2alamat2, ctl::edf2alamat2, " 2 :", Page::Format2, 168, 104, 368, 3},
    {&TFormMain::edf2alamat3, ctl::edf2alamat3, " 3 :", Page::Format2, 168, 136, 368, 4},
    {&TFormMain::edf2tanggal, ctl::edf2tanggal, "Date : ", Page::Format2, 168, 176, 168, 5},
    {&TFormMain::edf2jam, ctl::edf2jam, "Time :", Page::Format2, 424, 176, 112, 6},
    {&TFormMain::edf2nomornota, ctl::edf2nomornota, "Receipt No. :", Page::Format2, 168, 208, 368, 15},
    {&TFormMain::edf2nomorpompa, ctl::edf2nomorpompa, "Pump No. :", Page::Format2, 168, 240, 168, 7},
    {&TFormMain::edf2jenisbbm, ctl::edf2jenisbbm, "Grade :", Page::Format2, 168, 272, 336, 8},
    {&TFormMain::edf2liter, ctl::edf2liter, "Volume :", Page::Format2, 168, 304, 168, 10},
    {&TFormMain::edf2hargaperliter, ctl::edf2hargaperliter, "Unit Price :", Page::Format2, 168, 336, 168, 11},
    {&TFormMain::edf2total, ctl::edf2total, "Amount:", Page::Format2, 168, 368, 368, 12},
    {&TFormMain::edf2nomorkendaraan, ctl::edf2nomorkendaraan, "Vehicle No. :", Page::Format2, 168, 408, 168, 13},
    {&TFormMain::edf2keterangan, ctl::edf2keterangan, "Notes 1 :", Page::Format2, 168, 440, 368, 14},
    {&TFormMain::edf2keterangan2, ctl::edf2keterangan2, "2 :", Page::Format2, 168, 472, 368, 17},
    {&TFormMain::edf2keterangan3, ctl::edf2keterangan3, "3 :", Page::Format2, 168, 504, 368, 18},

    {&TFormMain::edsetingprinterfeed, ctl::edsetingprinterfeed, "Printer feed :", Page::Seting, 216, 40, 64, 0},
    {&TFormMain::edJmlGaris, ctl::edJmlGaris, "Jumlah Garis :", Page::Seting, 216, 72, 64, 1},
    {&TFormMain::edSpasiFormat2, ctl::edSpasiFormat2, "Tambah Spasi :", Page::Seting, 216, 102, 64, 11},
    {&TFormMain::edSpasiTotal, ctl::edSpasiTotal, "Tambah spasi label \"Total\" :", Page::Seting, 216, 128, 64, 3},
    {&TFormMain::edSpasiTotalNilai, ctl::edSpasiTotalNilai, "Tambah spasi nilai \"Total\" :", Page::Seting, 216, 156,
     64, 4},
    {&TFormMain::edImgLogo, ctl::edImgLogo, "Nama file Logo PNG/BMP :", Page::Seting, 216, 328, 288, 7},
};

struct CheckSpec {
    QCheckBox* TFormMain::*member;
    std::string_view name;
    const char* caption;
    Page page;
    int left, top;
    int tabOrder;
};

const CheckSpec kCheckBoxes[] = {
    {&TFormMain::cbxCetakKosong, ctl::cbxCetakKosong, "Tetap Cetak jika Kosong", Page::Format2, 344, 408, 16},
    {&TFormMain::cbxbariskosong_tanggaljam, ctl::cbxbariskosong_tanggaljam,
     "Terapkan baris kosong sebelum tanggal/jam pada struk Format 1", Page::Seting, 48, 208, 2},
    {&TFormMain::cbxtanggaljamotom, ctl::cbxtanggaljamotom, "Terapkan tanggal/jam otomatis", Page::Seting, 48, 232, 6},
    {&TFormMain::cbxBoldTitleF2, ctl::cbxBoldTitleF2, "Cetak Tebal \"Title\" Format 2", Page::Seting, 48, 256, 8},
    {&TFormMain::cbxAutoCut, ctl::cbxAutoCut, "Aktivkan fungsi printer autocutter", Page::Seting, 48, 280, 9},
    {&TFormMain::cbxGarisMinus, ctl::cbxGarisMinus, "Ganti tanda garis sambung (1) menjadi tanda \"minus\"",
     Page::Seting, 40, 392, 13},
    {&TFormMain::cbxGarisSamaDengan, ctl::cbxGarisSamaDengan,
     "Ganti tanda garis sambung (2) menjadi tanda \"sama dengan\"", Page::Seting, 40, 416, 12},
    {&TFormMain::cbxCetakTebalAlamat1, ctl::cbxCetakTebalAlamat1,
     "Cetak tebal untuk informasi alamat pertama SPBU (Model C)", Page::Seting, 48, 528, 5},
};

struct LabelSpec {
    QLabel* TFormMain::*member;
    const char* name;
    const char* caption;
    int left, top;
};

const LabelSpec kSetingLabels[] = {
    {&TFormMain::Label4, "Label4", "0 ... 9", 288, 42},
    {&TFormMain::Label1, "Label1", "print 58mm=32  76/80mm=35 (Format 1)", 288, 75},
    {&TFormMain::Label6, "Label6", "0 ... 9 (Format 2)", 288, 104},
    {&TFormMain::Label3, "Label3", "0 ... 9 (Format 1)", 288, 132},
    {&TFormMain::Label5, "Label5", "0 ... 9 (Format 1)", 288, 160},
};

// Limits typing and pasting only: unlike QLineEdit::maxLength, a longer or
// other text set by the program (a data file written elsewhere) is kept
// whole.
class TypingLengthValidator : public QValidator {
public:
    TypingLengthValidator(int maxLength, QObject* parent) : QValidator(parent), m_max(maxLength) {}
    State validate(QString& input, int&) const override
    {
        return isTypedSetting(input, m_max) ? Acceptable : Invalid;
    }

private:
    int m_max;
};

// The design's pixel positions were made for a narrower font than many
// systems have; a caption that would run off its page gets a smaller font
// instead of being cut.
void fitToWidth(QWidget* label, int available)
{
    label->adjustSize();
    QFont f = label->font();
    while (label->width() > available && f.pointSize() > 8) {
        f.setPointSize(f.pointSize() - 1);
        label->setFont(f);
        label->adjustSize();
    }
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The field table's entry for a control of the window; the window's own
// tables must agree with it.
const FormField& fieldOf(std::string_view control, FieldKind kind)
{
    const FormField* field = findField(control);
    if (!field || field->kind != kind)
        throw std::logic_error("TFormMain's control " + std::string(control) + " is not a field of that kind");
    return *field;
}

} // namespace

TFormMain::TFormMain(IRawPrinter& printer, const QString& dataFolder, const RegionalSettings& regional,
                     std::function<QDateTime()> clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_printer(printer),
      m_dataFolder(dataFolder),
      m_regional(regional),
      m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("TANKO"));
    setFixedSize(622, 645);
    createControls();
    FormCreate();
    placeCaptions();
    setTabOrders();

    // Wired only now, so the design texts do not run the recalculations.
    connect(edf1liter, &QLineEdit::textChanged, this, &TFormMain::edf1literChange);
    connect(edf1hargaperliter, &QLineEdit::textChanged, this, &TFormMain::edf1literChange);
    connect(edf1tunai, &QLineEdit::textChanged, this, &TFormMain::edf1tunaiChange);
    connect(edf2liter, &QLineEdit::textChanged, this, &TFormMain::edf2literChange);
    connect(edf2hargaperliter, &QLineEdit::textChanged, this, &TFormMain::edf2literChange);
    connect(bbtnSimpan, &QPushButton::clicked, this, &TFormMain::bbtnSimpanClick);
    connect(bbtnCetak, &QPushButton::clicked, this, &TFormMain::bbtnCetakClick);
    connect(bbtnMenu, &QPushButton::clicked, this, &TFormMain::bbtnMenuClick);
    connect(bbtnf1jenisbbm, &QPushButton::clicked, this, &TFormMain::bbtnf1jenisbbmClick);
    connect(bbtnf2jenisbbm, &QPushButton::clicked, this, &TFormMain::bbtnf2jenisbbmClick);
    connect(StringGrid1, &QAbstractItemView::doubleClicked, this, &TFormMain::StringGrid1DblClick);
    // Enter also picks while a cell is being edited: it first closes the
    // editor with the typed text kept.
    connect(StringGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache && StringGrid1->isVisible())
                    StringGrid1KeyPress(QChar(13));
            });
    // Losing the focus to another control of this window hides the table;
    // a message box or another window taking it does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inGrid = [this](const QWidget* w) {
            return w && (w == StringGrid1 || StringGrid1->isAncestorOf(w)); // the cell editor too
        };
        if (StringGrid1->isVisible() && inGrid(old) && now && !inGrid(now) && now->window() == this)
            StringGrid1Exit();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == tabFormat2)
            FormClick();
    });
    for (QObject* watched : {static_cast<QObject*>(imgf1Grade), static_cast<QObject*>(imgf2Grade),
                             static_cast<QObject*>(edf1jenisbbm), static_cast<QObject*>(edf2jenisbbm),
                             static_cast<QObject*>(edImgLogo), static_cast<QObject*>(tabFormat1),
                             static_cast<QObject*>(tabFormat2), static_cast<QObject*>(StringGrid1)})
        watched->installEventFilter(this);
    for (QLineEdit* setting : m_numericSettings)
        setting->installEventFilter(this);
}

TFormMain::~TFormMain()
{
    // The controls are deleted after this object's own part is gone, and the
    // focus moving away from them must not reach the focus handler above.
    disconnect(qApp, nullptr, this, nullptr);
}

void TFormMain::createControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(16, 8, 592, 576);
    tabFormat1 = new QWidget;
    tabFormat2 = new QWidget;
    tabSeting = new QWidget;
    tabFormat1->setObjectName(QStringLiteral("tabFormat1"));
    tabFormat2->setObjectName(QStringLiteral("tabFormat2"));
    tabSeting->setObjectName(QStringLiteral("tabSeting"));
    PageControl1->addTab(tabFormat1, QStringLiteral("Format 1"));
    PageControl1->addTab(tabFormat2, QStringLiteral("Format 2"));
    PageControl1->addTab(tabSeting, QStringLiteral("Seting"));
    PageControl1->setCurrentWidget(tabFormat2); // as designed; FormShow opens on "Format 1"

    const auto pageWidget = [this](Page page) {
        return page == Page::Format1 ? tabFormat1 : page == Page::Format2 ? tabFormat2 : tabSeting;
    };

    for (const EditSpec& spec : kEdits) {
        const FormField& field = fieldOf(spec.name, FieldKind::Edit);
        auto* e = new QLineEdit(pageWidget(spec.page));
        e->setObjectName(qs(spec.name));
        e->setGeometry(spec.left, spec.top, spec.width, kEditHeight);
        if (const int max = field.typingLimit; max > 0) {
            e->setValidator(new TypingLengthValidator(max, e));
            // The validator cannot refuse typing into a text that is already
            // too long (one read from a file): take such an edit back.
            connect(e, &QLineEdit::textEdited, e, [e, max](const QString& text) {
                if (text.size() > max && e->isUndoAvailable())
                    e->undo();
            });
        }
        if (field.numericSetting)
            m_numericSettings.push_back(e);
        this->*spec.member = e;
        m_edits.emplace(spec.name, e);
        auto* caption = new QLabel(QString::fromUtf8(spec.caption), e->parentWidget());
        caption->setObjectName(qs(spec.name) + QStringLiteral("Label"));
        caption->setBuddy(e);
        m_captions.emplace(e, caption);
    }
    edImgLogo->setToolTip(QStringLiteral("Double Click untuk Browse"));
    m_captions.at(edf1jenisbbm)->setCursor(Qt::PointingHandCursor);

    for (const CheckSpec& spec : kCheckBoxes) {
        fieldOf(spec.name, FieldKind::CheckBox);
        auto* box = new QCheckBox(QString::fromUtf8(spec.caption), pageWidget(spec.page));
        box->setObjectName(qs(spec.name));
        box->move(spec.left, spec.top);
        this->*spec.member = box;
        m_checkBoxes.emplace(spec.name, box);
    }
    cbxCetakTebalAlamat1->setVisible(false); // stored and restored only

    for (const LabelSpec& spec : kSetingLabels) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), tabSeting);
        label->setObjectName(QLatin1String(spec.name));
        label->move(spec.left, spec.top);
        this->*spec.member = label;
    }

    cbxPrinter = new QComboBox(tabSeting);
    cbxPrinter->setObjectName(qs(ctl::cbxPrinter));
    cbxPrinter->setEditable(true);
    cbxPrinter->setInsertPolicy(QComboBox::NoInsert); // Enter must not add typed names to the list
    cbxPrinter->setGeometry(216, 360, 288, kEditHeight);
    Label2 = new QLabel(QStringLiteral("Printer yang digunakan :"), tabSeting);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(cbxPrinter);
    Label2->move(84, 363);

    const auto makeBevel = [](QWidget* page, const char* name, int top) {
        auto* bevel = new QFrame(page);
        bevel->setObjectName(QLatin1String(name));
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
        bevel->setGeometry(-8, top, 568, 3);
        return bevel;
    };
    Bevel1 = makeBevel(tabFormat1, "Bevel1", 168);
    Bevel2 = makeBevel(tabFormat1, "Bevel2", 336);

    const auto makeGradeIcon = [](QWidget* page, const char* name, int top) {
        auto* icon = new QLabel(page);
        icon->setObjectName(QLatin1String(name));
        icon->setGeometry(512, top, 24, 26);
        icon->setPixmap(icons::magnifyingGlass(QSize(24, 26)));
        icon->setCursor(Qt::PointingHandCursor);
        return icon;
    };
    imgf1Grade = makeGradeIcon(tabFormat1, "imgf1Grade", 240);
    imgf2Grade = makeGradeIcon(tabFormat2, "imgf2Grade", 272);

    // Never visible: only their positions anchor the grade table.
    const auto makeAnchor = [](QWidget* page, const char* name, int top) {
        auto* button = new QPushButton(QStringLiteral("..."), page);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(536, top, 24, 24);
        button->setVisible(false);
        return button;
    };
    bbtnf1jenisbbm = makeAnchor(tabFormat1, "bbtnf1jenisbbm", 240);
    bbtnf2jenisbbm = makeAnchor(tabFormat2, "bbtnf2jenisbbm", 272);

    const auto makePictureButton = [this](const char* name, int left, const QIcon& icon) {
        auto* button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, 584, 64, 46);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        return button;
    };
    bbtnMenu = makePictureButton("bbtnMenu", 16, icons::layers());
    bbtnSimpan = makePictureButton("bbtnSimpan", 79, icons::floppyDisk());
    bbtnCetak = makePictureButton("bbtnCetak", 142, icons::printer());

    StringGrid1 = new QTableWidget(10, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(-112, 280, 239, 208);
    StringGrid1->horizontalHeader()->setVisible(false);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->setColumnWidth(0, 140);
    StringGrid1->setColumnWidth(1, 76);
    setGradeCells(*StringGrid1, designGradeCells());
    setUpGradeGrid(*StringGrid1);
    StringGrid1->raise(); // drawn above the pages when shown

    SaveDialog1 = new QFileDialog(this, QStringLiteral("Simpan data dengan nama.."));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite); // the command asks itself
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilter(QStringLiteral("TANKO Data (*.tko)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("tko"));

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);

    OpenPictureDialog1 = new QFileDialog(this);
    OpenPictureDialog1->setObjectName(QStringLiteral("OpenPictureDialog1"));
    OpenPictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenPictureDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenPictureDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenPictureDialog1->setNameFilters({QStringLiteral("Graphic (*.png *.bmp)"),
                                        QStringLiteral("Portable Network Graphic (*.png)"),
                                        QStringLiteral("Bitmaps (*.bmp)")});

    createMenu();
}

void TFormMain::createMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](QAction* TFormMain::*member, const char* name, const QString& caption,
                             const QIcon& icon, void (TFormMain::*command)()) {
        QAction* action = PopupMenu1->addAction(icon, caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, command);
        this->*member = action;
    };
    const auto separator = [this](QAction* TFormMain::*member, const char* name) {
        QAction* action = PopupMenu1->addSeparator();
        action->setObjectName(QLatin1String(name));
        this->*member = action;
    };
    item(&TFormMain::MenuItemBuka, "MenuItemBuka", QStringLiteral("Buka.."), icons::openFolder(),
         &TFormMain::MenuItemBukaClick);
    item(&TFormMain::MenuItemSimpan, "MenuItemSimpan", QStringLiteral("Simpan.."), icons::floppyDisk(),
         &TFormMain::bbtnSimpanClick);
    item(&TFormMain::MenuItemSimpanDataDgNama, "MenuItemSimpanDataDgNama", QStringLiteral("Simpan data dengan nama.."),
         icons::saveAs(), &TFormMain::MenuItemSimpanDataDgNamaClick);
    separator(&TFormMain::MenuItem5, "MenuItem5");
    item(&TFormMain::MenuItemCetak, "MenuItemCetak", QStringLiteral("Cetak"), icons::printer(),
         &TFormMain::bbtnCetakClick);
    separator(&TFormMain::MenuItem6, "MenuItem6");
    item(&TFormMain::MenuItemTentangProgram, "MenuItemTentangProgram", QStringLiteral("Tentang Program"), QIcon(),
         &TFormMain::MenuItemTentangProgramClick);
    separator(&TFormMain::MenuItem9, "MenuItem9");
    item(&TFormMain::MenuItemKeluar, "MenuItemKeluar", QStringLiteral("Keluar"), QIcon(),
         &TFormMain::MenuItemKeluarClick);
}

void TFormMain::FormCreate()
{
    QFont windowFont = font();
    windowFont.setPointSize(12);
    setFont(windowFont);

    for (QWidget* w : {static_cast<QWidget*>(edf1total), static_cast<QWidget*>(m_captions.at(edf1total)),
                       static_cast<QWidget*>(edf2total), static_cast<QWidget*>(m_captions.at(edf2total))}) {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
    }

    StringGrid1->setVisible(false);
    QFont gridFont = StringGrid1->font();
    gridFont.setPointSize(11);
    StringGrid1->setFont(gridFont);

    // The data folder for named copies is not created by the program.
    const QString namedCopies = QDir(m_dataFolder).filePath(QStringLiteral("tkodata"));
    SaveDialog1->setDirectory(namedCopies);
    SaveDialog1->selectFile(QStringLiteral("datatanko"));
    OpenDialog1->setDirectory(namedCopies);

    m_printers = m_printer.printers();
    for (const std::string& name : m_printers)
        cbxPrinter->addItem(qs(name));
    // Design texts, the two edits emptied at creation, and the first printer.
    applyStartupState(*this, m_printers);
}

void TFormMain::placeCaptions()
{
    // Right-aligned against the edit and centred on it, measured in the
    // fonts just set.
    for (const auto& [control, caption] : m_captions) {
        fitToWidth(caption, control->x() - kCaptionGap);
        const QRect g = control->geometry();
        caption->move(g.left() - kCaptionGap - caption->width(), g.top() + (g.height() - caption->height()) / 2);
    }
    for (QCheckBox* box : m_checkBoxes | std::views::values)
        fitToWidth(box, PageControl1->width() - 8 - box->x());
    for (QLabel* label : {Label1, Label3, Label4, Label5, Label6})
        fitToWidth(label, PageControl1->width() - 8 - label->x()); // the page is not laid out yet
    // The printer caption keeps its designed place unless the font makes it
    // run into the box.
    Label2->adjustSize();
    const QRect box = cbxPrinter->geometry();
    Label2->move(std::min(84, box.left() - kCaptionGap - Label2->width()),
                 box.top() + (box.height() - Label2->height()) / 2);
}

void TFormMain::setTabOrders()
{
    std::vector<std::pair<int, QWidget*>> pages[3];
    const auto index = [](Page page) { return page == Page::Format1 ? 0 : page == Page::Format2 ? 1 : 2; };
    for (const EditSpec& spec : kEdits)
        pages[index(spec.page)].emplace_back(spec.tabOrder, this->*spec.member);
    for (const CheckSpec& spec : kCheckBoxes)
        pages[index(spec.page)].emplace_back(spec.tabOrder, this->*spec.member);
    pages[0].emplace_back(9, bbtnf1jenisbbm);
    pages[1].emplace_back(9, bbtnf2jenisbbm);
    pages[2].emplace_back(10, cbxPrinter);

    // The page control first, then the controls of its pages, then the
    // buttons below it: the chain skips the pages not on show.
    std::vector<QWidget*> chain{PageControl1};
    for (auto& page : pages) {
        std::sort(page.begin(), page.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : page)
            chain.push_back(entry.second);
    }
    chain.insert(chain.end(), {bbtnMenu, bbtnSimpan, bbtnCetak, StringGrid1});
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen* s = screen()) {
        const QRect available = s->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
    guarded(this, [this] { FormShow(); });
}

void TFormMain::FormShow()
{
    bbtnf1jenisbbm->setGeometry(bbtnf1jenisbbm->x(), edf1jenisbbm->y() - 1, bbtnf1jenisbbm->width(),
                                edf1jenisbbm->height() + 8);
    bbtnf2jenisbbm->setGeometry(bbtnf2jenisbbm->x(), edf2jenisbbm->y() - 1, bbtnf2jenisbbm->width(),
                                edf1jenisbbm->height() + 8);
    PageControl1->setCurrentWidget(tabFormat1);
    BukaData();
    if (cbxtanggaljamotom->isChecked())
        fillAutomaticDateTime();
}

void TFormMain::fillAutomaticDateTime()
{
    const QDateTime now = m_clock();
    edf1haritanggal->setText(hariTanggalText(now, m_regional));
    edf2tanggal->setText(tanggalText(now, m_regional));
    edf2jam->setText(jamText(now, m_regional));
}

// ---- IFormEditor ----

QLineEdit* TFormMain::edit(std::string_view control) const
{
    const auto it = m_edits.find(control);
    if (it == m_edits.end())
        throw std::logic_error("TFormMain has no edit named " + std::string(control));
    return it->second;
}

QCheckBox* TFormMain::checkBox(std::string_view control) const
{
    const auto it = m_checkBoxes.find(control);
    if (it == m_checkBoxes.end())
        throw std::logic_error("TFormMain has no check box named " + std::string(control));
    return it->second;
}

std::string TFormMain::text(std::string_view control) const
{
    if (control == ctl::cbxPrinter)
        return cbxPrinter->currentText().toStdString();
    return edit(control)->text().toStdString();
}

bool TFormMain::checked(std::string_view control) const
{
    return checkBox(control)->isChecked();
}

void TFormMain::setText(std::string_view control, const std::string& value)
{
    const QString text = qs(value);
    if (control == ctl::cbxPrinter) {
        // The installed printer of that name (any case), else the name as
        // typed text with no item selected.
        const int index = cbxPrinter->findText(text, Qt::MatchFixedString);
        cbxPrinter->setCurrentIndex(index);
        if (index < 0)
            cbxPrinter->setEditText(text);
        return;
    }
    QLineEdit* e = edit(control);
    e->setText(text);
    e->setCursorPosition(0); // show the start of a long value, as typed ones are read
}

void TFormMain::setChecked(std::string_view control, bool value)
{
    checkBox(control)->setChecked(value);
}

int TFormMain::printerComboIndex() const
{
    const int index = cbxPrinter->currentIndex();
    if (index >= 0 && cbxPrinter->itemText(index) != cbxPrinter->currentText())
        return -1; // the operator has typed over the selected name
    return index;
}

QLabel* TFormMain::captionOf(const QWidget* control) const
{
    const auto it = m_captions.find(control);
    return it == m_captions.end() ? nullptr : it->second;
}

void TFormMain::setPrintCommand(std::function<void()> command)
{
    m_printCommand = std::move(command);
}

// ---- Amounts ----

void TFormMain::edf1literChange()
{
    edf1total->setText(totalText(edf1liter->text(), edf1hargaperliter->text(), m_regional));
}

void TFormMain::edf1tunaiChange()
{
    edf1kembali->setText(changeText(edf1total->text(), edf1tunai->text(), m_regional));
}

void TFormMain::edf2literChange()
{
    edf2total->setText(totalText(edf2liter->text(), edf2hargaperliter->text(), m_regional));
}

// ---- Data file ----

QMessageBox::StandardButton TFormMain::showMessage(QMessageBox::Icon icon, const QString& objectName,
                                                   const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons, const QString& details)
{
    QMessageBox box(icon, title, text, buttons, this);
    box.setObjectName(objectName);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TFormMain::showDataFileError(const QString& details)
{
    showMessage(QMessageBox::Critical, QStringLiteral("dataFileErrorBox"), QStringLiteral("Error"),
                QString::fromLatin1(kDataFileError), QMessageBox::Ok, details);
}

bool TFormMain::SimpanData()
{
    QString error;
    if (!saveReceiptData(m_dataFolder, *this, &error)) {
        showDataFileError(error);
        return false;
    }
    showMessage(QMessageBox::Information, QStringLiteral("savedBox"), QStringLiteral("Informasi"),
                QStringLiteral("Data telah disimpan"));
    return true;
}

void TFormMain::BukaData()
{
    QString error;
    const std::string firstPrinter = m_printers.empty() ? std::string() : m_printers.front();
    // A file that exists but cannot be read leaves the controls as they are;
    // one that is no data file at all (a pipe, a huge file) is refused aloud.
    const LoadResult result = loadReceiptData(m_dataFolder, *this, firstPrinter, &error);
    if (result == LoadResult::CreateFailed || result == LoadResult::Refused)
        showDataFileError(error);
}

void TFormMain::bbtnSimpanClick()
{
    guarded(this, [this] { SimpanData(); });
}

void TFormMain::MenuItemSimpanDataDgNamaClick()
{
    guarded(this, [this] {
        if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
            return;
        const QString chosen = SaveDialog1->selectedFiles().constFirst();
        if (QFileInfo::exists(chosen)
            && showMessage(QMessageBox::Question, QStringLiteral("confirmBox"), QStringLiteral("Konfirmasi.."),
                           QStringLiteral("File sudah ada, akan ditindih?"), QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        // A failed save has been reported; copying the older file under the
        // new name would only hide that.
        if (!SimpanData())
            return;
        QString error;
        if (!copyReplacing(dataFilePath(m_dataFolder), chosen, &error))
            showDataFileError(error);
    });
}

void TFormMain::MenuItemBukaClick()
{
    guarded(this, [this] {
        if (OpenDialog1->exec() != QDialog::Accepted || OpenDialog1->selectedFiles().isEmpty())
            return;
        const QString chosen = OpenDialog1->selectedFiles().constFirst();
        if (!chosen.endsWith(QStringLiteral(".tko"), Qt::CaseSensitive))
            return;
        QString error;
        if (!copyReplacing(chosen, dataFilePath(m_dataFolder), &error)) {
            showDataFileError(error);
            return;
        }
        BukaData();
    });
}

void TFormMain::bbtnCetakClick()
{
    if (m_printCommand)
        guarded(this, m_printCommand);
}

// ---- Grade table ----

void TFormMain::bbtnf1jenisbbmClick()
{
    guarded(this, [this] { showGradeTable(bbtnf1jenisbbm, imgf1Grade); });
}

void TFormMain::bbtnf2jenisbbmClick()
{
    guarded(this, [this] { showGradeTable(bbtnf2jenisbbm, imgf2Grade); });
}

void TFormMain::showGradeTable(const QWidget* anchorButton, const QWidget* gradeIcon)
{
    StringGrid1->setVisible(true);
    GradeCells cells = gradeCellsOf(*StringGrid1);
    QString error;
    const bool loaded = loadGradeFile(gradeFilePath(m_dataFolder), cells, &error);
    if (loaded)
        setGradeCells(*StringGrid1, cells);
    // Placed and focused even when the file could not be read, so that the
    // operator can still pick from the cells as they are.
    StringGrid1->move(PageControl1->x() + gradeIcon->x() - StringGrid1->width() + 28,
                      PageControl1->y() + anchorButton->y() + 20);
    StringGrid1->raise();
    StringGrid1->setFocus(Qt::OtherFocusReason);
    if (!loaded) {
        tanko::showErrorBox(this, error);
        // The box took the focus; give it back so that a click elsewhere
        // hides the table as usual and Enter picks at once.
        activateWindow();
        StringGrid1->setFocus(Qt::OtherFocusReason);
    }
}

void TFormMain::StringGrid1DblClick()
{
    guarded(this, [this] {
        const int row = std::max(StringGrid1->currentRow(), 0);
        const GradeCells cells = gradeCellsOf(*StringGrid1);
        QLineEdit* grade = nullptr;
        QLineEdit* price = nullptr;
        if (PageControl1->currentWidget() == tabFormat1) {
            grade = edf1jenisbbm;
            price = edf1hargaperliter;
        } else if (PageControl1->currentWidget() == tabFormat2) {
            grade = edf2jenisbbm;
            price = edf2hargaperliter;
        }
        if (grade) {
            grade->setText(cells[row][0]);
            price->setText(cells[row][1]); // recalculates the page's total
        }
        QString error;
        if (!saveGradeFile(gradeFilePath(m_dataFolder), cells, &error))
            throw std::runtime_error(error.toStdString()); // the table stays up for another try
        StringGrid1->setVisible(false);
    });
}

void TFormMain::StringGrid1KeyPress(QChar key)
{
    if (key == QChar(13))
        StringGrid1DblClick();
}

void TFormMain::StringGrid1Exit()
{
    StringGrid1->setVisible(false);
}

void TFormMain::FormClick()
{
    if (StringGrid1->isVisible())
        StringGrid1->setVisible(false);
}

void TFormMain::tabFormat2MouseDown()
{
    if (StringGrid1->isVisible())
        StringGrid1->setVisible(false);
}

// ---- Settings, menu, About ----

void TFormMain::edsetingprinterfeedKeyPress(QChar& key)
{
    key = filterSettingKey(key);
}

bool TFormMain::isNumericSetting(const QObject* watched) const
{
    return std::ranges::find(m_numericSettings, watched) != m_numericSettings.end();
}

void TFormMain::edImgLogoDblClick()
{
    guarded(this, [this] {
        const QFileInfo current(edImgLogo->text());
        if (!edImgLogo->text().isEmpty() && current.absoluteDir().exists())
            OpenPictureDialog1->setDirectory(current.absolutePath());
        if (OpenPictureDialog1->exec() != QDialog::Accepted || OpenPictureDialog1->selectedFiles().isEmpty())
            return;
        edImgLogo->setText(QDir::toNativeSeparators(OpenPictureDialog1->selectedFiles().constFirst()));
    });
}

void TFormMain::bbtnMenuClick()
{
    PopupMenu1->popup(mapToGlobal(QPoint(bbtnMenu->x(), bbtnMenu->y() + bbtnMenu->height())));
}

void TFormMain::contextMenuEvent(QContextMenuEvent* event)
{
    // Reached from the window and its pages; the edits have their own menu.
    PopupMenu1->popup(event->globalPos());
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
    showMessage(QMessageBox::Information, QStringLiteral("aboutBox"), QStringLiteral("Tentang Program"),
                lines.join(QStringLiteral("\r\n")));
}

void TFormMain::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        FormClick();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString typed = keyEvent->text();
        // Control keys (Backspace, Tab) and shortcuts such as Ctrl+V act as
        // usual (what they paste meets the validator); any other character
        // goes through the key handler. Ctrl+Alt is AltGr typing a character.
        const Qt::KeyboardModifiers mods = keyEvent->modifiers();
        const bool shortcut = (mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier);
        if (!shortcut && typed.size() == 1 && typed[0].isPrint()) {
            QChar key = typed[0];
            if (isNumericSetting(watched)) {
                edsetingprinterfeedKeyPress(key);
                if (key.isNull())
                    return true;
            }
        }
        // Not while a cell is edited: Enter reaches the table from the editor
        // before the typed text is in the cell (closeEditor picks then).
        if (watched == StringGrid1 && StringGrid1->hasFocus()) {
            const int code = keyEvent->key();
            if (code == Qt::Key_Return || code == Qt::Key_Enter) {
                StringGrid1KeyPress(QChar(13));
                return true;
            }
        }
    }
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == imgf1Grade)
            bbtnf1jenisbbmClick();
        else if (watched == imgf2Grade)
            bbtnf2jenisbbmClick();
    } else if (type == QEvent::MouseButtonDblClick) {
        if (watched == edf1jenisbbm)
            bbtnf1jenisbbmClick();
        else if (watched == edf2jenisbbm)
            bbtnf2jenisbbmClick();
        else if (watched == edImgLogo)
            edImgLogoDblClick();
    } else if (type == QEvent::MouseButtonPress && (watched == tabFormat1 || watched == tabFormat2)) {
        tabFormat2MouseDown();
    }
    return QWidget::eventFilter(watched, event);
}
