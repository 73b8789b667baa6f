// Read-only view of the main window's controls, by control name. The main
// window implements it; tests and the headless command fill a FormTable.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tanko {

class IFormValues {
public:
    virtual ~IFormValues() = default;
    // Text of an edit or combo box, UTF-8 as the window holds it.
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

// A plain table of control values; unknown controls read as empty / unchecked.
class FormTable : public IFormEditor {
public:
    FormTable() = default;
    FormTable(std::initializer_list<std::pair<const std::string, std::string>> texts) : m_texts(texts) {}

    std::string text(std::string_view control) const override
    {
        const auto it = m_texts.find(control);
        return it == m_texts.end() ? std::string() : it->second;
    }
    bool checked(std::string_view control) const override
    {
        const auto it = m_checks.find(control);
        return it != m_checks.end() && it->second;
    }
    void setText(std::string_view control, const std::string& value) override
    {
        m_texts.insert_or_assign(std::string(control), value);
    }
    void setChecked(std::string_view control, bool value) override
    {
        m_checks.insert_or_assign(std::string(control), value);
    }

private:
    std::map<std::string, std::string, std::less<>> m_texts;
    std::map<std::string, bool, std::less<>> m_checks;
};

} // namespace tanko
