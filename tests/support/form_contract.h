// What every implementation of the form interface must refuse: names that
// are no field of the form (misspelt, a marker's text, a control that is not
// stored) and fields asked for as the wrong kind.
#pragma once

#include "engine/formvalues.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

namespace tanko::testing {

inline void expectRejectsWrongNames(IFormEditor& form)
{
    const std::string_view notFields[] = {
        "edJmlgaris",     // case matters
        "edf1spbunomor ", // so does every character
        "edf1nothing",    "",
        "FORMAT1",      // a data-file marker
        "Label1",       // a caption of the window
        "cbxCetakLogo", // a chooser's option
    };
    for (const std::string_view name : notFields) {
        EXPECT_THROW(form.text(name), std::logic_error) << name;
        EXPECT_THROW(form.checked(name), std::logic_error) << name;
        EXPECT_THROW(form.setText(name, "1"), std::logic_error) << name;
        EXPECT_THROW(form.setChecked(name, true), std::logic_error) << name;
    }
    // Check boxes have no text, edits and the printer box no checked state.
    EXPECT_THROW(form.text(ctl::cbxAutoCut), std::logic_error);
    EXPECT_THROW(form.setText(ctl::cbxAutoCut, "1"), std::logic_error);
    for (const std::string_view name : {ctl::edJmlGaris, ctl::cbxPrinter}) {
        EXPECT_THROW(form.checked(name), std::logic_error) << name;
        EXPECT_THROW(form.setChecked(name, true), std::logic_error) << name;
    }
}

} // namespace tanko::testing
