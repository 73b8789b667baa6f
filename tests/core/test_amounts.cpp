#include "core/amounts.h"
#include "core/datetime.h"
#include "core/global.h"
#include "core/regional.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tanko;

namespace {

RegionalSettings indonesian()
{
    return RegionalSettings::fromLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
}

RegionalSettings american()
{
    return RegionalSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Systems whose separators differ from the rupiah form in every way that
// matters: decimal ",", "." or Arabic U+066B; grouping ",", ".", a narrow
// no-break space, a right single quote or Arabic U+066C; digits of another
// script.
struct NamedLocale {
    const char* name;
    QLocale locale;
};

const NamedLocale kLocales[] = {
    {"C", QLocale(QLocale::C)},
    {"id_ID", QLocale(QLocale::Indonesian, QLocale::Indonesia)},
    {"fr_FR", QLocale(QLocale::French, QLocale::France)},
    {"de_CH", QLocale(QLocale::German, QLocale::Switzerland)},
    {"ar_EG", QLocale(QLocale::Arabic, QLocale::Egypt)},
    {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
};

bool isPlainAscii(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() > 0x7e || ch.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

TEST(RegionalSettings, SeparatorsComeFromTheLocale)
{
    const RegionalSettings id = indonesian();
    EXPECT_EQ(id.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(id.groupSeparator, QLatin1Char('.'));

    const RegionalSettings us = american();
    EXPECT_EQ(us.decimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(us.groupSeparator, QLatin1Char(','));
    EXPECT_EQ(us.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(us.timeSeparator, QLatin1Char(':'));

    const RegionalSettings de = RegionalSettings::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(de.timeSeparator, QLatin1Char(':'));
}

TEST(RegionalSettings, DirectionMarksAreNoSeparators)
{
    // "d", U+200F, "/", "M", U+200F, "/", "yyyy": the right-to-left mark
    // before each "/" is not the separator.
    const RegionalSettings ar = RegionalSettings::fromLocale(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(ar.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(ar.timeSeparator, QLatin1Char(':'));
    EXPECT_EQ(tanggalText(QDateTime(QDate(2018, 5, 10), QTime(13, 9)), ar), QStringLiteral("10/05/2018"));
}

// Every example must come out the same under every system's separators.
struct TotalCase {
    const char* litres;
    const char* price;
    const char* total;
};

class TotalUnderLocale : public ::testing::TestWithParam<NamedLocale> {
protected:
    RegionalSettings rs() const { return RegionalSettings::fromLocale(GetParam().locale); }
};

TEST_P(TotalUnderLocale, Examples)
{
    const TotalCase cases[] = {
        {"12,35", "8.900", "109.915"}, // product just above x.915 because of single precision
        {"12.35", "8.900", "109.915"},
        {"12,35", "8,900", "109.915"},
        {"12", "8900", "106.800"},
        {"11,8", "9400", "110.920"},
        {"2", "10.500", "21.000"},
        {"0,5", "1", "1"}, // half away from zero
        {"-0,5", "1", "-1"},
        {"0,4", "1", "0"},
        {"0,49999999", "1", "1"}, // read as single precision: exactly 0.5
        {" 1,5", "2", "3"},       // leading blanks are allowed
        {"1,5 ", "2", "0"},       // nothing may follow
        {"1E2", "3", "300"},
        {"+2", "3", "6"},
        {"abc", "8.900", "0"},
        {"", "8.900", "0"},
        {"12,3 L", "8.900", "0"},
        {"1.234,5", "1", "0"},
        {"1,2,3", "1", "0"},
        {"E2", "1", "0"},
        {"2", "8.900,50", "0"},
        {"2", "", "0"},
        {"2", " 7", "14"},
        {"2", "-1.000", "-2.000"},
        {"10000", "1.234.567", "12.345.670.000"}, // beyond 32 bits still groups
        {"2", "3000000000", "0"},                 // price outside 32 bits
    };
    for (const TotalCase& c : cases)
        EXPECT_EQ(totalText(QString::fromUtf8(c.litres), QString::fromUtf8(c.price), rs()), QString::fromUtf8(c.total))
            << "litres \"" << c.litres << "\", price \"" << c.price << "\"";
}

TEST_P(TotalUnderLocale, ChangeReadsDotGroupingOnly)
{
    const struct {
        const char* total;
        const char* cash;
        const char* change;
    } cases[] = {
        {"109.915", "100.000", "-9.915"},   {"109.915", "150.000", "40.085"},
        {"109.915", "150,000", "-109.915"}, // comma grouping is not read here
        {"abc", "1.000", "1.000"},          {"0", "0", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changeText(QString::fromUtf8(c.total), QString::fromUtf8(c.cash)), QString::fromUtf8(c.change))
            << c.total << " / " << c.cash;
}

TEST_P(TotalUnderLocale, ReadsItsOwnTotalBack)
{
    // The total as the window writes it, then the change computed from it.
    const QString total = totalText(QStringLiteral("12,35"), QStringLiteral("8.900"), rs());
    EXPECT_EQ(total, QStringLiteral("109.915"));
    EXPECT_EQ(changeText(total, QStringLiteral("150.000")), QStringLiteral("40.085"));
    const QString big = totalText(QStringLiteral("1000"), QStringLiteral("1.234.567"), rs());
    EXPECT_EQ(big, QStringLiteral("1.234.567.000"));
    EXPECT_TRUE(isPlainAscii(big));
    EXPECT_EQ(readRupiah(totalText(QStringLiteral("2"), QStringLiteral("-1.000"), rs())), -2000);
}

TEST_P(TotalUnderLocale, TheSystemsOwnDecimalMarkReadsToo)
{
    const QString ownMark = QString(rs().decimalSeparator);
    EXPECT_EQ(totalText(QStringLiteral("12") + ownMark + QStringLiteral("35"), QStringLiteral("8.900"), rs()),
              QStringLiteral("109.915"));
    EXPECT_EQ(totalText(QStringLiteral("1") + ownMark + QStringLiteral("2") + ownMark + QStringLiteral("3"),
                        QStringLiteral("1"), rs()),
              QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Locales, TotalUnderLocale, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Amounts, RupiahFormat)
{
    EXPECT_EQ(formatRupiah(109915), QStringLiteral("109.915"));
    EXPECT_EQ(formatRupiah(0), QStringLiteral("0"));
    EXPECT_EQ(formatRupiah(-0.4), QStringLiteral("0"));
    EXPECT_EQ(formatRupiah(-9915), QStringLiteral("-9.915"));
    EXPECT_EQ(formatRupiah(1234567), QStringLiteral("1.234.567"));
    EXPECT_EQ(formatRupiah(999.5), QStringLiteral("1.000"));
    EXPECT_EQ(formatRupiah(123), QStringLiteral("123"));
}

TEST(Amounts, LitresKeepSinglePrecisionInTheProduct)
{
    // 12.35 is held as 12.3500003815, so the product sits above 109915.
    const double total = computeTotal(QStringLiteral("12,35"), QStringLiteral("8.900"), indonesian());
    EXPECT_DOUBLE_EQ(total, 8900.0 * double(12.35f));
    EXPECT_GT(total, 109915.003);
}

TEST(Amounts, PriceReadsEitherGroupingMark)
{
    EXPECT_EQ(readPrice(QStringLiteral("8.900")), 8900);
    EXPECT_EQ(readPrice(QStringLiteral("8,900")), 8900);
    EXPECT_EQ(readPrice(QStringLiteral("8900")), 8900);
    EXPECT_EQ(readPrice(QStringLiteral("8.900,50")), 0);
    EXPECT_EQ(readPrice(QStringLiteral("-2.147.483.648")), INT32_MIN);
}

TEST(AppGlobal, DayAndMonthNames)
{
    const char* days[] = {"Minggu", "Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu"};
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(TAppGlobal::GetNamaHari(std::uint8_t(d)), QLatin1String(days[d - 1]));
    const char* months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                            "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(TAppGlobal::GetNamaBulan(std::uint8_t(m)), QLatin1String(months[m - 1]));
    for (std::uint8_t outside : {0, 8, 13, 255}) {
        EXPECT_TRUE(TAppGlobal::GetNamaHari(outside).isEmpty()) << int(outside);
        if (outside != 8) {
            EXPECT_TRUE(TAppGlobal::GetNamaBulan(outside).isEmpty()) << int(outside);
        }
    }
}

TEST(AutomaticDateTime, TextsUseNamesAndSeparators)
{
    const RegionalSettings us = american();
    RegionalSettings dots = us;
    dots.dateSeparator = QLatin1Char('.');
    dots.timeSeparator = QLatin1Char('.');

    const QDateTime saturday(QDate(2025, 12, 13), QTime(9, 5, 7));
    EXPECT_EQ(hariTanggalText(saturday, us), QStringLiteral("Sabtu, 13 Desember 2025  09:05:07"));
    EXPECT_EQ(hariTanggalText(saturday, dots), QStringLiteral("Sabtu, 13 Desember 2025  09.05.07"));
    EXPECT_EQ(tanggalText(saturday, us), QStringLiteral("13/12/2025"));
    EXPECT_EQ(tanggalText(saturday, dots), QStringLiteral("13.12.2025"));
    EXPECT_EQ(jamText(saturday, us), QStringLiteral("09:05"));
    EXPECT_EQ(jamText(saturday, dots), QStringLiteral("09.05"));

    const QDateTime thursday(QDate(2018, 5, 10), QTime(13, 9, 1));
    EXPECT_EQ(hariTanggalText(thursday, us), QStringLiteral("Kamis, 10 Mei 2018  13:09:01"));
    const QDateTime sunday(QDate(2026, 1, 4), QTime(23, 59, 59));
    EXPECT_EQ(hariTanggalText(sunday, us), QStringLiteral("Minggu, 04 Januari 2026  23:59:59"));
    EXPECT_EQ(tanggalText(sunday, us), QStringLiteral("04/01/2026"));
}
