#include "engine/escposinterpreter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tanko {

namespace {

constexpr std::uint8_t HT = 0x09;
constexpr std::uint8_t LF = 0x0a;
constexpr std::uint8_t CR = 0x0d;
constexpr std::uint8_t DLE = 0x10;
constexpr std::uint8_t ESC = 0x1b;
constexpr std::uint8_t FS = 0x1c;
constexpr std::uint8_t GS = 0x1d;

constexpr int kDefaultLineSpacing = 30;        // ESC 2: 3.75 mm at 8 dots per mm
constexpr int kCutMargin = 6;                  // blank paper either side of the cut
constexpr int kCutLine = 2;                    // rows the cut itself takes
constexpr std::size_t kMaxItemsPerLine = 4096; // the printer's line buffer is finite too

struct Mode {
    bool fontB = false;
    bool emphasized = false;
    bool doubleStrike = false;
    bool reverse = false;
    int widthMul = 1;
    int heightMul = 1;
    int underline = 0; // dots
    int charSpacing = 0;
};

// Something waiting in the line buffer: a character cell or a bit image.
struct Item {
    int x = 0;
    int w = 0;
    int h = 0;
    bool isGlyph = false;
    GlyphCell glyph;
    int underline = 0;
    // bit image: one word per column, bit (bits - 1) is the top dot
    std::vector<std::uint32_t> columns;
    int bits = 0;
    int dotW = 1;
    int dotH = 1;
};

// Draws nothing: for measuring the paper.
class BlankCanvas final : public PaperCanvas {
public:
    void glyph(int, int, const GlyphCell&) override {}
    void dots(int, int, int, int) override {}
    void cut(int, int) override {}
};

class Interpreter {
public:
    Interpreter(std::string_view bytes, const PaperProfile& paper, PaperCanvas& canvas)
        : m_in(bytes)
        , m_paper(paper)
        , m_width(paper.dots)
        , m_canvas(canvas)
    {
    }

    int paperLength() const { return std::max(1, std::min(m_y, kMaxPreviewDots)); }

    void run()
    {
        while (m_pos < m_in.size() && m_y < kMaxPreviewDots) {
            const std::uint8_t b = at(0);
            switch (b) {
            case LF:
                ++m_pos;
                printLine(m_lineSpacing);
                break;
            case CR:
                ++m_pos;
                // CR LF is one line end; a lone CR prints like LF.
                if (m_pos < m_in.size() && at(0) == LF)
                    break;
                printLine(m_lineSpacing);
                break;
            case HT:
                ++m_pos;
                tab();
                break;
            case ESC:
                escape();
                break;
            case GS:
                group();
                break;
            case FS:
                fontCommand();
                break;
            case DLE:
                realtime();
                break;
            default:
                ++m_pos;
                if (b >= 0x20)
                    character(b);
            }
        }
        if (!m_line.empty() && m_y < kMaxPreviewDots)
            printLine(0);
    }

private:
    std::uint8_t at(std::size_t k) const { return static_cast<std::uint8_t>(m_in[m_pos + k]); }

    // True when n bytes are there; a truncated sequence ends the stream.
    bool have(std::uint64_t n)
    {
        if (m_in.size() - m_pos >= n)
            return true;
        m_pos = m_in.size();
        return false;
    }

    void skip(std::uint64_t n) { m_pos = m_in.size() - m_pos >= n ? m_pos + static_cast<std::size_t>(n) : m_in.size(); }

