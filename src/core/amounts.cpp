#include "core/amounts.h"

#include "engine/layout.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tanko {

namespace {

bool isBlank(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char('\t');
}

qsizetype skipBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

} // namespace

bool tryReadDecimal(const QString& text, const RegionalSettings& rs, float& value)
{
    // Validate by hand against the locale's separator, then hand a normalised
    // ASCII form to from_chars, which ignores the C locale that QApplication
    // has switched to the user's.
    std::string ascii;
    qsizetype i = skipBlanks(text);
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool seenSeparator = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (isDigit(ch)) {
            ascii += char(ch.unicode());
            ++mantissaDigits;
        } else if (ch == rs.decimalSeparator && !seenSeparator) {
            ascii += '.';
            seenSeparator = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ascii += 'e';
        ++i;
        if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ascii += char(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits)
            ascii += char(text[i].unicode());
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;

    float parsed = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return false;
    value = parsed;
    return true;
}

float readLitres(const QString& text, const RegionalSettings& rs)
{
    float litres = 0;
    if (tryReadDecimal(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), rs, litres))
        return litres;
    if (tryReadDecimal(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')), rs, litres))
        return litres;
    // Where the system's decimal mark is neither of the two (U+066B in Arabic),
    // the tries above read only whole numbers and that mark: "," and "." then
    // stand for it, as each stands for the other above.
    const QChar own = rs.decimalSeparator;
    if (own != QLatin1Char(',') && own != QLatin1Char('.')
        && tryReadDecimal(QString(text).replace(QLatin1Char(','), own).replace(QLatin1Char('.'), own), rs, litres))
        return litres;
    return 0;
}

bool tryReadWhole(const QString& text, std::int32_t& value)
{
    return TryStrToInt(text.mid(skipBlanks(text)).toStdString(), value);
}

std::int32_t readPrice(const QString& text)
{
    std::int32_t price = 0;
    if (tryReadWhole(QString(text).remove(QLatin1Char('.')), price))
        return price;
    if (tryReadWhole(QString(text).remove(QLatin1Char(',')), price))
        return price;
    return 0;
}

std::int32_t readRupiah(const QString& text)
{
    std::int32_t amount = 0;
    return tryReadWhole(QString(text).remove(QLatin1Char('.')), amount) ? amount : 0;
}

QString formatRupiah(double value)
{
    // std::round rounds halves away from zero; 'f' with no decimals then
    // spells out the exact integer, however large, in ASCII digits under any
    // locale. The grouping mark is "." whatever the system uses: readRupiah
    // must read the amount back, and the printer must get plain ASCII.
    const double rounded = std::round(value);
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    for (qsizetype pos = digits.size() - 3; pos > 0; pos -= 3)
        digits.insert(pos, QLatin1Char('.'));
    if (rounded < 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

double computeTotal(const QString& litres, const QString& price, const RegionalSettings& rs)
{
    return double(readPrice(price)) * double(readLitres(litres, rs));
}

QString totalText(const QString& litres, const QString& price, const RegionalSettings& rs)
{
    return formatRupiah(computeTotal(litres, price, rs));
}

QString changeText(const QString& total, const QString& cash)
{
    return formatRupiah(double(readRupiah(cash)) - double(readRupiah(total)));
}

} // namespace tanko
