#include "core/preview.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace tanko {

int paperDotsForLineLength(int jml_garis)
{
    return jml_garis <= 32 ? kPaperDots58mm : kPaperDots80mm;
}

namespace {

constexpr std::uint8_t HT = 0x09;
constexpr std::uint8_t LF = 0x0a;
constexpr std::uint8_t CR = 0x0d;
constexpr std::uint8_t DLE = 0x10;
constexpr std::uint8_t ESC = 0x1b;
constexpr std::uint8_t FS = 0x1c;
constexpr std::uint8_t GS = 0x1d;

constexpr int kDefaultLineSpacing = 30; // ESC 2: 3.75 mm at 8 dots per mm
constexpr int kCutMargin = 6;           // blank paper either side of the drawn cut
constexpr int kCutDash = 6;
constexpr std::size_t kMaxItemsPerLine = 4096; // the printer's line buffer is finite too
constexpr std::uint8_t kInk = 0;                 // grey level of a printed dot

struct CellSize {
    int w;
    int h;
};
constexpr CellSize kFontA{12, 24};
constexpr CellSize kFontB{9, 17};

// Code page 437, bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Box-drawing bytes 0xB3-0xDA: strokes towards left, right, up and down
// (0 none, 1 single, 2 double). Drawn as strokes, not font glyphs, so that
// neighbouring cells join without gaps.
constexpr char kBoxArms[] = "0011101120111022100220012022002220022020102020101001011011101101011111001111"
                            "0211012202200202222022020222220022222210112022011102012002100201010211222211"
                            "10100101";
static_assert(sizeof(kBoxArms) - 1 == 4 * (0xDA - 0xB3 + 1));

// One byte per dot, row by row, 1 = printed.
using Mask = std::vector<std::uint8_t>;

void fillMask(Mask& m, CellSize c, int x0, int x1, int y0, int y1)
{
    for (int y = std::max(0, y0); y < std::min(c.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.w, x1); ++x)
            m[static_cast<std::size_t>(y * c.w + x)] = 1;
}

void drawBoxMask(Mask& m, CellSize c, const char* arms)
{
    const int left = arms[0] - '0', right = arms[1] - '0', up = arms[2] - '0', down = arms[3] - '0';
    const int th = std::max(1, c.h / 12); // horizontal stroke thickness
    const int tv = std::max(1, c.w / 6);  // vertical stroke thickness
    const int hs = c.h / 2 - th / 2;      // row of a single horizontal stroke
    const int vs = c.w / 2 - tv / 2;      // column of a single vertical stroke
    // The horizontal arms reach across the vertical strokes and the other way
    // round, so the strokes meet.
    const int vWeight = std::max(up, down), hWeight = std::max(left, right);
    const int jx0 = vWeight == 2 ? vs - tv : vs, jx1 = vWeight == 2 ? vs + 2 * tv : vs + tv;
    const int jy0 = hWeight == 2 ? hs - th : hs, jy1 = hWeight == 2 ? hs + 2 * th : hs + th;
    auto horizontal = [&](int weight, int x0, int x1) {
        if (weight == 1)
            fillMask(m, c, x0, x1, hs, hs + th);
        else if (weight == 2) {
            fillMask(m, c, x0, x1, hs - th, hs);
            fillMask(m, c, x0, x1, hs + th, hs + 2 * th);
        }
    };
    auto vertical = [&](int weight, int y0, int y1) {
        if (weight == 1)
            fillMask(m, c, vs, vs + tv, y0, y1);
        else if (weight == 2) {
            fillMask(m, c, vs - tv, vs, y0, y1);
            fillMask(m, c, vs + tv, vs + 2 * tv, y0, y1);
        }
    };
    horizontal(left, 0, jx1);
    horizontal(right, jx0, c.w);
    vertical(up, 0, jy1);
    vertical(down, jy0, c.h);
}

// Shades and blocks, also drawn so that they tile.
bool drawBlockMask(Mask& m, CellSize c, std::uint8_t b)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            bool on = false;
            switch (b) {
            case 0xB0: on = x % 2 == 0 && y % 2 == 0; break;
            case 0xB1: on = (x + y) % 2 == 0; break;
            case 0xB2: on = !(x % 2 == 1 && y % 2 == 1); break;
            case 0xDB: on = true; break;
            case 0xDC: on = y >= c.h / 2; break;
            case 0xDD: on = x < c.w / 2; break;
            case 0xDE: on = x >= c.w / 2; break;
            case 0xDF: on = y < c.h / 2; break;
            default: return false;
            }
            m[static_cast<std::size_t>(y * c.w + x)] = on ? 1 : 0;
        }
    return true;
}