    void escape()
    {
        if (!have(2))
            return;
        const std::uint8_t cmd = at(1);
        switch (cmd) {
        case '@': // initialize: the unprinted line is discarded
            m_line.clear();
            m_x = 0;
            m_mode = Mode{};
            m_lineSpacing = kDefaultLineSpacing;
            m_align = 0;
            skip(2);
            return;
        case '2':
            m_lineSpacing = kDefaultLineSpacing;
            skip(2);
            return;
        case 'i':
        case 'm':
            skip(2);
            cut(0);
            return;
        case '*':
            bitImage();
            return;
        case 'D': // tab stops, NUL-terminated (at most 32)
            for (std::size_t k = 2; k < 35; ++k) {
                if (m_pos + k >= m_in.size() || at(k) == 0) {
                    skip(k + 1);
                    return;
                }
            }
            skip(35);
            return;
        case '&':
            userCharacters();
            return;
        case '(':
            if (have(5))
                skip(5 + at(3) + 256u * at(4));
            return;
        case '$':
        case '\\':
            if (!have(4))
                return;
            position(cmd == '$', at(2) + 256 * at(3));
            skip(4);
            return;
        case 'c':
            skip(4);
            return;
        case 'p':
            skip(5);
            return;
        case 'W':
            skip(10);
            return;
        case '!':
        case '-':
        case '3':
        case 'E':
        case 'G':
        case 'M':
        case ' ':
        case 'a':
        case 'J':
        case 'd':
        case 'R':
        case 't':
        case 'U':
        case 'V':
        case '{':
        case '=':
        case 'T':
        case 'e':
        case 'r':
        case '%':
        case '?':
        case 'u':
            if (!have(3))
                return;
            parameter(cmd, at(2));
            skip(3);
            return;
        default:
            skip(2);
            return;
        }
    }

    void parameter(std::uint8_t cmd, std::uint8_t n)
    {
        switch (cmd) {
        case '!': // all attributes at once
            m_mode.fontB = n & 0x01;
            m_mode.emphasized = n & 0x08;
            m_mode.heightMul = n & 0x10 ? 2 : 1;
            m_mode.widthMul = n & 0x20 ? 2 : 1;
            m_mode.underline = n & 0x80 ? 1 : 0;
            break;
        case '-':
            if (n <= 2 || (n >= 48 && n <= 50))
                m_mode.underline = n % 48;
            break;
        case '3':
            m_lineSpacing = n;
            break;
        case 'E':
            m_mode.emphasized = n & 1;
            break;
        case 'G':
            m_mode.doubleStrike = n & 1;
            break;
        case 'M':
            m_mode.fontB = n & 1;
            break;
        case ' ':
            m_mode.charSpacing = n;
            break;
        case 'a':
            if (n <= 2 || (n >= 48 && n <= 50))
                m_align = n % 48;
            break;
        case 'J':
            printLine(n);
            break;
        case 'd':
            if (n == 0) {
                if (!m_line.empty())
                    printLine(0);
                break;
            }
            for (int k = 0; k < n && m_y < kMaxPreviewDots; ++k)
                printLine(m_lineSpacing);
            break;
        default:
            break; // accepted and ignored (code tables, rotation, panel keys, status...)
        }
    }

    void group()
    {
        if (!have(2))
            return;
        const std::uint8_t cmd = at(1);
        switch (cmd) {
        case '!':
            if (!have(3))
                return;
            m_mode.widthMul = ((at(2) >> 4) & 7) + 1;
            m_mode.heightMul = (at(2) & 7) + 1;
            skip(3);
            return;
        case 'B':
            if (!have(3))
                return;
            m_mode.reverse = at(2) & 1;
            skip(3);
            return;
        case 'V': {
            if (!have(3))
                return;
            const std::uint8_t m = at(2);
            if (m == 65 || m == 66 || m == 97 || m == 98 || m == 103 || m == 104) {
                if (!have(4))
                    return;
                const int feed = m == 65 || m == 66 ? at(3) : 0;
                skip(4);
                cut(feed);
            } else {
                skip(3);
                cut(0);
            }
            return;
        }
        case 'v':
            if (!have(8))
                return;
            raster(at(3), at(4) + 256 * at(5), at(6) + 256 * at(7));
            return;
        case 'k': // bar code: NUL-terminated for m <= 6, counted above
            if (!have(3))
                return;
            if (at(2) <= 6) {
                const auto end = m_in.find('\0', m_pos + 3);
                m_pos = end == std::string_view::npos ? m_in.size() : end + 1;
            } else if (have(4)) {
                skip(4u + at(3));
            }
            return;
        case '(':
            if (have(5))
                skip(5 + at(3) + 256u * at(4));
            return;
        case '8':
            if (have(7))
                skip(7
                     + (std::uint64_t(at(3)) | std::uint64_t(at(4)) << 8 | std::uint64_t(at(5)) << 16
                        | std::uint64_t(at(6)) << 24));
            return;
        case '*':
            if (have(4))
                skip(4 + std::uint64_t(at(2)) * at(3) * 8);
            return;
        case 'L':
        case 'W':
        case 'P':
        case '$':
        case '\\':
            skip(4);
            return;
        case '^':
            skip(5);
            return;
        case 'H':
        case 'f':
        case 'h':
        case 'w':
        case 'a':
        case 'b':
        case 'r':
        case 'I':
        case '/':
        case 'E':
        case 'T':
        case 'Z':
        case 'j':
            skip(3);
            return;
        default:
            skip(2);
            return;
        }
    }

