#include "engine/printabletext.h"

namespace tanko {

std::string printableText(std::string text)
{
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            c = ' ';
    }
    return text;
}

} // namespace tanko