QFont glyphFont(bool bold)
{
    static const QString family = [] {
        const QString dejaVu = QStringLiteral("DejaVu Sans Mono");
        return QFontDatabase::families().contains(dejaVu) ? dejaVu
                                                          : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }();
    QFont font(family);
    font.setPixelSize(64);
    font.setBold(bold);
    font.setStyleHint(QFont::Monospace);
    return font;
}

void drawFontMask(Mask& m, CellSize c, char16_t ch, bool bold)
{
    // Fonts need the GUI application's font database; without one the cell stays blank.
    if (ch == u' ' || ch == 0x00A0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QImage img(c.w, c.h, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        const QFont font = glyphFont(bold);
        const QFontMetricsF metrics(font);
        QPainter painter(&img);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Stretch the font's advance and full height onto the printer's cell.
        painter.scale(c.w / metrics.horizontalAdvance(QLatin1Char('M')), c.h / (metrics.ascent() + metrics.descent()));
        painter.drawText(QPointF(0, metrics.ascent()), QString(QChar(ch)));
    }
    for (int y = 0; y < c.h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < c.w; ++x)
            m[static_cast<std::size_t>(y * c.w + x)] = qGray(row[x]) < 128 ? 1 : 0;
    }
}

char16_t unicodeOf(std::uint8_t b)
{
    if (b >= 0x80)
        return kCp437High[b - 0x80];
    return b == 0x7F ? char16_t(0x2302) : char16_t(b);
}

// Masks are made once per byte, font and weight, and live for the program.
const Mask& glyphMask(std::uint8_t b, bool fontB, bool bold)
{
    static std::mutex mutex;
    static std::array<Mask, 4 * 256> cache;
    const std::lock_guard lock(mutex);
    Mask& m = cache[static_cast<std::size_t>((fontB ? 256 : 0) + (bold ? 512 : 0) + b)];
    if (m.empty()) {
        const CellSize c = fontB ? kFontB : kFontA;
        m.assign(static_cast<std::size_t>(c.w * c.h), 0);
        if (b >= 0xB3 && b <= 0xDA)
            drawBoxMask(m, c, kBoxArms + 4 * (b - 0xB3));
        else if (!drawBlockMask(m, c, b))
            drawFontMask(m, c, unicodeOf(b), bold);
    }
    return m;
}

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
    // character
    const Mask* mask = nullptr;
    CellSize cell{};
    int widthMul = 1;
    int heightMul = 1;
    int underline = 0;
    bool reverse = false;
    // bit image: one word per column, bit (bits - 1) is the top dot
    std::vector<std::uint32_t> columns;
    int bits = 0;
    int dotW = 1;
    int dotH = 1;
};