    void fontCommand()
    {
        if (!have(2))
            return;
        switch (at(1)) {
        case '!':
        case '-':
        case 'C':
        case 'W':
            skip(3);
            return;
        case 'S':
        case 'p':
            skip(4);
            return;
        case '2':
            skip(76);
            return;
        case '(':
            if (have(5))
                skip(5 + at(3) + 256u * at(4));
            return;
        case 'q': { // define NV bit images: n blocks of xL xH yL yH and data
            if (!have(3))
                return;
            const int count = at(2);
            skip(3);
            for (int k = 0; k < count && m_pos < m_in.size(); ++k) {
                if (!have(4))
                    return;
                skip(4 + std::uint64_t(at(0) + 256u * at(1)) * (at(2) + 256u * at(3)) * 8);
            }
            return;
        }
        default:
            skip(2);
            return;
        }
    }

    void realtime()
    {
        if (!have(2))
            return;
        switch (at(1)) {
        case 0x04:
        case 0x05:
            skip(3);
            return;
        case 0x14:
            skip(5);
            return;
        default:
            skip(1);
            return;
        }
    }

    void userCharacters()
    {
        if (!have(5))
            return;
        const std::uint64_t height = at(2);
        const int first = at(3), last = at(4);
        skip(5);
        for (int c = first; c <= last && m_pos < m_in.size(); ++c)
            skip(1 + height * at(0));
    }

    void position(bool absolute, int value)
    {
        const int x = absolute ? value : m_x + static_cast<std::int16_t>(value);
        if (x >= 0 && x < m_width)
            m_x = x;
    }

    CharacterCell cell() const { return m_mode.fontB ? m_paper.fontB : m_paper.fontA; }

    void tab()
    {
        const int stop = 8 * (cell().width + m_mode.charSpacing) * m_mode.widthMul;
        m_x = std::min(m_width, (m_x / stop + 1) * stop);
    }

    void character(std::uint8_t b)
    {
        Item item;
        item.isGlyph = true;
        GlyphCell& g = item.glyph;
        g.code = b;
        g.cell = cell();
        g.bold = m_mode.emphasized || m_mode.doubleStrike;
        g.widthMul = m_mode.widthMul;
        g.heightMul = m_mode.heightMul;
        g.advance = g.width() + m_mode.charSpacing * m_mode.widthMul;
        g.reverse = m_mode.reverse;
        if (m_x + g.width() > m_width && m_x > 0)
            printLine(m_lineSpacing); // wraps like the printer: the full line prints first
        item.x = m_x;
        item.w = g.advance;
        item.h = g.height();
        item.underline = m_mode.underline;
        m_x += item.w;
        add(std::move(item));
    }

    void bitImage()
    {
        if (!have(3))
            return;
        const int m = at(2);
        const int bytesPerColumn = m == 32 || m == 33 ? 3 : m == 0 || m == 1 ? 1 : 0;
        if (bytesPerColumn == 0) { // unknown mode: what follows is ordinary data
            skip(3);
            return;
        }
        if (!have(5))
            return;
        const std::size_t columns = at(3) + 256u * at(4);
        skip(5);
        Item item;
        item.bits = 8 * bytesPerColumn;
        item.dotW = m == 0 || m == 32 ? 2 : 1;
        item.dotH = bytesPerColumn == 1 ? 3 : 1;
        item.x = m_x;
        item.h = item.bits * item.dotH;
        const std::size_t available = std::min(columns, (m_in.size() - m_pos) / bytesPerColumn);
        // Columns past the right edge are dropped, as the printer does.
        const std::size_t fits = static_cast<std::size_t>(std::max(0, (m_width - m_x) / item.dotW));
        for (std::size_t col = 0; col < std::min(available, fits); ++col) {
            std::uint32_t word = 0;
            for (int k = 0; k < bytesPerColumn; ++k)
                word = word << 8 | at(col * bytesPerColumn + static_cast<std::size_t>(k));
            item.columns.push_back(word);
        }
        skip(columns * bytesPerColumn);
        item.w = static_cast<int>(item.columns.size()) * item.dotW;
        m_x += item.w;
        if (!item.columns.empty())
            add(std::move(item));
    }

