#include "gui/cetakstruk.h"

#include "gui/errorguard.h"
#include "gui/jobfollower.h"
#include "gui/samples.h"
#include "engine/layout.h"
#include "core/logo.h"
#include "core/qimagedecoder.h"
#include "core/qtlogosource.h"
#include "receipts/format1/format1.h"
#include "receipts/format2/format2.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>
#include <string>

namespace tanko {

namespace {

constexpr int kDesignHeight = 553;
constexpr int kWidth = 521;

QString letterName(const char* prefix, std::size_t i)
{
    return QString::fromLatin1(prefix) + QChar(static_cast<char16_t>(u'A' + i));
}

QIcon printerGlyph()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawRect(9, 3, 14, 10);  // paper in
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(3, 12, 26, 12, 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(9, 20, 14, 9);  // receipt out
    p.drawLine(12, 24, 20, 24);
    return QIcon(pm);
}

// The logo option and picture of a chooser, for the logo block: writes the
// picture to the temporary bitmap and shows its name in lbFileLogo.
class ChooserLogo : public ILogoSource {
public:
    ChooserLogo(const QImage& picture, QLabel* lbFileLogo)
        : m_source(picture, std::make_shared<QImageDecoder>()), m_label(lbFileLogo)
    {
    }
    std::string saveLogoBitmap() override
    {
        std::string name = m_source.saveLogoBitmap();
        m_label->setText(QString::fromStdString(name));
        return name;
    }
    ISsESCPOSPrintBitmapPtr createEncoder() override { return m_source.createEncoder(); }

private:
    QtLogoSource m_source;
    QLabel* m_label;
};

// Selects the printer named in the main window's printer box, unless the
// box's position already is the current one (then the name is not looked at).
void selectPrinter(IRawPrinter& printer, int comboIndex, const std::string& comboText)
{
    if (printer.printerIndex() != comboIndex)
        printer.setPrinter(comboText);
}

} // namespace

ChooserWindow::ChooserWindow(ChooserHost host, IRawPrinter& printer, PrintState& state, ChooserDesign design,
                             QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_printer(printer), m_state(state), m_design(std::move(design))
{
    setWindowTitle(m_design.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    setModal(true);

    m_logo = builtInLogo();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(16, 24, 300, 59);
    Image1->setAlignment(Qt::AlignCenter);

    const std::size_t samples = m_design.models.size();
    for (std::size_t i = 0; i < samples; ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(letterName("ImageModel", i));
        image->setGeometry(16, m_design.sampleTop, 300, 450);
        image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        image->setFrameShape(QFrame::StyledPanel);
        ImageModel.push_back(image);
    }

    cbxCetakLogo = new QCheckBox(QStringLiteral("Cetak Logo"), this);
    cbxCetakLogo->setObjectName(QStringLiteral("cbxCetakLogo"));
    cbxCetakLogo->move(329, 64);

    for (std::size_t i = 0; i < m_design.models.size(); ++i) {
        const ChooserModel& model = m_design.models[i];
        auto* radio = new QRadioButton(model.caption, this);
        radio->setObjectName(letterName("rbtnModel", i));
        radio->move(model.position);
        radio->setChecked(static_cast<int>(i) == m_design.initiallyChecked);
        connect(radio, &QRadioButton::clicked, this, [this, i] {
            guarded(this, [&] { PilihContohStruk(ImageModel.at(static_cast<std::size_t>(m_design.models[i].sample))); });
        });
        rbtnModel.push_back(radio);
    }

    bbtnCetak = new QPushButton(printerGlyph(), QStringLiteral("Cetak "), this);
    bbtnCetak->setObjectName(QStringLiteral("bbtnCetak"));
    bbtnCetak->setGeometry(328, 288, 120, 46);
    bbtnCetak->setIconSize(QSize(32, 32));
    connect(bbtnCetak, &QPushButton::clicked, this, [this] { guarded(this, [this] { bbtnCetakClick(); }); });

    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->hide();

    lbFileLogo = new QLabel(QStringLiteral("lbFileLogo"), this);
    lbFileLogo->setObjectName(QStringLiteral("lbFileLogo"));
    lbFileLogo->hide();

    lbHasilCetak = new QLabel(this);
    lbHasilCetak->setObjectName(QStringLiteral("lbHasilCetak"));
    lbHasilCetak->setGeometry(328, 344, 185, 190);
    lbHasilCetak->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbHasilCetak->setWordWrap(true);

    m_follower = new JobFollower(this);
    connect(m_follower, &JobFollower::finished, this,
            [this](const JobOutcome& outcome) { lbHasilCetak->setText(QString::fromStdString(outcome.message())); });

    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    setFixedSize(kWidth, kDesignHeight);
}

void ChooserWindow::FormCreate()
{
    // Samples are the preview of each layout's real output for the default
    // receipt data, so a sample never disagrees with what prints.
    for (const ChooserModel& model : m_design.models) {
        QLabel* image = ImageModel.at(static_cast<std::size_t>(model.sample));
        image->setPixmap(QPixmap::fromImage(samplePicture(model.routine)));
    }
    Image1->setPixmap(QPixmap::fromImage(m_logo.scaled(300, 59, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    ImageLogo->setPixmap(QPixmap::fromImage(m_logo));
    PilihContohStruk(ImageModel.at(static_cast<std::size_t>(m_design.initialSample)));
}

void ChooserWindow::PilihContohStruk(QLabel* Pilihan)
{
    for (QLabel* image : ImageModel)
        image->setVisible(false);
    Pilihan->setVisible(true);
}

void ChooserWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

void ChooserWindow::FormShow()
{
    m_state.jml_garis = TryStrToInt(m_host.form.text(ctl::edJmlGaris));
    const QString logoFile = QString::fromStdString(m_host.form.text(ctl::edImgLogo));
    if (logoFile.isEmpty())
        return;
    const QImage picture = QImageDecoder::readImage(logoFile.toStdString()); // throws with a message for the operator
    m_logo = picture;
    Image1->setPixmap(QPixmap::fromImage(m_logo.scaled(300, 59, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    ImageLogo->setPixmap(QPixmap::fromImage(m_logo));
}

void ChooserWindow::bbtnCetakClick()
{
    selectPrinter(m_printer, m_host.printerComboIndex(), m_host.form.text(ctl::cbxPrinter));
    for (std::size_t i = 0; i < rbtnModel.size(); ++i) {
        if (!rbtnModel[i]->isChecked())
            continue;
        print(m_design.models[i].routine);
        return;
    }
    noModelChosen();
}

void ChooserWindow::print(ReceiptRoutine routine)
{
    std::unique_ptr<ChooserLogo> logo;
    if (cbxCetakLogo->isChecked())
        logo = std::make_unique<ChooserLogo>(m_logo, lbFileLogo);
    ReceiptContext ctx{m_host.form, m_printer, m_state, logo.get()};
    m_follower->stop();
    lbHasilCetak->clear();
    routine(ctx);
    if (auto job = m_printer.lastJob()) {
        lbHasilCetak->setText(QStringLiteral("Struk sedang dicetak..."));
        m_follower->follow(std::move(job), kFollowLimit);
    }
}

namespace {

ReceiptRoutine format1Routine(const char* id)
{
    for (const auto& model : format1::format1Models())
        if (std::string_view(model.id) == id)
            return model.print;
    throw std::logic_error(std::string("no Format 1 layout ") + id);
}

ChooserDesign format1Design()
{
    ChooserDesign d{QStringLiteral("Pilih Model Cetak #Format-1"), {}, 88, 0, -1};
    const int tops[] = {88, 113, 137, 161, 185, 209, 233, 256};
    const char* ids[] = {"F1-A", "F1-B", "F1-C", "F1-D", "F1-E", "F1-F", "F1-G", "F1-H"};
    for (int i = 0; i < 8; ++i)
        d.models.push_back({QStringLiteral("Struk Model %1").arg(QChar(static_cast<char16_t>(u'A' + i))), QPoint(328, tops[i]), i,
                            format1Routine(ids[i])});
    return d;
}

ChooserDesign format2Design()
{
    // The captions, the samples and the routines are shifted against each
    // other: "Struk Model A" shows ImageModelB and prints CetakFormat2B.
    ChooserDesign d{QStringLiteral("Pilih Model Cetak #Format-2"), {}, 93, 1, 0};
    const QPoint positions[] = {{328, 88}, {328, 113}, {328, 137}, {329, 160}};
    const int samples[] = {1, 2, 0, 3};
    const auto& layouts = format2::format2Layouts();
    for (std::size_t i = 0; i < 4; ++i)
        d.models.push_back({QStringLiteral("Struk Model %1").arg(QChar(static_cast<char16_t>(u'A' + i))), positions[i],
                            samples[i], layouts.at(i).print});
    return d;
}

} // namespace

TFormCetak::TFormCetak(ChooserHost host, IRawPrinter& printer, PrintState& state, QWidget* parent)
    : ChooserWindow(std::move(host), printer, state, format1Design(), parent)
{
    setObjectName(QStringLiteral("FormCetak"));
    FormCreate();
}

void TFormCetak::noModelChosen()
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Peringatan"),
                    QStringLiteral("Silahkan pilih mode yang sesuai.."), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("warningBox"));
    box.exec();
}

TFormCetakF2::TFormCetakF2(ChooserHost host, IRawPrinter& printer, PrintState& state, QWidget* parent)
    : ChooserWindow(std::move(host), printer, state, format2Design(), parent)
{
    setObjectName(QStringLiteral("FormCetakF2"));
    FormCreate();
}

} // namespace tanko