// Runs through the stream twice: once to learn the paper length, then to
// draw into a picture of that size (growing a raster line by line costs
// more than the second parse).
class Renderer {
public:
    Renderer(std::string_view bytes, int width, QImage* canvas = nullptr) : m_in(bytes), m_width(width)
    {
        if (canvas) {
            m_bits = canvas->bits();
            m_stride = canvas->bytesPerLine();
            m_rows = canvas->height();
        }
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
            case ESC: escape(); break;
            case GS: group(); break;
            case FS: fontCommand(); break;
            case DLE: realtime(); break;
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

    void skip(std::uint64_t n)
    {
        m_pos = m_in.size() - m_pos >= n ? m_pos + static_cast<std::size_t>(n) : m_in.size();
    }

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
        case '*': bitImage(); return;
        case 'D': // tab stops, NUL-terminated (at most 32)
            for (std::size_t k = 2; k < 35; ++k) {
                if (m_pos + k >= m_in.size() || at(k) == 0) {
                    skip(k + 1);
                    return;
                }
            }
            skip(35);
            return;
        case '&': userCharacters(); return;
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
        case 'c': skip(4); return;
        case 'p': skip(5); return;
        case 'W': skip(10); return;
        case '!': case '-': case '3': case 'E': case 'G': case 'M': case ' ': case 'a': case 'J': case 'd':
        case 'R': case 't': case 'U': case 'V': case '{': case '=': case 'T': case 'e': case 'r': case '%':
        case '?': case 'u':
            if (!have(3))
                return;
            parameter(cmd, at(2));
            skip(3);
            return;
        default: skip(2); return;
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
        case '3': m_lineSpacing = n; break;
        case 'E': m_mode.emphasized = n & 1; break;
        case 'G': m_mode.doubleStrike = n & 1; break;
        case 'M': m_mode.fontB = n & 1; break;
        case ' ': m_mode.charSpacing = n; break;
        case 'a':
            if (n <= 2 || (n >= 48 && n <= 50))
                m_align = n % 48;
            break;
        case 'J': printLine(n); break;
        case 'd':
            if (n == 0) {
                if (!m_line.empty())
                    printLine(0);
                break;
            }
            for (int k = 0; k < n && m_y < kMaxPreviewDots; ++k)
                printLine(m_lineSpacing);
            break;
        default: break; // accepted and ignored (code tables, rotation, panel keys, status...)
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
                skip(7 + (std::uint64_t(at(3)) | std::uint64_t(at(4)) << 8 | std::uint64_t(at(5)) << 16 |
                          std::uint64_t(at(6)) << 24));
            return;
        case '*':
            if (have(4))
                skip(4 + std::uint64_t(at(2)) * at(3) * 8);
            return;
        case 'L': case 'W': case 'P': case '$': case '\\': skip(4); return;
        case '^': skip(5); return;
        case 'H': case 'f': case 'h': case 'w': case 'a': case 'b': case 'r': case 'I': case '/': case 'E':
        case 'T': case 'Z': case 'j': skip(3); return;
        default: skip(2); return;
        }
    }

    void fontCommand()
    {
        if (!have(2))
            return;
        switch (at(1)) {
        case '!': case '-': case 'C': case 'W': skip(3); return;
        case 'S': case 'p': skip(4); return;
        case '2': skip(76); return;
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
        default: skip(2); return;
        }
    }

    void realtime()
    {
        if (!have(2))
            return;
        switch (at(1)) {
        case 0x04: case 0x05: skip(3); return;
        case 0x14: skip(5); return;
        default: skip(1); return;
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

    CellSize cell() const { return m_mode.fontB ? kFontB : kFontA; }

    void tab()
    {
        const int stop = 8 * (cell().w + m_mode.charSpacing) * m_mode.widthMul;
        m_x = std::min(m_width, (m_x / stop + 1) * stop);
    }

    void character(std::uint8_t b)
    {
        const CellSize c = cell();
        const int glyphW = c.w * m_mode.widthMul;
        if (m_x + glyphW > m_width && m_x > 0)
            printLine(m_lineSpacing); // wraps like the printer: the full line prints first
        Item item;
        item.x = m_x;
        item.w = glyphW + m_mode.charSpacing * m_mode.widthMul;
        item.h = c.h * m_mode.heightMul;
        item.mask = &glyphMask(b, m_mode.fontB, m_mode.emphasized || m_mode.doubleStrike);
        item.cell = c;
        item.widthMul = m_mode.widthMul;
        item.heightMul = m_mode.heightMul;
        item.underline = m_mode.underline;
        item.reverse = m_mode.reverse;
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
                    fillDots(left + (byteX * 8 + bit) * dotW, m_y + row * dotH, dotW, dotH);
        }
        m_y += rows * dotH;
    }

    void cut(int feed)
    {
        if (!m_line.empty())
            printLine(m_lineSpacing);
        m_y += feed + kCutMargin;
        for (int x = 0; x < m_width; x += 2 * kCutDash)
            fillDots(x, m_y, kCutDash, 2);
        m_y += 2 + kCutMargin;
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
            const int top = m_y + height - item.h;
            if (item.mask)
                drawCharacter(item, item.x + shift, top);
            else
                drawBitImage(item, item.x + shift, top);
        }
        m_line.clear();
        m_x = 0;
        m_y += std::max(spacing, height);
    }

    void drawCharacter(const Item& item, int left, int top)
    {
        const int glyphW = item.cell.w * item.widthMul;
        const int x0 = std::max(0, -left), x1 = std::min(item.w, m_width - left);
        for (int y = std::max(0, -top); y < std::min(item.h, m_rows - top); ++y) {
            const std::uint8_t* mask = item.mask->data() + (y / item.heightMul) * item.cell.w;
            std::uint8_t* dots = dotRow(top + y) + left;
            for (int x = x0; x < x1; ++x) {
                const bool ink = x < glyphW && mask[x / item.widthMul];
                if (ink != item.reverse)
                    dots[x] = kInk;
            }
        }
        if (item.underline > 0 && !item.reverse)
            fillDots(left, top + item.h - item.underline, item.w, item.underline);
    }

    void drawBitImage(const Item& item, int left, int top)
    {
        for (std::size_t col = 0; col < item.columns.size(); ++col)
            for (int bit = 0; bit < item.bits; ++bit)
                if (item.columns[col] >> (item.bits - 1 - bit) & 1u)
                    fillDots(left + static_cast<int>(col) * item.dotW, top + bit * item.dotH, item.dotW, item.dotH);
    }

    std::uint8_t* dotRow(int y) { return m_bits + static_cast<qsizetype>(y) * m_stride; }

    // Prints the dots of a rectangle, clipped to the paper (nothing while measuring).
    void fillDots(int x0, int y0, int w, int h)
    {
        const int xa = std::max(0, x0), xb = std::min(m_width, x0 + w);
        for (int y = std::max(0, y0); y < std::min(m_rows, y0 + h); ++y)
            if (xa < xb)
                std::fill(dotRow(y) + xa, dotRow(y) + xb, kInk);
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    int m_width;
    Mode m_mode;
    int m_lineSpacing = kDefaultLineSpacing;
    int m_align = 0;
    std::vector<Item> m_line;
    int m_x = 0;
    int m_y = 0;
    // The canvas: 8-bit grey rows, none while measuring.
    std::uint8_t* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_rows = 0;
};

} // namespace

QImage renderReceiptPreview(std::string_view bytes, int paperDots)
{
    if (paperDots < 8 || paperDots > 4096)
        throw std::invalid_argument("preview paper width out of range: " + std::to_string(paperDots) + " dots");
    Renderer measure(bytes, paperDots);
    measure.run();
    QImage paper(paperDots, measure.paperLength(), QImage::Format_Grayscale8);
    paper.fill(0xff);
    Renderer(bytes, paperDots, &paper).run();
    return paper;
}

QImage fitSamplePicture(const QImage& paper, QSize box)
{
    if (box.isEmpty())
        return {};
    QImage out(box, QImage::Format_RGB32);
    out.fill(Qt::white);
    if (paper.isNull())
        return out;
    const QImage scaled = paper.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.drawImage((box.width() - scaled.width()) / 2, 0, scaled);
    return out;
}

} // namespace tanko
