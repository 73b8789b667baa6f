// Bytes as readable text for failure messages: printable ASCII as is, a
// backslash doubled, everything else as \xNN (\x1b!\x10Total ...).
#pragma once

#include <cstdio>
#include <string>

namespace tanko::testing {

inline std::string escaped(const std::string& bytes)
{
    std::string out;
    for (const unsigned char c : bytes) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Every byte as \xNN: for binary data such as bit images.
inline std::string hexEscaped(const std::string& bytes)
{
    std::string out;
    char hex[5];
    for (const unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        out += hex;
    }
    return out;
}

} // namespace tanko::testing
