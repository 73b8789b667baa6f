// The journal against real SQLite files in a temporary folder: what is
// recorded comes back byte for byte, a day's account adds up, and no fault of
// the file loses or rewrites what was recorded.
#include "journal/journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#ifndef _WIN32
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace tanko::journal;

namespace {

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
                / ("tanko-journal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }
    std::string file(const char* name = "journal.db") const { return (m_dir / name).string(); }

    fs::path m_dir;
};

Record purchase(std::string number, std::string grade, std::string litres, std::int64_t milli, std::int64_t total,
                std::string day = "2026-12-19")
{
    Record r;
    r.localTime = day + " 08:15:00";
    r.utcTime = day + "T01:15:00Z";
    r.layout = "F1-A";
    r.printer = "Kasir";
    r.channel = "cups";
    r.receiptNumber = std::move(number);
    r.grade = std::move(grade);
    r.litres = std::move(litres);
    r.litresMilli = milli;
    r.total = total;
    r.totalText = std::to_string(total);
    r.form = {"FORMAT1", r.receiptNumber, r.grade, r.litres};
    r.bytes = "\x1b@struk " + r.receiptNumber + "\n";
    return r;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string integrity(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string result =
        sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

void execOn(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST_F(JournalTest, WhatIsRecordedComesBackByteForByte)
{
    Journal j(file());
    Record r = purchase("0042", "Pertalite", "20,05", 20050, 259648);
    r.form = {"FORMAT1", std::string("a\0b", 3), "line\nbreak", "", "\xff\xfe caf\xc3\xa9"};
    r.bytes.clear();
    for (int c = 0; c < 256; ++c)
        r.bytes += static_cast<char>(c);
    const auto id = j.record(r);
    ASSERT_TRUE(id) << j.problem();

    const auto back = j.entry(*id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->record.form, r.form);
    EXPECT_EQ(back->record.bytes, r.bytes);
    EXPECT_EQ(back->record.localTime, r.localTime);
    EXPECT_EQ(back->record.utcTime, r.utcTime);
    EXPECT_EQ(back->record.litresMilli, 20050);
    EXPECT_EQ(back->outcome, Outcome::Unknown);
    EXPECT_FALSE(back->record.reprintOf);

    ASSERT_TRUE(j.setOutcome(*id, Outcome::Printed)) << j.problem();
    EXPECT_EQ(j.entry(*id)->outcome, Outcome::Printed);
    ASSERT_TRUE(j.setOutcome(*id, Outcome::Failed, "Kertas habis"));
    Record again = r;
    again.reprintOf = *id;
    const auto reprint = j.record(again, Outcome::Queued);
    ASSERT_TRUE(reprint);

    const auto lines = j.day("2026-12-19");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].outcome, Outcome::Failed);
    EXPECT_EQ(lines[0].message, "Kertas habis");
    EXPECT_EQ(lines[0].size, 256);
    EXPECT_EQ(lines[1].reprintOf, id);
    EXPECT_EQ(lines[1].outcome, Outcome::Queued);
    EXPECT_TRUE(j.day("2026-12-18").empty());
    EXPECT_FALSE(j.entry(*reprint + 1));
    EXPECT_EQ(integrity(file()), "ok");
}

TEST_F(JournalTest, OutcomeKeywordsRoundTrip)
{
    for (Outcome o :
         {Outcome::Unknown, Outcome::Queued, Outcome::Sent, Outcome::Printed, Outcome::Cancelled, Outcome::Failed})
        EXPECT_EQ(outcomeFromKeyword(keywordOf(o)), o);
    EXPECT_FALSE(outcomeFromKeyword("done"));
}

TEST_F(JournalTest, ReadingNeverCreatesAJournal)
{
    Journal j(file());
    EXPECT_TRUE(j.day("2026-12-19").empty());
    EXPECT_EQ(j.summary("2026-12-19").all.count, 0);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(j.problem().empty());
}

TEST_F(JournalTest, TheDaysAccountAddsUp)
{
    Journal j(file());
    struct Case {
        const char* number;
        const char* grade;
        std::int64_t milli;
        std::int64_t total;
        Outcome outcome;
        bool reprint;
        const char* day;
    };
    const Case cases[] = {
        {"1", "Pertalite", 10000, 100000, Outcome::Printed, false, "2026-12-19"},
        {"2", "Pertalite", 5250, 52500, Outcome::Sent, false, "2026-12-19"},
        {"3", "Pertamax", 20050, 259648, Outcome::Queued, false, "2026-12-19"},
        {"4", "Pertamax", 1000, 12950, Outcome::Failed, false, "2026-12-19"},
        {"5", "Solar", 30000, 204000, Outcome::Cancelled, false, "2026-12-19"},
        {"1", "Pertalite", 10000, 100000, Outcome::Printed, true, "2026-12-19"},
        {"6", "Solar", 40000, 272000, Outcome::Unknown, false, "2026-12-19"},
        {"7", "Solar", 1000, 6800, Outcome::Printed, false, "2026-12-18"},
        {"3", "Pertamax", 20050, 259648, Outcome::Printed, false, "2026-12-19"}, // the same purchase again
        {"2", "Solar", 2000, 13600, Outcome::Printed, false, "2026-12-19"},      // number 2 typed twice
    };
    std::map<std::string, GradeTotal> grades;
    GradeTotal all, failed, cancelled;
    std::int64_t reprints = 0;
    std::optional<std::int64_t> first;
    for (const Case& c : cases) {
        Record r = purchase(c.number, c.grade, "x", c.milli, c.total, c.day);
        if (c.reprint)
            r.reprintOf = first;
        const auto id = j.record(r, c.outcome);
        ASSERT_TRUE(id) << j.problem();
        first = first ? first : id;
        if (std::string(c.day) != "2026-12-19")
            continue;
        if (c.reprint) {
            ++reprints;
            continue;
        }
        GradeTotal* into = c.outcome == Outcome::Failed      ? &failed
                           : c.outcome == Outcome::Cancelled ? &cancelled
                                                             : &grades[c.grade];
        for (GradeTotal* t : {into, c.outcome == Outcome::Failed || c.outcome == Outcome::Cancelled ? nullptr : &all})
            if (t) {
                ++t->count;
                t->litresMilli += c.milli;
                t->rupiah += c.total;
            }
    }

    const DaySummary s = j.summary("2026-12-19");
    ASSERT_EQ(s.grades.size(), grades.size());
    for (const GradeTotal& g : s.grades) {
        SCOPED_TRACE(g.grade);
        EXPECT_EQ(g.count, grades[g.grade].count);
        EXPECT_EQ(g.litresMilli, grades[g.grade].litresMilli);
        EXPECT_EQ(g.rupiah, grades[g.grade].rupiah);
    }
    EXPECT_EQ(s.all.count, all.count);
    EXPECT_EQ(s.all.litresMilli, all.litresMilli);
    EXPECT_EQ(s.all.rupiah, all.rupiah);
    EXPECT_EQ(s.reprints, reprints);
    EXPECT_EQ(s.failed.count, failed.count);
    EXPECT_EQ(s.failed.rupiah, failed.rupiah);
    EXPECT_EQ(s.cancelled.count, cancelled.count);
    EXPECT_EQ(s.cancelled.rupiah, cancelled.rupiah);
    EXPECT_EQ(s.repeatedNumbers, std::vector<std::string>{"2"});
}

// A file the journal cannot use is left exactly as it was, and says why.
TEST_F(JournalTest, AFileThatIsNoJournalIsLeftAlone)
{
    struct Case {
        const char* name;
        std::string (*make)(const std::string& path);
        const char* says;
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(5000, 'x');
             return readAll(p);
         },
         "bukan riwayat cetak TANKO"},
        {"another program's database",
         [](const std::string& p) {
             execOn(p, "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Budi');");
             return readAll(p);
         },
         "bukan riwayat cetak TANKO"},
        {"a newer journal",
         [](const std::string& p) {
             {
                 Journal older(p);
                 older.record(purchase("1", "Solar", "1", 1000, 6800));
             }
             execOn(p, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE; PRAGMA user_version = 7;");
             return readAll(p);
         },
         "versi TANKO yang lebih baru (skema 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        const std::string before = c.make(path);
        Journal j(path);
        EXPECT_FALSE(j.record(purchase("9", "Solar", "1", 1000, 6800)));
        EXPECT_NE(j.problem().find(c.says), std::string::npos) << j.problem();
        EXPECT_NE(j.problem().find(path), std::string::npos) << j.problem();
        EXPECT_TRUE(j.day("2026-12-19").empty());
        EXPECT_EQ(readAll(path), before);
    }
}

TEST_F(JournalTest, AnEmptyFileBecomesAJournal)
{
    std::ofstream(file()).close();
    Journal j(file());
    EXPECT_TRUE(j.record(purchase("1", "Solar", "1", 1000, 6800))) << j.problem();
}

TEST_F(JournalTest, AMissingFolderIsSaid)
{
    Journal j((m_dir / "gone" / "journal.db").string());
    EXPECT_FALSE(j.prepare());
    EXPECT_NE(j.problem().find("foldernya tidak ada"), std::string::npos) << j.problem();
}

// tanko-struk opens the journal, records one receipt and its outcome, and
// closes it, leaving the write-ahead log to the next run rather than paying
// a checkpoint at every close. The log is written back into the file as it
// grows, so it stays small and the next opening, which reads it, stays
// quick; nothing in it is lost.
TEST_F(JournalTest, TheLogKeptBetweenRunsStaysSmall)
{
    constexpr int kRuns = 300;
    for (int i = 0; i < kRuns; ++i) {
        Journal j(file());
        const auto id = j.record(purchase(std::to_string(i), "Solar", "1", 1000, 6800));
        ASSERT_TRUE(id) << j.problem();
        ASSERT_TRUE(j.setOutcome(*id, Outcome::Queued)) << j.problem();
    }
    ASSERT_TRUE(fs::exists(file() + "-wal"));
    EXPECT_LT(fs::file_size(file() + "-wal"), 1u << 20);
    Journal j(file());
    const auto lines = j.day("2026-12-19");
    ASSERT_EQ(lines.size(), std::size_t(kRuns));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].receiptNumber, std::to_string(i));
        EXPECT_EQ(lines[i].outcome, Outcome::Queued);
    }
    EXPECT_EQ(integrity(file()), "ok");
}

