#include "journal/journal.h"

#include "journal/messages.h"
#include "journal/schema.h"
#include "journal/sqlite.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <utility>

namespace tanko::journal {

namespace {

constexpr std::array kKeywords{
    std::pair{Outcome::Unknown, std::string_view("unknown")},
    std::pair{Outcome::Queued, std::string_view("queued")},
    std::pair{Outcome::Sent, std::string_view("sent")},
    std::pair{Outcome::Printed, std::string_view("printed")},
    std::pair{Outcome::Cancelled, std::string_view("cancelled")},
    std::pair{Outcome::Failed, std::string_view("failed")},
};

// The form as one blob: each field as its length in decimal, ':', its bytes.
// Fields may hold any byte, line breaks included.
std::string encodeForm(const std::vector<std::string>& fields)
{
    std::string out;
    for (const std::string& f : fields) {
        out += std::to_string(f.size());
        out += ':';
        out += f;
    }
    return out;
}

std::vector<std::string> decodeForm(std::string_view blob)
{
    std::vector<std::string> fields;
    while (!blob.empty()) {
        const std::size_t colon = blob.find(':');
        if (colon == std::string_view::npos || colon == 0)
            break;
        std::size_t length = 0;
        for (char c : blob.substr(0, colon)) {
            if (c < '0' || c > '9' || length > blob.size())
                return fields;
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        if (length > blob.size() - colon - 1)
            break;
        fields.emplace_back(blob.substr(colon + 1, length));
        blob.remove_prefix(colon + 1 + length);
    }
    return fields;
}

std::string describe(const sql::Error& e, const std::string& path)
{
    switch (e.code()) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return msg::readOnly(path);
    case SQLITE_FULL:
        return msg::diskFull(path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return msg::busy(path);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return msg::notAJournal(path);
    case SQLITE_CANTOPEN: {
        // SQLite says only "unable to open database file": whether the folder
        // lets us create it is what the operator can act on.
        std::error_code ec;
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return msg::cannotOpen(path, msg::folderMissing());
        if (!std::filesystem::exists(path, ec))
            return msg::cannotCreate(path);
        return msg::cannotOpen(path, e.what());
    }
    default:
        return msg::failed(path, e.what());
    }
}

constexpr const char* kLineColumns = "id, local_time, layout, printer, channel, receipt_number, grade, litres, total, "
                                     "total_text, size, outcome, message, reprint_of";

Line readLine(const sql::Statement& st)
{
    Line l;
    l.id = st.integer(0);
    l.localTime = st.text(1);
    l.layout = st.text(2);
    l.printer = st.text(3);
    l.channel = st.text(4);
    l.receiptNumber = st.text(5);
    l.grade = st.text(6);
    l.litres = st.text(7);
    l.total = st.integer(8);
    l.totalText = st.text(9);
    l.size = st.integer(10);
    l.outcome = outcomeFromKeyword(st.text(11)).value_or(Outcome::Unknown);
    l.message = st.text(12);
    l.reprintOf = st.optionalInteger(13);
    return l;
}

// An outcome is committed without a sync of its own: the receipt it belongs
// to was synced when it was recorded, and the next receipt's sync (or the
// next checkpoint) takes the outcome with it, the log being written in
// order. A power cut in between can leave a receipt "unknown", never lose
// it; a killed process loses nothing, the system holding what was written.
class OutcomeSync {
public:
    explicit OutcomeSync(sql::Connection& db)
        : m_db(db)
    {
        m_db.exec("PRAGMA synchronous = NORMAL");
    }
    ~OutcomeSync() { sqlite3_exec(m_db.handle(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); }
    OutcomeSync(const OutcomeSync&) = delete;
    OutcomeSync& operator=(const OutcomeSync&) = delete;
    OutcomeSync(OutcomeSync&&) = delete;
    OutcomeSync& operator=(OutcomeSync&&) = delete;

private:
    sql::Connection& m_db;
};

} // namespace

std::string_view keywordOf(Outcome outcome)
{
    for (const auto& [o, word] : kKeywords)
        if (o == outcome)
            return word;
    return "unknown";
}

std::optional<Outcome> outcomeFromKeyword(std::string_view keyword)
{
    for (const auto& [o, word] : kKeywords)
        if (word == keyword)
            return o;
    return std::nullopt;
}

// The default wait for another instance is long enough for any single
// receipt it records, short enough that a stuck instance cannot hold up the
// receipt being printed.
Journal::Journal(std::string path, int busyMilliseconds)
    : m_path(std::move(path))
    , m_busyMilliseconds(busyMilliseconds)
{
}

Journal::~Journal() = default;

bool Journal::open(bool create)
{
    if (m_db)
        return true;
    if (!create) {
        std::error_code ec;
        if (!std::filesystem::exists(m_path, ec))
            return false;
    }
    try {
        auto db = std::make_unique<sql::Connection>(m_path, create);
        sqlite3_busy_timeout(db->handle(), m_busyMilliseconds);
        schema::migrate(*db);
        // The write-ahead log lets the window read the journal while another
        // instance records, and a process killed while recording leaves the
        // last whole receipt. FULL makes each committed receipt survive a
        // power cut too, at a sync per commit.
        if (db->queryText("PRAGMA journal_mode = WAL") != "wal")
            throw sql::Error(SQLITE_READONLY, "write-ahead log refused");
        db->exec("PRAGMA synchronous = FULL");
        // The log stays when the last connection closes: tanko-struk lives
        // for one receipt, and a checkpoint at every close, with the log
        // made again at the next start, cost it four syncs more than its
        // receipt's own. The log is checkpointed as it grows instead, and
        // whoever opens the journal next reads it as part of the file. That
        // reading grows with the log: at 100 pages (400 KiB, some twenty
        // receipts) it stays well under a millisecond.
        sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db->exec("PRAGMA wal_autocheckpoint = 100");
        m_db = std::move(db);
        m_problem.clear();
        return true;
    } catch (const sql::Error& e) {
        m_problem = describe(e, m_path);
    } catch (const schema::Foreign& f) {
        m_problem = f.version ? msg::newerSchema(m_path, f.version) : msg::notAJournal(m_path);
    }
    return false;
}

bool Journal::guarded(bool create, const std::function<void(sql::Connection&)>& fn)
{
    if (!open(create))
        return false;
    try {
        fn(*m_db);
        return true;
    } catch (const sql::Error& e) {
        m_problem = describe(e, m_path);
        return false;
    }
}

std::optional<std::int64_t> Journal::record(const Record& r, Outcome outcome)
{
    std::optional<std::int64_t> id;
    guarded(true, [&](sql::Connection& db) {
        sql::Transaction tx(db);
        sql::Statement st(db, "INSERT INTO receipts (local_date, local_time, utc_time, layout, printer, channel, "
                              "receipt_number, grade, litres, litres_milli, total, total_text, size, outcome, "
                              "reprint_of, form, bytes) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        st.bind(1, std::string_view(r.localTime).substr(0, 10))
            .bind(2, r.localTime)
            .bind(3, r.utcTime)
            .bind(4, r.layout)
            .bind(5, r.printer)
            .bind(6, r.channel)
            .bind(7, r.receiptNumber)
            .bind(8, r.grade)
            .bind(9, r.litres)
            .bind(10, r.litresMilli)
            .bind(11, r.total)
            .bind(12, r.totalText)
            .bind(13, static_cast<std::int64_t>(r.bytes.size()))
            .bind(14, keywordOf(outcome))
            .bind(15, r.reprintOf)
            .bindBlob(16, encodeForm(r.form))
            .bindBlob(17, r.bytes);
        st.run();
        const std::int64_t newId = db.lastInsertId();
        tx.commit();
        id = newId;
    });
    return id;
}

bool Journal::setOutcome(std::int64_t id, Outcome outcome, std::string_view message)
{
    return guarded(true, [&](sql::Connection& db) {
        const OutcomeSync lighter(db);
        sql::Statement st(db, "UPDATE receipts SET outcome = ?, message = ? WHERE id = ?");
        st.bind(1, keywordOf(outcome)).bind(2, message).bind(3, id);
        st.run();
    });
}

std::vector<Line> Journal::day(std::string_view date)
{
    std::vector<Line> lines;
    guarded(false, [&](sql::Connection& db) {
        const std::string sql =
            std::string("SELECT ") + kLineColumns + " FROM receipts WHERE local_date = ? ORDER BY id";
        sql::Statement st(db, sql.c_str());
        st.bind(1, date);
        while (st.step())
            lines.push_back(readLine(st));
    });
    return lines;
}

std::optional<Entry> Journal::entry(std::int64_t id)
{
    std::optional<Entry> found;
    guarded(false, [&](sql::Connection& db) {
        // The columns of a list line, then what only the whole entry has.
        const std::string sql =
            std::string("SELECT ") + kLineColumns + ", utc_time, litres_milli, form, bytes FROM receipts WHERE id = ?";
        sql::Statement st(db, sql.c_str());
        st.bind(1, id);
        if (!st.step())
            return;
        const Line l = readLine(st);
        Entry e;
        e.id = l.id;
        e.outcome = l.outcome;
        e.message = l.message;
        Record& r = e.record;
        r.localTime = l.localTime;
        r.layout = l.layout;
        r.printer = l.printer;
        r.channel = l.channel;
        r.receiptNumber = l.receiptNumber;
        r.grade = l.grade;
        r.litres = l.litres;
        r.total = l.total;
        r.totalText = l.totalText;
        r.reprintOf = l.reprintOf;
        r.utcTime = st.text(14);
        r.litresMilli = st.integer(15);
        r.form = decodeForm(st.blob(16));
        r.bytes = st.blob(17);
        found = std::move(e);
    });
    return found;
}

} // namespace tanko::journal
