#include "engine/formvalues.h"
#include "support/form_contract.h"

#include <gtest/gtest.h>

using namespace tanko;

TEST(FormTable, RejectsWhatIsNoFieldOfTheForm)
{
    FormTable form;
    tanko::testing::expectRejectsWrongNames(form);
    EXPECT_THROW((FormTable{{ctl::edf1liter, "1"}, {"edf1Liter", "2"}}), std::logic_error);
}

TEST(FormTable, EveryFieldStartsEmptyAndKeepsWhatIsSet)
{
    FormTable form{{ctl::edf1liter, "12,35"}, {ctl::cbxPrinter, "Kasir"}};
    for (const FormField& field : formFields()) {
        if (field.kind == FieldKind::CheckBox) {
            EXPECT_FALSE(form.checked(field.name)) << field.name;
        } else if (holdsText(field.kind) && field.name != ctl::edf1liter && field.name != ctl::cbxPrinter) {
            EXPECT_EQ(form.text(field.name), "") << field.name;
        }
    }
    EXPECT_EQ(form.text(ctl::edf1liter), "12,35");
    EXPECT_EQ(form.text(ctl::cbxPrinter), "Kasir");
    form.setChecked(ctl::cbxGarisMinus, true);
    EXPECT_TRUE(form.checked(ctl::cbxGarisMinus));
    EXPECT_FALSE(form.checked(ctl::cbxGarisSamaDengan));
}

TEST(FormFields, NumericSettingsAreTheDigitsOnlyEditsWithATypingLimit)
{
    int numeric = 0;
    for (const FormField& field : formFields()) {
        EXPECT_EQ(findField(field.name), field.kind == FieldKind::Marker ? nullptr : &field) << field.name;
        if (!field.numericSetting) {
            EXPECT_EQ(field.typingLimit, 0) << field.name;
            continue;
        }
        ++numeric;
        EXPECT_EQ(field.kind, FieldKind::Edit) << field.name;
        EXPECT_GT(field.typingLimit, 0) << field.name;
    }
    EXPECT_EQ(numeric, 5);
}
