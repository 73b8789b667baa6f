// The preview's ESC/POS interpreter, watched through a canvas that records
// what it is asked to draw.
#include "engine/escposinterpreter.h"
#include "engine/paperprofile.h"
#include "support/escaped.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace std::string_literals;
using namespace tanko;
using tanko::testing::escaped;

namespace {

const std::string ESC = "\x1b";
const std::string GS = "\x1d";
const std::string CRLF = "\r\n";

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* os)
{
    *os << '{' << r.x << ", " << r.y << ", " << r.w << ", " << r.h << '}';
}

struct PlacedGlyph {
    int x, y;
    GlyphCell g;
};

class RecordingCanvas : public PaperCanvas {
public:
    std::vector<PlacedGlyph> glyphs;
    std::vector<Rect> rects;
    std::vector<Rect> cuts;

    void glyph(int x, int y, const GlyphCell& g) override { glyphs.push_back({x, y, g}); }
    void dots(int x, int y, int w, int h) override { rects.push_back({x, y, w, h}); }
    void cut(int y, int h) override { cuts.push_back({0, y, 0, h}); }

    // The box around every dot printed.
    Rect inkBox() const
    {
        if (rects.empty())
            return {0, 0, 0, 0};
        int x0 = rects[0].x, y0 = rects[0].y, x1 = x0, y1 = y0;
        for (const Rect& r : rects) {
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    int dotCount() const
    {
        std::set<std::pair<int, int>> seen;
        for (const Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    seen.insert({x, y});
        return static_cast<int>(seen.size());
    }
};

struct Printed {
    RecordingCanvas canvas;
    int length = 0;
};

Printed print(const std::string& bytes, const PaperProfile& paper = kPaper58mm)
{
    Printed p;
    p.length = printOnCanvas(bytes, paper, p.canvas);
    return p;
}

} // namespace

TEST(PaperProfile, TheTwoPapersAndTheirFonts)
{
    EXPECT_EQ(kPaper58mm.dots, 384);
    EXPECT_EQ(kPaper80mm.dots, 576);
    for (const PaperProfile* paper : {&kPaper58mm, &kPaper80mm}) {
        EXPECT_EQ(paper->fontA.width, 12);
        EXPECT_EQ(paper->fontA.height, 24);
        EXPECT_EQ(paper->fontB.width, 9);
        EXPECT_EQ(paper->fontB.height, 17);
    }
    EXPECT_EQ(kPaper58mm.columnsFontA(), 32);
    EXPECT_EQ(kPaper58mm.columnsFontB(), 42);
    EXPECT_EQ(kPaper80mm.columnsFontA(), 48);
    EXPECT_EQ(kPaper80mm.columnsFontB(), 64);

    const struct {
        int jml_garis;
        int dots;
    } cases[] = {{-1, 384}, {0, 384}, {32, 384}, {33, 576}, {35, 576}, {48, 576}};
    for (const auto& c : cases) {
        EXPECT_EQ(paperForLineLength(c.jml_garis).dots, c.dots) << c.jml_garis;
        EXPECT_EQ(paperDotsForLineLength(c.jml_garis), c.dots) << c.jml_garis;
    }
}

// The paper fed: line spacing per line, or the tallest item when that is
// taller; wrapping adds lines.
TEST(EscPosInterpreter, PaperAdvance)
{
    const std::string X32(32, 'X');
    const struct {
        const char* what;
        std::string bytes;
        const PaperProfile& paper;
        int length;
    } cases[] = {
        {"three empty lines", "\n\n\n", kPaper58mm, 90},
        {"CR LF is one line end", "AB" + CRLF + "CD" + CRLF, kPaper58mm, 60},
        {"lone CR prints like LF", "AB\rCD\n", kPaper58mm, 60},
        {"ESC 3 n sets the spacing", ESC + "3\x18\n\n\n", kPaper58mm, 72},
        {"ESC @ restores 30", ESC + "3\x18\n" + ESC + "@\n", kPaper58mm, 54},
        {"ESC 2 restores 30", ESC + "3\x18" + ESC + "2\n", kPaper58mm, 30},
        {"text taller than the spacing", ESC + "3\x0a" + "A\n", kPaper58mm, 24},
        {"double height line", ESC + "!\x10" + "A" + ESC + "!\0"s + "b" + CRLF, kPaper58mm, 48},
        {"ESC J n feeds n dots", ESC + "J\x32", kPaper58mm, 50},
        {"ESC d n feeds n lines", ESC + "d\x03", kPaper58mm, 90},
        {"32 Font A cells fill 58 mm exactly", X32 + CRLF, kPaper58mm, 30},
        {"the 33rd cell wraps", X32 + "X" + CRLF, kPaper58mm, 60},
        {"42 Font B cells fit 58 mm", ESC + "!\x01" + std::string(42, 'X') + CRLF, kPaper58mm, 30},
        {"42 Font A cells do not", std::string(42, 'X') + CRLF, kPaper58mm, 60},
        {"17 double-width cells wrap", ESC + "! " + std::string(17, 'X') + CRLF, kPaper58mm, 60},
        {"48 cells fit 80 mm", std::string(48, 'X') + CRLF, kPaper80mm, 30},
        {"unterminated text still shows", "A", kPaper58mm, 24},
        {"nothing at all is one dot", "", kPaper58mm, 1},
        {"GS v 0 raster, 10 rows", GS + "v0\0\x01\0\x0a\0"s + std::string(10, '\xff'), kPaper58mm, 10},
        {"a cut: 6 + 2 + 6 after the line", "A" + CRLF + GS + "V\x42\0"s, kPaper58mm, 44},
        {"GS V 66 n feeds n more first", "A" + CRLF + GS + "V\x42\x14", kPaper58mm, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(paperLengthOf(c.bytes, c.paper), c.length) << c.what << ": " << escaped(c.bytes);
        RecordingCanvas canvas;
        EXPECT_EQ(printOnCanvas(c.bytes, c.paper, canvas), c.length) << c.what;
    }
}

// Each print mode reaches the canvas as the attributes of the cell.
TEST(EscPosInterpreter, PrintModesShapeTheCell)
{
    const struct {
        const char* what;
        std::string bytes;
        CharacterCell cell;
        bool bold;
        int widthMul;
        int heightMul;
        int advance;
        bool reverse;
    } cases[] = {
        {"power-on", "H", kFontA, false, 1, 1, 12, false},
        {"ESC ! 1 Font B", ESC + "!\x01" + "H", kFontB, false, 1, 1, 9, false},
        {"ESC ! 8 emphasized", ESC + "!\x08" + "H", kFontA, true, 1, 1, 12, false},
        {"ESC ! 16 double height", ESC + "!\x10" + "H", kFontA, false, 1, 2, 12, false},
        {"ESC ! 32 double width", ESC + "! H", kFontA, false, 2, 1, 24, false},
        {"ESC ! 48 both", ESC + "!0H", kFontA, false, 2, 2, 24, false},
        {"ESC ! 17 Font B double height", ESC + "!\x11" + "H", kFontB, false, 1, 2, 9, false},
        {"ESC E 1", ESC + "E\x01" + "H", kFontA, true, 1, 1, 12, false},
        {"ESC G 1 double-strike looks bold", ESC + "G\x01" + "H", kFontA, true, 1, 1, 12, false},
        {"ESC M 1", ESC + "M\x01" + "H", kFontB, false, 1, 1, 9, false},
        {"GS ! 0x71", GS + "!\x71" + "H", kFontA, false, 8, 2, 96, false},
        {"GS B 1", GS + "B\x01" + "H", kFontA, false, 1, 1, 12, true},
        {"ESC SP 3 widens the advance", ESC + " \x03" + "H", kFontA, false, 1, 1, 15, false},
        {"character spacing doubles with the width", ESC + " \x03" + ESC + "! H", kFontA, false, 2, 1, 30, false},
        {"ESC ! 0 ends ESC E 1", ESC + "E\x01" + ESC + "!\0"s + "H", kFontA, false, 1, 1, 12, false},
        {"ESC @ ends everything", ESC + "!\x39" + GS + "B\x01" + ESC + "@" + "H", kFontA, false, 1, 1, 12, false},
    };
    for (const auto& c : cases) {
        const Printed p = print(c.bytes + CRLF);
        ASSERT_EQ(p.canvas.glyphs.size(), 1u) << c.what;
        const GlyphCell& g = p.canvas.glyphs[0].g;
        EXPECT_EQ(g.code, 'H') << c.what;
        EXPECT_EQ(g.cell.width, c.cell.width) << c.what;
        EXPECT_EQ(g.cell.height, c.cell.height) << c.what;
        EXPECT_EQ(g.bold, c.bold) << c.what;
        EXPECT_EQ(g.widthMul, c.widthMul) << c.what;
        EXPECT_EQ(g.heightMul, c.heightMul) << c.what;
        EXPECT_EQ(g.advance, c.advance) << c.what;
        EXPECT_EQ(g.reverse, c.reverse) << c.what;
    }
}

TEST(EscPosInterpreter, CellsAreSetAlongTheLine)
{
    // One after the other; a taller cell makes the others stand on its bottom edge.
    Printed p = print("A" + ESC + "!\x10" + "B" + ESC + "!\0"s + "C" + CRLF + "D" + CRLF);
    ASSERT_EQ(p.canvas.glyphs.size(), 4u);
    const std::vector<std::pair<int, int>> expected = {{0, 24}, {12, 0}, {24, 24}, {0, 48}};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(p.canvas.glyphs[k].x, expected[k].first) << k;
        EXPECT_EQ(p.canvas.glyphs[k].y, expected[k].second) << k;
    }

    const struct {
        const char* what;
        std::string bytes;
        int x; // of the last cell
        int y;
    } cases[] = {
        {"the 33rd cell starts the next line", std::string(33, 'X'), 0, 30},
        {"HT goes to the next stop of 8 cells", "A\tB", 96, 0},
        {"ESC $ sets the position", ESC + "$\x64\x00"s + "B", 100, 0},
        {"ESC $ off the paper is ignored", "A" + ESC + "$\x80\x01" + "B", 12, 0},
        {"ESC \\ moves from here", "A" + ESC + "\\\x0a\x00"s + "B", 22, 0},
        {"ESC a 1 centres", ESC + "a1" + "HH", 192, 0},
        {"ESC a 2 right-aligns", ESC + "a\x02" + "HH", 372, 0},
    };
    for (const auto& c : cases) {
        p = print(c.bytes + CRLF);
        ASSERT_FALSE(p.canvas.glyphs.empty()) << c.what;
        EXPECT_EQ(p.canvas.glyphs.back().x, c.x) << c.what;
        EXPECT_EQ(p.canvas.glyphs.back().y, c.y) << c.what;
    }
}

TEST(EscPosInterpreter, UnderlineRunsAlongTheBottomOfTheCells)
{
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Rect> rects;
    } cases[] = {
        {"ESC - 1", ESC + "-1" + "AB", {{0, 23, 12, 1}, {12, 23, 12, 1}}},
        {"ESC - 2", ESC + "-\x02" + "A", {{0, 22, 12, 2}}},
        {"ESC ! bit 7", ESC + "!\x80" + "A", {{0, 23, 12, 1}}},
        {"double width doubles its length", ESC + "!\xa0" + "A", {{0, 23, 24, 1}}},
        {"ESC ! without bit 7 ends ESC - 1", ESC + "-1" + ESC + "! A", {}},
        {"ESC - 0 ends it", ESC + "-1" + ESC + "-0" + "A", {}},
        {"ESC ! 0 ends ESC - 1", ESC + "-1" + ESC + "!\0"s + "A", {}},
        {"ESC @ ends it", ESC + "-1" + ESC + "@" + "A", {}},
        {"not under reverse printing", ESC + "-1" + GS + "B\x01" + "A", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print(c.bytes + CRLF).canvas.rects, c.rects) << c.what;
}

TEST(EscPosInterpreter, BitImageColumns)
{
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Rect> rects;
    } cases[] = {
        {"ESC * 33: bit 7 of the first byte is the top dot", "  " + ESC + "*\x21\x01\0\x80\0\0"s, {{24, 0, 1, 1}}},
        {"ESC * 33: bit 0 of the third byte is row 23", ESC + "*\x21\x01\0\0\0\x01"s, {{0, 23, 1, 1}}},
        {"ESC * 33: columns side by side", ESC + "*\x21\x02\0\x80\0\0\0\0\x01"s, {{0, 0, 1, 1}, {1, 23, 1, 1}}},
        {"ESC * 32: dots twice as wide", ESC + "*\x20\x02\0\x80\0\0\x80\0\0"s, {{0, 0, 2, 1}, {2, 0, 2, 1}}},
        {"ESC * 0: 8 dots, each 2 x 3", ESC + "*\0\x01\0\x81"s, {{0, 0, 2, 3}, {0, 21, 2, 3}}},
        {"ESC * 1: 8 dots, each 1 x 3", ESC + "*\x01\x01\0\x01"s, {{0, 21, 1, 3}}},
        {"GS v 0: bit 7 is the leftmost dot", GS + "v0\0\x01\0\x02\0\x80\x01"s, {{0, 0, 1, 1}, {7, 1, 1, 1}}},
        {"GS v 0 m 3: dots 2 x 2", GS + "v0\x03\x01\0\x01\0\x40"s, {{2, 0, 2, 2}}},
        {"GS v 0 follows the justification", ESC + "a1" + GS + "v0\0\x01\0\x01\0\x80"s, {{188, 0, 1, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(print(c.bytes + CRLF).canvas.rects, c.rects) << c.what;

    // Data cut short: the whole columns that came.
    EXPECT_EQ(print(ESC + "*\x21\x0a\0\x80\0\0\x80"s).canvas.rects, (std::vector<Rect>{{0, 0, 1, 1}}));

    // Ten full columns: a solid block 10 dots wide, 24 high.
    Printed p = print(ESC + "*\x21\x0a\0"s + std::string(30, '\xff') + CRLF);
    EXPECT_EQ(p.canvas.dotCount(), 240);
    EXPECT_EQ(p.canvas.inkBox(), (Rect{0, 0, 10, 24}));

    // Stripes at 24-dot spacing join without a gap, as the logo needs.
    const std::string stripe = ESC + "*\x21\x01\0\xff\xff\xff"s + CRLF;
    p = print(ESC + "3\x18" + stripe + stripe);
    EXPECT_EQ(p.length, 48);
    EXPECT_EQ(p.canvas.inkBox(), (Rect{0, 0, 1, 48}));
    EXPECT_EQ(p.canvas.dotCount(), 48);

    // Columns past the right edge are dropped, not wrapped; the data is still consumed.
    p = print(std::string(31, ' ') + ESC + "*\x21\x14\0"s + std::string(60, '\xff') + CRLF);
    EXPECT_EQ(p.canvas.inkBox(), (Rect{372, 0, 12, 24}));
    EXPECT_EQ(p.length, 30);
    EXPECT_EQ(std::count_if(p.canvas.glyphs.begin(), p.canvas.glyphs.end(),
                            [](const PlacedGlyph& g) { return g.g.code != ' '; }),
              0);
}

TEST(EscPosInterpreter, CutsBelowWhatIsPrinted)
{
    for (const std::string& cut :
         {GS + "V\x42\0"s, GS + "V\x41\0"s, GS + "V\0"s, GS + "V1", GS + "Va\0"s, ESC + "i", ESC + "m"}) {
        // The unfinished line prints first.
        const Printed p = print("A" + CRLF + "B" + cut);
        ASSERT_EQ(p.canvas.cuts.size(), 1u) << escaped(cut);
        EXPECT_EQ(p.canvas.cuts[0], (Rect{0, 66, 0, 2})) << escaped(cut);
        EXPECT_EQ(p.length, 74) << escaped(cut);
        ASSERT_EQ(p.canvas.glyphs.size(), 2u) << escaped(cut);
        EXPECT_EQ(p.canvas.glyphs[1].y, 30) << escaped(cut);
    }
}

// Commands the preview does not draw take their parameters with them: none
// of these bytes may print as text.
TEST(EscPosInterpreter, NonPrintingSequencesConsumeTheirParameters)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"ESC t n", ESC + "tA"},
        {"ESC R n", ESC + "RA"},
        {"ESC p m t1 t2", ESC + "p0AA"},
        {"ESC c 3 n", ESC + "c3A"},
        {"ESC D tabs NUL", ESC + "DAB\0"s},
        {"ESC & y c1 c2 x data", ESC + "&\x01" + "AA\x02" + "AA"},
        {"ESC ( A pL pH", ESC + "(A\x03\0AAA"s},
        {"ESC @ drops the unprinted line", "ABC" + ESC + "@"},
        {"GS ( k pL pH", GS + "(k\x04\0"s + "1PAB"},
        {"GS k m data NUL", GS + "k\x04" + "ABC\0"s},
        {"GS k m n data", GS + "kA\x03" + "ABC"},
        {"GS H n", GS + "HA"},
        {"GS L nL nH", GS + "LAA"},
        {"GS * x y data", GS + "*\x01\x01" + std::string(8, 'A')},
        {"GS 8 L p1-p4 data", GS + "8L\x02\0\0\0AA"s},
        {"FS p n m", "\x1cpAA"},
        {"FS q n blocks", "\x1cq\x01\x01\0\x01\0"s + std::string(8, 'A')},
        {"DLE EOT n", "\x10\x04" + "A"s},
        {"ESC * with an unknown mode drops only ESC * m", ESC + "*\x05"},
    };
    for (const auto& c : cases) {
        const Printed p = print(c.bytes + "\n");
        EXPECT_TRUE(p.canvas.glyphs.empty()) << c.what << ": " << escaped(c.bytes);
        EXPECT_TRUE(p.canvas.rects.empty()) << c.what;
        EXPECT_EQ(p.length, 30) << c.what;
    }
}

TEST(EscPosInterpreter, MalformedAndTruncatedStreamsNeverFail)
{
    // Every command start cut short at each of its bytes.
    const std::string starts[] = {ESC + "*\x21\x05",
                                  ESC + "*",
                                  ESC + "!",
                                  ESC + "$\x01",
                                  ESC + "D\x01\x02",
                                  ESC + "&\x03\x20",
                                  GS + "v0\0\x10\0\x10"s,
                                  GS + "V\x42",
                                  GS + "k\x04" + "12",
                                  GS + "8L\x10",
                                  "\x1cq\x02\x01\0"s,
                                  ESC,
                                  GS,
                                  "\x1c",
                                  "\x10"};
    for (const std::string& s : starts)
        for (std::size_t n = 0; n <= s.size(); ++n) {
            const Printed p = print(s.substr(0, n));
            EXPECT_GE(p.length, 1) << escaped(s.substr(0, n));
            EXPECT_LE(p.length, 64) << escaped(s.substr(0, n));
        }

    std::mt19937 rng(20250312);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 3000);
    for (int k = 0; k < 300; ++k) {
        std::string bytes(static_cast<std::size_t>(length(rng)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(byte(rng));
        // Biased towards command starts so the parsers are exercised.
        for (std::size_t i = 0; i < bytes.size(); i += 7)
            bytes[i] = "\x1b\x1d\x1c\x10\n"[i % 5];
        const Printed p = print(bytes, kPaper80mm);
        ASSERT_GE(p.length, 1) << k;
        ASSERT_LE(p.length, kMaxPreviewDots) << k;
        for (const PlacedGlyph& g : p.canvas.glyphs)
            ASSERT_TRUE(g.x >= 0 && g.x < kPaper80mm.dots && g.y >= 0) << k;
    }
}

TEST(EscPosInterpreter, RunawayFeedsStopAtTheLongestPaper)
{
    std::string manyFeeds;
    for (int i = 0; i < 2000; ++i)
        manyFeeds += ESC + "d\xff";
    const std::string cases[] = {ESC + "*\x21\xff\xff",
                                 GS + "v0\0\xff\xff\xff\xff"s,
                                 GS + "8L\xff\xff\xff\xff",
                                 std::string(200000, '\n'),
                                 manyFeeds,
                                 ESC + "3\xff" + std::string(1000, 'X'),
                                 std::string(20000, '\x10') + ESC + "J\xff"};
    for (const std::string& bytes : cases) {
        const Printed p = print(bytes);
        EXPECT_LE(p.length, kMaxPreviewDots) << escaped(bytes.substr(0, 12));
    }
    EXPECT_EQ(paperLengthOf(std::string(200000, '\n'), kPaper58mm), kMaxPreviewDots);
}
