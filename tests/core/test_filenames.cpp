// File names as the system spells them: POSIX names are bytes, and one that
// is no UTF-8 keeps its bytes through a QString and reaches its file.
#include "core/fileio.h"
#include "core/platform/filenames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace tanko;

#ifndef _WIN32

TEST(FileNames, BytesComeBackAsTheyWere)
{
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"ASCII", "defdata.str", true},
        {"UTF-8 of two, three and four bytes", "\xc3\xa9\xe5\x8f\x8e\xf0\x9f\x98\x80", true},
        {"a four-byte character whose second half is U+DC80", "\xf0\x90\x82\x80", true},
        {"Latin-1", "Struk \xe9.tko", false},
        {"a cut sequence", "a\xe5\x8f", false},
        {"an overlong slash",
         "a\xc0\xaf"
         "b",
         false},
        {"a surrogate in UTF-8", "\xed\xb2\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"a lone continuation byte and 0xff", "\x80\xff", false},
    };
    for (const auto& c : cases) {
        const QString name = platform::fromNativeName(c.bytes);
        EXPECT_EQ(platform::toNativeName(name), c.bytes) << c.what;
        // What is UTF-8 is spelled as Qt spells it, the rest never is.
        EXPECT_EQ(name == QString::fromStdString(c.bytes), c.utf8) << c.what;
    }
}

TEST(FileNames, QtReachesAFileItCannotSpell)
{
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    std::ofstream(folder + "Struk \xe9.tko") << "isi";
    std::ofstream(folder + "Struk \xef\xbf\xbd.tko") << "another file";

    QString error;
    const QString spelled = platform::fromNativeName(folder + "sp\xc3\xa9lled.tko");
    EXPECT_EQ(platform::reachableName(spelled, &error), spelled) << "Qt opens it itself";

    const QString name = platform::fromNativeName(folder + "Struk \xe9.tko");
    EXPECT_TRUE(platform::fileExists(name));
    const QString reachable = platform::reachableName(name, &error);
    QByteArray bytes;
    ASSERT_TRUE(readWholeFile(reachable, bytes, &error)) << error.toStdString();
    EXPECT_EQ(bytes, "isi");

    const QString missing = platform::fromNativeName(folder + "none \xe9.tko");
    EXPECT_FALSE(platform::fileExists(missing));
    EXPECT_TRUE(platform::reachableName(missing, &error).isEmpty());
    EXPECT_EQ(platform::toNativeName(error), folder + "none \xe9.tko: No such file or directory");
}

#endif
