// The program speaks UTF-8; the Windows API speaks UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tanko::windows {

// Invalid UTF-8 becomes U+FFFD, as it would on the screen.
std::wstring toWide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::wstring_view utf16);

} // namespace tanko::windows