#ifndef _WIN32
// A small file system of the test's own, unmounted when the test ends even
// when a journal still holds a file there (lazily, then).
class SmallMount {
public:
    SmallMount(const fs::path& at, unsigned long flags, const char* options)
        : m_at(at)
    {
        fs::create_directories(at);
        m_mounted = ::mount("tanko", at.c_str(), "tmpfs", flags, options) == 0;
    }
    ~SmallMount()
    {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;
    bool mounted() const { return m_mounted; }

private:
    fs::path m_at;
    bool m_mounted = false;
};

// Root may write into any folder: for root the folder is a read-only mount.
TEST_F(JournalTest, AReadOnlyFolderIsSaid)
{
    const fs::path folder = m_dir / "readonly";
    fs::create_directories(folder);
    std::optional<SmallMount> readOnly;
    if (::geteuid() == 0) {
        readOnly.emplace(folder, MS_RDONLY, "size=64k");
        if (!readOnly->mounted())
            GTEST_SKIP() << "cannot mount a read-only file system here";
    } else {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::string path = (folder / "journal.db").string();
    Journal j(path);
    EXPECT_FALSE(j.record(purchase("1", "Solar", "1", 1000, 6800)));
    EXPECT_NE(j.problem().find(path), std::string::npos) << j.problem();
}

// A disk that fills up: a tiny file system of our own, where root may mount.
TEST_F(JournalTest, AFullDiskKeepsWhatWasRecorded)
{
    const fs::path mnt = m_dir / "small";
    const SmallMount small(mnt, 0, "size=160k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here";
    const std::string path = (mnt / "journal.db").string();
    std::vector<std::int64_t> ids;
    std::string problem;
    {
        Journal j(path);
        Record big = purchase("1", "Solar", "1", 1000, 6800);
        big.bytes = std::string(8000, 'z');
        for (int i = 0; i < 200; ++i) {
            const auto id = j.record(big);
            if (!id) {
                problem = j.problem();
                break;
            }
            ids.push_back(*id);
        }
    }
    EXPECT_NE(problem.find("disk penuh"), std::string::npos) << problem;
    EXPECT_GT(ids.size(), 3u);
    Journal again(path);
    EXPECT_EQ(again.day("2026-12-19").size(), ids.size());
    EXPECT_EQ(integrity(path), "ok");
}

TEST_F(JournalTest, AJournalHeldByAnotherInstanceIsWaitedForThenGivenUp)
{
    Journal j(file(), 200);
    ASSERT_TRUE(j.record(purchase("1", "Solar", "1", 1000, 6800)));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(j.record(purchase("2", "Solar", "1", 1000, 6800)));
    EXPECT_NE(j.problem().find("sedang dipakai"), std::string::npos) << j.problem();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(j.record(purchase("3", "Solar", "1", 1000, 6800)));
    EXPECT_EQ(j.day("2026-12-19").size(), 2u);
}

// Two programs recording at once: every receipt of both is there, once.
TEST_F(JournalTest, TwoInstancesRecordingAtOnceLoseNothing)
{
    constexpr int kEach = 150;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A wait long enough for any load the test machine is under:
            // what is checked is that nothing is lost, not how fast.
            Journal j(file(), 60000);
            int failures = 0;
            for (int i = 0; i < kEach; ++i)
                if (!j.record(purchase(std::to_string(::getpid()), "Solar", "1", 1000, 6800))) {
                    ++failures;
                    std::cerr << "receipt " << i << " not recorded: " << j.problem() << std::endl;
                }
            std::_Exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Journal j(file());
    EXPECT_EQ(j.day("2026-12-19").size(), 2u * kEach);
    EXPECT_EQ(integrity(file()), "ok");
}

// A process killed while it records leaves every receipt it had recorded.
TEST_F(JournalTest, AProcessKilledWhileRecordingLosesNothingRecorded)
{
    {
        Journal j(file());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(j.record(purchase("kept", "Solar", "1", 1000, 6800)));
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Journal j(file());
        Record big = purchase("busy", "Solar", "1", 1000, 6800);
        big.bytes = std::string(200000, 'b');
        for (int i = 0;; ++i) {
            j.record(big);
            if (i == 5)
                (void)!::write(ready[1], "x", 1);
        }
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    Journal j(file());
    const auto lines = j.day("2026-12-19");
    ASSERT_GE(lines.size(), 3u + 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].receiptNumber, "kept");
    for (const Line& l : lines)
        EXPECT_TRUE(j.entry(l.id)) << l.id;
    EXPECT_EQ(integrity(file()), "ok");
    EXPECT_TRUE(j.record(purchase("after", "Solar", "1", 1000, 6800)));
}
#endif
