// Read-only view of the main window's controls, by control name. The main
// window implements it; tests and the headless command fill a FormTable.
// Every implementation throws std::logic_error for a name that is not a
// field of the form (or not one of the kind asked for): a misspelt name in a
// layout is a fault, never an empty row.
#pragma once

#include "engine/formfields.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tanko {

class IFormValues {
public:
    virtual ~IFormValues() = default;
    // Text of an edit or of the printer box, UTF-8 as the window holds it.
    virtual std::string text(std::string_view control) const = 0;
    // Checked state of a check box.
    virtual bool checked(std::string_view control) const = 0;
};

// Writable counterpart, used where values are applied to a form (data file).
class IFormEditor : public IFormValues {
public:
    virtual void setText(std::string_view control, const std::string& value) = 0;
    virtual void setChecked(std::string_view control, bool value) = 0;
};

// A plain table of the form's fields: texts empty and boxes unchecked until
// set.
class FormTable : public IFormEditor {
public:
    FormTable() = default;
    FormTable(std::initializer_list<std::pair<std::string_view, std::string>> texts);

    std::string text(std::string_view control) const override;
    bool checked(std::string_view control) const override;
    void setText(std::string_view control, const std::string& value) override;
    void setChecked(std::string_view control, bool value) override;

private:
    std::array<std::string, kFormFieldCount> m_texts;
    std::array<bool, kFormFieldCount> m_checks{};
};

// Every field's value as the form holds it now.
FormTable snapshotOf(const IFormValues& form);

// The receipt data of the first start: every field at its first-start value,
// the printer box empty.
FormTable defaultReceiptData();

// For a form whose controls cannot show every value as it is (bytes that are
// not UTF-8 show as replacement characters): the value as it was set, kept
// with what its control was given to show for it. As long as the control
// still shows exactly that, the kept value is the field's value, so a field
// the operator has not changed is printed and saved with the bytes it was
// read with; once the text is changed, the control's own text counts.
class KeptValues {
public:
    // value: as set; shown: the control's text for it, as UTF-8.
    void keep(std::string_view control, const std::string& value, std::string shown);
    // The field's value when its control shows `shown` (UTF-8).
    std::string value(std::string_view control, std::string shown) const;

private:
    struct Kept {
        std::string value;
        std::string shown;
    };
    // Only for fields whose value differs from what is shown.
    std::array<std::optional<Kept>, kFormFieldCount> m_kept;
};

} // namespace tanko
