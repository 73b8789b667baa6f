// Receipt preview: draws the bytes of one receipt as the paper a thermal
// printer would produce from them, starting from its power-on settings.
#pragma once

#include <QImage>
#include <QSize>

#include <string_view>

namespace tanko {

// Printable width in dots (8 dots per mm) of the two paper sizes.
inline constexpr int kPaperDots58mm = 384;
inline constexpr int kPaperDots80mm = 576;

// The preview stops growing at this many dots (about 2 m of paper), so a
// runaway feed in the stream cannot exhaust memory.
inline constexpr int kMaxPreviewDots = 16384;

// 58 mm paper for separator lines up to 32 characters, 80 mm above.
int paperDotsForLineLength(int jml_garis);

// The printed paper as a black-on-white picture paperDots wide, one pixel per
// printer dot. Never fails on malformed or truncated command sequences.
// Throws std::invalid_argument for a paper width outside 8..4096 dots.
// Needs a QGuiApplication for the glyphs; without one, text cells stay blank.
QImage renderReceiptPreview(std::string_view bytes, int paperDots);

// The paper scaled to fit box (aspect kept, smooth), centred horizontally and
// aligned to the top on white: the chooser's sample picture.
QImage fitSamplePicture(const QImage& paper, QSize box = {300, 450});

} // namespace tanko
