#include "engine/formvalues.h"

#include <stdexcept>

namespace tanko {

namespace {

// Index of the control's field in the table, when it is of the kind wanted.
std::size_t fieldIndex(std::string_view control, bool wantText)
{
    const FormField* field = findField(control);
    if (!field)
        throw std::logic_error("the form has no control named " + std::string(control));
    if (holdsText(field->kind) != wantText)
        throw std::logic_error("the form's control " + std::string(control)
                               + (wantText ? " is a check box" : " is not a check box"));
    return std::size_t(field->line - 1);
}

} // namespace

FormTable::FormTable(std::initializer_list<std::pair<std::string_view, std::string>> texts)
{
    for (const auto& [control, value] : texts)
        setText(control, value);
}

std::string FormTable::text(std::string_view control) const
{
    return m_texts[fieldIndex(control, true)];
}

bool FormTable::checked(std::string_view control) const
{
    return m_checks[fieldIndex(control, false)];
}

void FormTable::setText(std::string_view control, const std::string& value)
{
    m_texts[fieldIndex(control, true)] = value;
}

void FormTable::setChecked(std::string_view control, bool value)
{
    m_checks[fieldIndex(control, false)] = value;
}

FormTable snapshotOf(const IFormValues& form)
{
    FormTable copy;
    for (const FormField& field : formFields()) {
        if (field.kind == FieldKind::CheckBox)
            copy.setChecked(field.name, form.checked(field.name));
        else if (holdsText(field.kind))
            copy.setText(field.name, form.text(field.name));
    }
    return copy;
}

FormTable defaultReceiptData()
{
    FormTable form;
    for (const FormField& field : formFields()) {
        if (field.kind == FieldKind::CheckBox)
            form.setChecked(field.name, field.firstStart == "1");
        else if (holdsText(field.kind))
            form.setText(field.name, std::string(field.firstStart));
    }
    return form;
}

void KeptValues::keep(std::string_view control, const std::string& value, std::string shown)
{
    std::optional<Kept>& slot = m_kept[fieldIndex(control, true)];
    if (shown == value)
        slot.reset();
    else
        slot = Kept{value, std::move(shown)};
}

std::string KeptValues::value(std::string_view control, std::string shown) const
{
    const std::optional<Kept>& slot = m_kept[fieldIndex(control, true)];
    return slot && slot->shown == shown ? slot->value : shown;
}

} // namespace tanko
