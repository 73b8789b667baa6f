#include "engine/formfields.h"

#include <algorithm>

namespace tanko {

namespace {

using K = FieldKind;
constexpr const auto& kFields = kFormFieldTable;

// The data file is read by position, so the table must be in line order.
static_assert(std::ranges::all_of(kFields, [](const FormField& f) { return &f - kFields.data() == f.line - 1; }));

} // namespace

const std::array<FormField, kFormFieldCount>& formFields()
{
    return kFields;
}

const FormField* findField(std::string_view control)
{
    const auto it = std::ranges::find_if(
        kFields, [control](const FormField& f) { return f.kind != K::Marker && f.name == control; });
    return it == kFields.end() ? nullptr : &*it;
}

} // namespace tanko
