#include "gui/maincontrols.h"

#include "core/fileio.h"
#include "core/settingkeys.h"
#include "gui/gradetable.h"
#include "gui/icons.h"
#include "gui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QValidator>

#include <algorithm>

namespace tanko {

namespace {

constexpr int kEditHeight = 23;
// No value of a data file is longer than the file may be.
constexpr int kLongestValue = int(kMaxDataFileBytes);
constexpr int kCaptionGap = 3;

struct EditSpec {    // NOLINT(clang-analyzer-optin.performance.Padding): rows read in the order they are written
    EditField field; // its object name is the field's name
    const char* caption;
    FormPage page;
    int left, top, width;
    int tabOrder;
};

// Positions are inside the page; the tab order counts within the page.
constexpr EditSpec kEdits[] = {
    {Field::edf1spbunomor, "Nomor SPBU :", FormPage::Format1, 168, 8, 368, 0},
    {Field::edf1alamat1, "Alamat 1 :", FormPage::Format1, 168, 40, 368, 1},
    {Field::edf1alamat1b, "2 :", FormPage::Format1, 168, 72, 368, 23},
    {Field::edf1alamat2, "3 :", FormPage::Format1, 168, 104, 176, 2},
    {Field::edf1telepon, "/", FormPage::Format1, 360, 104, 176, 3},
    {Field::edf1haritanggal, "Hari/Tanggal/Jam : ", FormPage::Format1, 168, 136, 368, 4},
    {Field::edf1nomorpompa, "No. Pompa/Printer :", FormPage::Format1, 168, 176, 176, 5},
    {Field::edf1nomorselang, "No. Selang :", FormPage::Format1, 448, 176, 88, 6},
    {Field::edf1nomornota, "Nomor Nota :", FormPage::Format1, 168, 208, 368, 7},
    {Field::edf1jenisbbm, "Jenis BBM :", FormPage::Format1, 168, 240, 336, 8},
    {Field::edf1liter, "Liter :", FormPage::Format1, 168, 272, 176, 10},
    {Field::edf1hargaperliter, "Harga/Liter :", FormPage::Format1, 448, 272, 88, 11},
    {Field::edf1total, "Total :", FormPage::Format1, 168, 304, 368, 12},
    {Field::edf1tunai, "Tunai :", FormPage::Format1, 168, 344, 176, 13},
    {Field::edf1kembali, "Kembali :", FormPage::Format1, 448, 344, 88, 14},
    {Field::edf1nopol, "Nopol/KM :", FormPage::Format1, 168, 376, 94, 15},
    {Field::edf1KM, "/", FormPage::Format1, 272, 376, 72, 16},
    {Field::edf1operator, "Operator :", FormPage::Format1, 448, 376, 88, 17},
    {Field::edf1Perusahaan, "Perusahaan :", FormPage::Format1, 168, 408, 176, 18},
    {Field::edf1Pengemudi, "Pengemudi :", FormPage::Format1, 448, 408, 88, 19},
    {Field::edf1keterangan1, "Keterangan 1 :", FormPage::Format1, 168, 440, 368, 20},
    {Field::edf1keterangan2, "2 :", FormPage::Format1, 168, 472, 368, 21},
    {Field::edf1keterangan3, "3 :", FormPage::Format1, 168, 504, 368, 22},

    {Field::edf2title, "Title :", FormPage::Format2, 168, 8, 368, 0},
    {Field::edf2spbunomor, "SPBU Number :", FormPage::Format2, 168, 40, 368, 1},
    {Field::edf2alamat1, "Address 1 :", FormPage::Format2, 168, 72, 368, 2},
    {Field::edf2alamat2, " 2 :", FormPage::Format2, 168, 104, 368, 3},
    {Field::edf2alamat3, " 3 :", FormPage::Format2, 168, 136, 368, 4},
    {Field::edf2tanggal, "Date : ", FormPage::Format2, 168, 176, 168, 5},
    {Field::edf2jam, "Time :", FormPage::Format2, 424, 176, 112, 6},
    {Field::edf2nomornota, "Receipt No. :", FormPage::Format2, 168, 208, 368, 15},
    {Field::edf2nomorpompa, "Pump No. :", FormPage::Format2, 168, 240, 168, 7},
    {Field::edf2jenisbbm, "Grade :", FormPage::Format2, 168, 272, 336, 8},
    {Field::edf2liter, "Volume :", FormPage::Format2, 168, 304, 168, 10},
    {Field::edf2hargaperliter, "Unit Price :", FormPage::Format2, 168, 336, 168, 11},
    {Field::edf2total, "Amount:", FormPage::Format2, 168, 368, 368, 12},
    {Field::edf2nomorkendaraan, "Vehicle No. :", FormPage::Format2, 168, 408, 168, 13},
    {Field::edf2keterangan, "Notes 1 :", FormPage::Format2, 168, 440, 368, 14},
    {Field::edf2keterangan2, "2 :", FormPage::Format2, 168, 472, 368, 17},
    {Field::edf2keterangan3, "3 :", FormPage::Format2, 168, 504, 368, 18},

    {Field::edsetingprinterfeed, "Printer feed :", FormPage::Seting, 216, 40, 64, 0},
    {Field::edJmlGaris, "Jumlah Garis :", FormPage::Seting, 216, 72, 64, 1},
    {Field::edSpasiFormat2, "Tambah Spasi :", FormPage::Seting, 216, 102, 64, 11},
    {Field::edSpasiTotal, "Tambah spasi label \"Total\" :", FormPage::Seting, 216, 128, 64, 3},
    {Field::edSpasiTotalNilai, "Tambah spasi nilai \"Total\" :", FormPage::Seting, 216, 156, 64, 4},
    {Field::edImgLogo, "Nama file Logo PNG/BMP :", FormPage::Seting, 216, 328, 288, 7},
};

struct CheckSpec {
    CheckField field;
    const char* caption;
    FormPage page;
    int left, top;
    int tabOrder;
};

constexpr CheckSpec kCheckBoxes[] = {
    {Field::cbxCetakKosong, "Tetap Cetak jika Kosong", FormPage::Format2, 344, 408, 16},
    {Field::cbxbariskosong_tanggaljam, "Terapkan baris kosong sebelum tanggal/jam pada struk Format 1",
     FormPage::Seting, 48, 208, 2},
    {Field::cbxtanggaljamotom, "Terapkan tanggal/jam otomatis", FormPage::Seting, 48, 232, 6},
    {Field::cbxBoldTitleF2, "Cetak Tebal \"Title\" Format 2", FormPage::Seting, 48, 256, 8},
    {Field::cbxAutoCut, "Aktivkan fungsi printer autocutter", FormPage::Seting, 48, 280, 9},
    {Field::cbxGarisMinus, "Ganti tanda garis sambung (1) menjadi tanda \"minus\"", FormPage::Seting, 40, 392, 13},
    {Field::cbxGarisSamaDengan, "Ganti tanda garis sambung (2) menjadi tanda \"sama dengan\"", FormPage::Seting, 40,
     416, 12},
    {Field::cbxCetakTebalAlamat1, "Cetak tebal untuk informasi alamat pertama SPBU (Model C)", FormPage::Seting, 48,
     528, 5},
};

struct LabelSpec {
    QLabel* MainControls::*member;
    const char* name;
    const char* caption;
    int left, top;
};

const LabelSpec kSetingLabels[] = {
    {&MainControls::Label4, "Label4", "0 ... 9", 288, 42},
    {&MainControls::Label1, "Label1", "print 58mm=32  76/80mm=35 (Format 1)", 288, 75},
    {&MainControls::Label6, "Label6", "0 ... 9 (Format 2)", 288, 104},
    {&MainControls::Label3, "Label3", "0 ... 9 (Format 1)", 288, 132},
    {&MainControls::Label5, "Label5", "0 ... 9 (Format 1)", 288, 160},
};

// Limits typing and pasting only: unlike QLineEdit::maxLength, a longer or
// other text set by the program (a data file written elsewhere) is kept
// whole.
class TypingLengthValidator : public QValidator {
public:
    TypingLengthValidator(int maxLength, QObject* parent)
        : QValidator(parent)
        , m_max(maxLength)
    {
    }
    State validate(QString& input, int& /*position*/) const override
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

// Every edit and every check box of the form's table has its place on a
// page, once: a new field without one does not compile.
constexpr bool everyFieldPlacedOnce()
{
    for (const FormField& field : kFormFields) {
        int places = field.kind == FieldKind::PrinterBox ? 1 : 0;
        for (const EditSpec& spec : kEdits)
            places += spec.field == field.field ? 1 : 0;
        for (const CheckSpec& spec : kCheckBoxes)
            places += spec.field == field.field ? 1 : 0;
        if (places != 1)
            return false;
    }
    return true;
}
static_assert(everyFieldPlacedOnce(), "every field of the form has one place on a page");

} // namespace

FormPage pageOf(Field field)
{
    for (const EditSpec& spec : kEdits)
        if (spec.field == field)
            return spec.page;
    for (const CheckSpec& spec : kCheckBoxes)
        if (spec.field == field)
            return spec.page;
    return FormPage::Seting; // the printer box
}

QWidget* MainControls::page(FormPage page) const
{
    return page == FormPage::Format1 ? tabFormat1 : page == FormPage::Format2 ? tabFormat2 : tabSeting;
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString editCaption(std::string_view control)
{
    for (const EditSpec& spec : kEdits) {
        if (fieldName(spec.field) != control)
            continue;
        QString caption = QString::fromUtf8(spec.caption).trimmed();
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        return caption.trimmed();
    }
    return qs(control);
}

namespace {

void createPages(QWidget& window, MainControls& c)
{
    c.PageControl1 = new QTabWidget(&window);
    c.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    c.PageControl1->setGeometry(16, 8, 592, 576);
    c.tabFormat1 = new QWidget;
    c.tabFormat2 = new QWidget;
    c.tabSeting = new QWidget;
    c.tabFormat1->setObjectName(QStringLiteral("tabFormat1"));
    c.tabFormat2->setObjectName(QStringLiteral("tabFormat2"));
    c.tabSeting->setObjectName(QStringLiteral("tabSeting"));
    c.PageControl1->addTab(c.tabFormat1, QStringLiteral("Format 1"));
    c.PageControl1->addTab(c.tabFormat2, QStringLiteral("Format 2"));
    c.PageControl1->addTab(c.tabSeting, QStringLiteral("Seting"));
    c.PageControl1->setCurrentWidget(c.tabFormat2); // as designed; FormShow opens on "Format 1"
}

void createEdit(MainControls& c, const EditSpec& spec)
{
    const FormField& field = fieldInfo(spec.field);
    auto* e = new QLineEdit(c.page(spec.page));
    e->setObjectName(qs(field.name));
    e->setGeometry(spec.left, spec.top, spec.width, kEditHeight);
    // QLineEdit cuts every text to 32767 characters, also one set by the
    // program: a value of a data file is shown whole.
    e->setMaxLength(kLongestValue);
    if (const int max = field.typingLimit; max > 0) {
        e->setValidator(new TypingLengthValidator(max, e));
        // The validator cannot refuse typing into a text that is already
        // too long (one read from a file): take such an edit back.
        QObject::connect(e, &QLineEdit::textEdited, e, [e, max](const QString& text) {
            if (text.size() > max && e->isUndoAvailable())
                e->undo();
        });
    }
    if (field.numericSetting)
        c.numericSettings.push_back(e);
    c.edits[std::size_t(field.field)] = e;
    auto* caption = new QLabel(QString::fromUtf8(spec.caption), e->parentWidget());
    caption->setObjectName(qs(field.name) + QStringLiteral("Label"));
    caption->setBuddy(e);
    c.captions.emplace(e, caption);
}

void createFieldControls(MainControls& c, FormPage page)
{
    for (const EditSpec& spec : kEdits)
        if (spec.page == page)
            createEdit(c, spec);
    for (const CheckSpec& spec : kCheckBoxes) {
        if (spec.page != page)
            continue;
        auto* box = new QCheckBox(QString::fromUtf8(spec.caption), c.page(spec.page));
        box->setObjectName(qs(fieldName(spec.field)));
        box->move(spec.left, spec.top);
        c.checkBoxes[std::size_t(spec.field.field())] = box;
    }
}

void createSetingPage(MainControls& c)
{
    for (const LabelSpec& spec : kSetingLabels) {
        auto* label = new QLabel(QString::fromUtf8(spec.caption), c.tabSeting);
        label->setObjectName(QLatin1String(spec.name));
        label->move(spec.left, spec.top);
        c.*spec.member = label;
    }

    c.cbxPrinter = new QComboBox(c.tabSeting);
    c.cbxPrinter->setObjectName(qs(fieldName(Field::cbxPrinter)));
    c.cbxPrinter->setEditable(true);
    c.cbxPrinter->setInsertPolicy(QComboBox::NoInsert); // Enter must not add typed names to the list
    c.cbxPrinter->setGeometry(216, 360, 288, kEditHeight);
    c.cbxPrinter->lineEdit()->setMaxLength(kLongestValue);
    c.Label2 = new QLabel(QStringLiteral("Printer yang digunakan :"), c.tabSeting);
    c.Label2->setObjectName(QStringLiteral("Label2"));
    c.Label2->setBuddy(c.cbxPrinter);
    c.Label2->move(84, 363);
}

QFrame* makeBevel(QWidget* page, const char* name, int top)
{
    auto* bevel = new QFrame(page);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(-8, top, 568, 3);
    return bevel;
}

QLabel* makeGradeIcon(QWidget* page, const char* name, int top)
{
    auto* icon = new QLabel(page);
    icon->setObjectName(QLatin1String(name));
    icon->setGeometry(512, top, 24, 26);
    icon->setPixmap(icons::magnifyingGlass(QSize(24, 26)));
    icon->setCursor(Qt::PointingHandCursor);
    return icon;
}

// Never visible: only its position anchors the grade table.
QPushButton* makeGradeAnchor(QWidget* page, const char* name, int top)
{
    auto* button = new QPushButton(QStringLiteral("..."), page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(536, top, 24, 24);
    button->setVisible(false);
    return button;
}

void createPageDecorations(MainControls& c, FormPage page)
{
    if (page == FormPage::Format1) {
        c.Bevel1 = makeBevel(c.tabFormat1, "Bevel1", 168);
        c.Bevel2 = makeBevel(c.tabFormat1, "Bevel2", 336);
        c.imgf1Grade = makeGradeIcon(c.tabFormat1, "imgf1Grade", 240);
        c.bbtnf1jenisbbm = makeGradeAnchor(c.tabFormat1, "bbtnf1jenisbbm", 240);
        c.captions.at(c.edit(Field::edf1jenisbbm))->setCursor(Qt::PointingHandCursor);
    } else if (page == FormPage::Format2) {
        c.imgf2Grade = makeGradeIcon(c.tabFormat2, "imgf2Grade", 272);
        c.bbtnf2jenisbbm = makeGradeAnchor(c.tabFormat2, "bbtnf2jenisbbm", 272);
    } else {
        c.edit(Field::edImgLogo)->setToolTip(msg::browseToolTip());
        c.checkBox(Field::cbxCetakTebalAlamat1)->setVisible(false); // stored and restored only
    }
}

void createButtons(QWidget& window, MainControls& c)
{
    const auto makePictureButton = [&window](const char* name, int left, const QIcon& icon) {
        auto* button = new QPushButton(&window);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, 584, 64, 46);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        return button;
    };
    c.bbtnMenu = makePictureButton("bbtnMenu", 16, icons::layers());
    c.bbtnSimpan = makePictureButton("bbtnSimpan", 79, icons::floppyDisk());
    c.bbtnCetak = makePictureButton("bbtnCetak", 142, icons::printer());
}

} // namespace

void createMainControls(QWidget& window, MainControls& c)
{
    createPages(window, c);
    createButtons(window, c);
}

void createPageControls(MainControls& c, FormPage page)
{
    if (c.made(page))
        return;
    c.pagesMade[std::size_t(page)] = true;
    QWidget* onPage = c.page(page);
    // Made on a page already on show, a control must be shown itself.
    const bool shown = onPage->isVisible();
    const QObjectList before = onPage->children();
    createFieldControls(c, page);
    if (page == FormPage::Seting)
        createSetingPage(c);
    createPageDecorations(c, page);
    if (!shown)
        return;
    for (QObject* child : onPage->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !before.contains(child) && !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            control->show();
    }
}

QTableWidget* createGradeTable(MainControls& c, QWidget& window)
{
    // Beside the pages, wherever they are: in the window, or scrolled with
    // them when the window was made to fit its screen.
    QWidget* parent = c.scrlPages ? c.scrlPages->widget() : &window;
    auto* grid = new QTableWidget(10, 2, parent);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->setVisible(false);
    grid->setGeometry(-112, 280, 239, 208);
    QFont gridFont = grid->font();
    gridFont.setPointSize(11);
    grid->setFont(gridFont);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->setColumnWidth(0, 140);
    grid->setColumnWidth(1, 76);
    setGradeCells(*grid, designGradeCells());
    setUpGradeGrid(*grid);
    grid->raise(); // drawn above the pages when shown
    c.StringGrid1 = grid;
    setTabOrders(c); // last, after the buttons below the pages
    return grid;
}

void placeCaptions(MainControls& c, FormPage formPage)
{
    const auto index = std::size_t(formPage);
    if (!c.made(formPage) || c.captionsPlaced[index])
        return;
    c.captionsPlaced[index] = true;
    const QWidget* page = c.page(formPage);
    // Right-aligned against the edit and centred on it, measured in the
    // fonts just set.
    for (const auto& [control, caption] : c.captions) {
        if (caption->parentWidget() != page)
            continue;
        fitToWidth(caption, control->x() - kCaptionGap);
        const QRect g = control->geometry();
        caption->move(g.left() - kCaptionGap - caption->width(), g.top() + (g.height() - caption->height()) / 2);
    }
    for (const CheckSpec& spec : kCheckBoxes) {
        if (spec.page != formPage)
            continue;
        QCheckBox* box = c.checkBox(spec.field);
        fitToWidth(box, c.PageControl1->width() - 8 - box->x());
    }
    if (formPage != FormPage::Seting)
        return;
    for (QLabel* label : {c.Label1, c.Label3, c.Label4, c.Label5, c.Label6})
        fitToWidth(label, c.PageControl1->width() - 8 - label->x()); // the page is not laid out yet
    // The printer caption keeps its designed place unless the font makes it
    // run into the box.
    c.Label2->adjustSize();
    const QRect box = c.cbxPrinter->geometry();
    c.Label2->move(std::min(84, box.left() - kCaptionGap - c.Label2->width()),
                   box.top() + (box.height() - c.Label2->height()) / 2);
}

void setTabOrders(MainControls& c)
{
    std::array<std::vector<std::pair<int, QWidget*>>, kPageCount> pages;
    for (const EditSpec& spec : kEdits)
        if (c.made(spec.page))
            pages[std::size_t(spec.page)].emplace_back(spec.tabOrder, c.edit(spec.field));
    for (const CheckSpec& spec : kCheckBoxes)
        if (c.made(spec.page))
            pages[std::size_t(spec.page)].emplace_back(spec.tabOrder, c.checkBox(spec.field));
    if (c.made(FormPage::Format1))
        pages[0].emplace_back(9, c.bbtnf1jenisbbm);
    if (c.made(FormPage::Format2))
        pages[1].emplace_back(9, c.bbtnf2jenisbbm);
    if (c.made(FormPage::Seting))
        pages[2].emplace_back(10, c.cbxPrinter);

    // The page control first, then the controls of its pages, then the
    // buttons below it: the chain skips the pages not on show.
    std::vector<QWidget*> chain{c.PageControl1};
    for (auto& page : pages) {
        std::sort(page.begin(), page.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : page)
            chain.push_back(entry.second);
    }
    chain.insert(chain.end(), {c.bbtnMenu, c.bbtnSimpan, c.bbtnCetak});
    if (c.StringGrid1)
        chain.push_back(c.StringGrid1);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace tanko
