// The two model chooser windows. Each shows a sample of the chosen layout,
// offers to print the logo first, selects the printer named in the main
// window and prints the chosen receipt.
#pragma once

#include "engine/receiptcontext.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tanko {

class JobFollower;

// What a chooser needs of the main window.
struct ChooserHost {
    const IFormValues& form;                // the controls, read at print time
    std::function<int()> printerComboIndex; // item index of the printer box
};

// One radio button of a chooser: the sample it shows and the routine it prints.
struct ChooserModel {
    QString caption;
    QPoint position;        // of its radio button
    int sample;             // index into the window's sample pictures
    ReceiptRoutine routine;
};

struct ChooserDesign {
    QString caption;
    std::vector<ChooserModel> models; // in the order the print button tests them
    int sampleTop;
    int initialSample;
    int initiallyChecked; // -1: no model checked at first
};

class ChooserWindow : public QDialog {
    Q_OBJECT
public:
    QLabel* Image1 = nullptr;
    std::vector<QLabel*> ImageModel; // ImageModelA, ImageModelB, ...
    QCheckBox* cbxCetakLogo = nullptr;
    std::vector<QRadioButton*> rbtnModel; // rbtnModelA, rbtnModelB, ...
    QPushButton* bbtnCetak = nullptr;
    QLabel* ImageLogo = nullptr;  // hidden; its picture is the printed logo
    QLabel* lbFileLogo = nullptr; // hidden; the name of the bitmap handed to the encoder
    QLabel* lbHasilCetak = nullptr; // what became of the last receipt printed

    // How long the last receipt is followed in the spooler.
    static constexpr std::chrono::seconds kFollowLimit{15};

    // Makes every sample picture invisible, then shows the chosen one.
    void PilihContohStruk(QLabel* Pilihan);
    // Sets jml_garis and reloads the logo picture; runs on every showing.
    void FormShow();
    // Prints with the first checked model.
    void bbtnCetakClick();

    const QImage& logoPicture() const { return m_logo; }

protected:
    ChooserWindow(ChooserHost host, IRawPrinter& printer, PrintState& state, ChooserDesign design,
                  QWidget* parent);
    void FormCreate();
    void showEvent(QShowEvent* event) override;
    // Prints one receipt with this window's logo option and picture.
    void print(ReceiptRoutine routine);
    virtual void noModelChosen() {}

    ChooserHost m_host;
    IRawPrinter& m_printer;
    PrintState& m_state;
    ChooserDesign m_design;
    QImage m_logo;
    JobFollower* m_follower = nullptr;
};

class TFormCetak : public ChooserWindow {
    Q_OBJECT
public:
    TFormCetak(ChooserHost host, IRawPrinter& printer, PrintState& state, QWidget* parent = nullptr);

protected:
    void noModelChosen() override;
};

class TFormCetakF2 : public ChooserWindow {
    Q_OBJECT
public:
    TFormCetakF2(ChooserHost host, IRawPrinter& printer, PrintState& state, QWidget* parent = nullptr);
};

} // namespace tanko
