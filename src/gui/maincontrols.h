// The controls of the main window, built from the declarative tables of its
// pages: where each edit, check box and label sits, its caption, and the tab
// order within its page. The window holds them privately; everything else
// reaches a field through the window's FormTable and IFormEditor (and the
// tests find a control by its object name).
#pragma once

#include "engine/formfields.h"

#include <QString>

#include <array>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSize;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace tanko {

enum class FormPage { Format1, Format2, Seting };
inline constexpr std::size_t kPageCount = 3;

// The page a field's control is on.
FormPage pageOf(Field field);

struct MainControls {
    // Form level
    QTabWidget* PageControl1 = nullptr;
    QWidget* tabFormat1 = nullptr;
    QWidget* tabFormat2 = nullptr;
    QWidget* tabSeting = nullptr;
    QPushButton* bbtnMenu = nullptr;
    QPushButton* bbtnSimpan = nullptr;
    QPushButton* bbtnCetak = nullptr;
    // Made when first shown (createGradeTable): a start that never shows
    // it does not pay for it.
    QTableWidget* StringGrid1 = nullptr;
    // Made only when the window does not fit the screen (fitToRoom): the
    // pages and the grade table, scrolled above the buttons.
    QScrollArea* scrlPages = nullptr;

    // Page "Format 1"
    QFrame* Bevel1 = nullptr;
    QLabel* imgf1Grade = nullptr;
    QPushButton* bbtnf1jenisbbm = nullptr;
    QFrame* Bevel2 = nullptr;

    // Page "Format 2"
    QLabel* imgf2Grade = nullptr;
    QPushButton* bbtnf2jenisbbm = nullptr;

    // Page "Seting"
    QComboBox* cbxPrinter = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;

    // The form's fields by kind, indexed by the field: an edit's slot in
    // the check boxes is empty and the other way round. The printer box is
    // cbxPrinter above.
    std::array<QLineEdit*, kFieldCount> edits{};
    std::array<QCheckBox*, kFieldCount> checkBoxes{};
    QLineEdit* edit(EditField field) const { return edits[std::size_t(field.field())]; }
    QCheckBox* checkBox(CheckField field) const { return checkBoxes[std::size_t(field.field())]; }

    std::map<const QWidget*, QLabel*> captions; // an edit's caption label
    std::vector<QLineEdit*> numericSettings;    // typed through the setting key filter

    // A page's controls are made as the page is first needed
    // (createPageControls); until then the pointers to them are null.
    std::array<bool, kPageCount> pagesMade{};
    std::array<bool, kPageCount> captionsPlaced{};
    bool made(FormPage p) const { return pagesMade[std::size_t(p)]; }
    QWidget* page(FormPage p) const;
};

// Creates the window's own controls as designed, naming each one: the pages
// and the buttons below them. The controls on the pages and the grade table
// are made when first needed.
void createMainControls(QWidget& window, MainControls& c);

// Creates the controls of a page as designed, once.
void createPageControls(MainControls& c, FormPage page);

// Creates the grade table as designed (hidden, with the grade cells of the
// design) beside the pages, last in the tab order, and keeps it in c.
QTableWidget* createGradeTable(MainControls& c, QWidget& window);

// Right-aligns each caption of the page against its edit in the fonts now
// set, shrinking a caption that would run off its page; once per page, as it
// is first shown (measuring text is much of what a start costs, and a page
// not on show need not be measured).
void placeCaptions(MainControls& c, FormPage page);

// The tab order: the page control, the controls of each page made so far in
// their designed order, then the buttons below the pages and the grade table
// once it is made.
void setTabOrders(MainControls& c);

QString qs(std::string_view text);

// The caption an edit has on its page, without the closing ":" ("Tambah
// spasi label "Total""); the control's name when it has none.
QString editCaption(std::string_view control);

} // namespace tanko