    // GS v 0: raster image, printed straight away below what is there.
    void raster(int m, int widthBytes, int height)
    {
        skip(8);
        if (!m_line.empty())
            printLine(m_lineSpacing);
        const int dotW = m & 1 ? 2 : 1, dotH = m & 2 ? 2 : 1;
        const std::uint64_t size = std::uint64_t(widthBytes) * height;
        const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_in.size() - m_pos));
        const int left = alignShift(widthBytes * 8 * dotW);
        const std::string_view data = m_in.substr(m_pos, available);
        skip(size);
        const int rows = widthBytes == 0 ? height : static_cast<int>((available + widthBytes - 1) / widthBytes);
        for (std::size_t i = 0; i < data.size(); ++i) {
            const int row = static_cast<int>(i / widthBytes), byteX = static_cast<int>(i % widthBytes);
            const auto bits = static_cast<std::uint8_t>(data[i]);
            for (int bit = 0; bit < 8; ++bit)
                if (bits & (0x80 >> bit))
                    m_canvas.dots(left + (byteX * 8 + bit) * dotW, m_y + row * dotH, dotW, dotH);
        }
        m_y += rows * dotH;
    }

    void cut(int feed)
    {
        if (!m_line.empty())
            printLine(m_lineSpacing);
        m_y += feed + kCutMargin;
        m_canvas.cut(m_y, kCutLine);
        m_y += kCutLine + kCutMargin;
    }

    void add(Item&& item)
    {
        m_line.push_back(std::move(item));
        if (m_line.size() >= kMaxItemsPerLine)
            printLine(m_lineSpacing);
    }

    int alignShift(int lineWidth) const
    {
        const int room = std::max(0, m_width - lineWidth);
        return m_align == 1 ? room / 2 : m_align == 2 ? room : 0;
    }

    // Prints the line buffer and feeds by the line spacing or the tallest
    // item, whichever is more. Items of different heights share a baseline.
    void printLine(int spacing)
    {
        int height = 0, right = 0;
        for (const Item& item : m_line) {
            height = std::max(height, item.h);
            right = std::max(right, std::min(m_width, item.x + item.w));
        }
        const int shift = alignShift(right);
        for (const Item& item : m_line) {
            const int left = item.x + shift, top = m_y + height - item.h;
            if (item.isGlyph)
                drawCharacter(item, left, top);
            else
                drawBitImage(item, left, top);
        }
        m_line.clear();
        m_x = 0;
        m_y += std::max(spacing, height);
    }

    void drawCharacter(const Item& item, int left, int top)
    {
        m_canvas.glyph(left, top, item.glyph);
        // Reverse printing leaves the underline out.
        if (item.underline > 0 && !item.glyph.reverse)
            m_canvas.dots(left, top + item.h - item.underline, item.w, item.underline);
    }

    void drawBitImage(const Item& item, int left, int top)
    {
        for (std::size_t col = 0; col < item.columns.size(); ++col)
            for (int bit = 0; bit < item.bits; ++bit)
                if (item.columns[col] >> (item.bits - 1 - bit) & 1u)
                    m_canvas.dots(left + static_cast<int>(col) * item.dotW, top + bit * item.dotH, item.dotW,
                                  item.dotH);
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    const PaperProfile& m_paper;
    int m_width;
    PaperCanvas& m_canvas;
    Mode m_mode;
    int m_lineSpacing = kDefaultLineSpacing;
    int m_align = 0;
    std::vector<Item> m_line;
    int m_x = 0;
    int m_y = 0;
};

} // namespace

int printOnCanvas(std::string_view bytes, const PaperProfile& paper, PaperCanvas& canvas)
{
    Interpreter interpreter(bytes, paper, canvas);
    interpreter.run();
    return interpreter.paperLength();
}

int paperLengthOf(std::string_view bytes, const PaperProfile& paper)
{
    BlankCanvas blank;
    return printOnCanvas(bytes, paper, blank);
}

} // namespace tanko
