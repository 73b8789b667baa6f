// The built-in default logo of the choosers: an opaque black-and-white
// 298 x 65 picture, used while no logo file was ever named.
#pragma once

#include <QImage>

namespace tanko {

QImage builtInLogo();

} // namespace tanko
