// The main window's fields: read from and written to its controls.
#include "gui/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tanko {

FormTable TFormMain::values() const
{
    FormTable form;
    for (const FormField& field : kFormFields) {
        if (field.kind == FieldKind::CheckBox) {
            const CheckField box = CheckField::forKind(field.field);
            form.setChecked(box, checked(box));
        } else {
            const TextField text = TextField::forKind(field.field);
            form.setText(text, this->text(text));
        }
    }
    return form;
}

std::string TFormMain::text(TextField field) const
{
    makePageOf(field.field());
    const QString shown = fieldInfo(field).kind == FieldKind::PrinterBox ? m_ui.cbxPrinter->currentText()
                                                                         : m_ui.edit(EditField::forKind(field))->text();
    return m_kept.value(field, shown.toStdString());
}

bool TFormMain::checked(CheckField field) const
{
    // No box is recalculated: until its page is made, its state is the one
    // last set.
    if (!m_ui.made(pageOf(field.field())))
        return m_pendingChecks.checked(field);
    return m_ui.checkBox(field)->isChecked();
}

void TFormMain::setText(TextField field, const std::string& value)
{
    if (fieldInfo(field).kind == FieldKind::PrinterBox) {
        setPrinterText(value);
        return;
    }
    if (const FormPage page = pageOf(field.field()); !m_ui.made(page)) {
        onPage(page, [this, field, value] { setText(field, value); });
        return;
    }
    const QString text = qs(value);
    QLineEdit* e = m_ui.edit(EditField::forKind(field));
    // Bytes that are not UTF-8 show as replacement characters; the field
    // keeps them for printing and saving until the operator changes it.
    m_kept.keep(field, value, text.toStdString());
    e->setText(text);
    e->setCursorPosition(0); // show the start of a long value, as typed ones are read
}

void TFormMain::setPrinterText(const std::string& value)
{
    constexpr TextField field = Field::cbxPrinter;
    m_printerBoxSet = true;
    if (!m_ui.made(FormPage::Seting)) {
        onPage(FormPage::Seting, [this, value] { setPrinterText(value); });
        return;
    }
    const QString text = qs(value);
    m_kept.keep(field, value, text.toStdString());
    // The installed printer of that name (any case), else the one the
    // printer would take for it (a name in the ANSI code page, on Windows),
    // else the name as typed text with no item selected. The name is kept as
    // set, for printing and saving, while the box shows the printer it found.
    // Before the list is there (it comes after the first paint) the spooler
    // is not asked: listPrinters() looks again.
    int index = m_ui.cbxPrinter->findText(text, Qt::MatchFixedString);
    if (index < 0 && !value.empty() && m_printersListed) {
        if (const std::string installed = m_printer.installedName(value); !installed.empty()) {
            index = m_ui.cbxPrinter->findText(qs(installed), Qt::MatchFixedString);
            if (index >= 0)
                m_kept.keep(field, value, m_ui.cbxPrinter->itemText(index).toStdString());
        }
    }
    m_ui.cbxPrinter->setCurrentIndex(index);
    if (index < 0)
        m_ui.cbxPrinter->setEditText(text);
}

void TFormMain::setChecked(CheckField field, bool value)
{
    if (const FormPage page = pageOf(field.field()); !m_ui.made(page)) {
        m_pendingChecks.setChecked(field, value);
        onPage(page, [this, field, value] { setChecked(field, value); });
        return;
    }
    m_ui.checkBox(field)->setChecked(value);
}

int TFormMain::printerComboIndex() const
{
    makePageOf(Field::cbxPrinter);
    const int index = m_ui.cbxPrinter->currentIndex();
    if (index >= 0 && m_ui.cbxPrinter->itemText(index) != m_ui.cbxPrinter->currentText())
        return -1; // the operator has typed over the selected name
    return index;
}

} // namespace tanko
