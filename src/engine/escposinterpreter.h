// Reads the bytes of a receipt as a thermal printer does, starting from its
// power-on settings, and draws what it would print on a canvas.
#pragma once

#include "engine/papercanvas.h"
#include "engine/paperprofile.h"

#include <string_view>

namespace tanko {

// The paper stops at this many dots (about 2 m), so that a runaway feed in
// the stream cannot exhaust the memory of whoever draws it.
inline constexpr int kMaxPreviewDots = 16384;

// Draws the bytes on canvas and answers the length of paper fed, in dots
// (1 .. kMaxPreviewDots). Never fails on malformed or truncated sequences:
// a sequence cut short ends the stream.
int printOnCanvas(std::string_view bytes, const PaperProfile& paper, PaperCanvas& canvas);

// The length printOnCanvas would answer, without drawing.
int paperLengthOf(std::string_view bytes, const PaperProfile& paper);

} // namespace tanko
