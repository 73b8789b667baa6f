// Typing rules of the numeric settings on page "Seting" (printer feed, line
// width, the added spaces): digits only, up to the edit's length.
#pragma once

#include <QChar>
#include <QStringView>

namespace tanko {

// The character itself when it may be typed into a numeric setting:
// backspace, tab or an ASCII digit; otherwise the null character.
QChar filterSettingKey(QChar key);

// Whether a numeric setting may hold text as the result of typing or
// pasting: ASCII digits only, at most maxLength of them.
bool isTypedSetting(QStringView text, int maxLength);

} // namespace tanko
