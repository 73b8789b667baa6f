#include "core/receiptjournal.h"

#include "core/amounts.h"
#include "core/datafile.h"
#include "engine/formfields.h"

namespace tanko {

namespace {

// Thousandths of a litre, halves away from zero: what the day's sums add.
std::int64_t milliLitres(const ExactDecimal& d)
{
    std::int64_t milli = 0;
    const std::int64_t shift = 3 - d.scale; // digits * 10^shift
    const std::string& digits = d.digits;
    const std::size_t kept =
        shift >= 0
            ? digits.size()
            : (digits.size() > static_cast<std::size_t>(-shift) ? digits.size() - static_cast<std::size_t>(-shift) : 0);
    for (std::size_t i = 0; i < kept; ++i) {
        if (milli > (INT64_MAX - 9) / 10)
            return 0; // litres no receipt can hold; the sums leave them out
        milli = milli * 10 + (digits[i] - '0');
    }
    for (std::int64_t i = 0; i < shift; ++i) {
        if (milli > INT64_MAX / 10)
            return 0;
        milli *= 10;
    }
    if (kept < digits.size() && digits[kept] >= '5')
        ++milli;
    return d.negative ? -milli : milli;
}

} // namespace

journal::Outcome journalOutcomeOf(const JobOutcome& outcome)
{
    switch (outcome.state) {
    case JobOutcome::State::Printed:
        return journal::Outcome::Printed;
    case JobOutcome::State::Waiting:
        return journal::Outcome::Queued;
    case JobOutcome::State::Failed:
        return journal::Outcome::Failed;
    case JobOutcome::State::Cancelled:
        return journal::Outcome::Cancelled;
    case JobOutcome::State::Unconfirmed:
        return journal::Outcome::Sent;
    case JobOutcome::State::Unknown:
        break;
    }
    return journal::Outcome::Unknown;
}

journal::Record journalRecordOf(const FormTable& form, std::string_view layoutId, const std::string& printer,
                                std::string_view channel, std::string bytes, const QDateTime& now)
{
    const bool format2 = layoutId.substr(0, 3) == "F2-";
    const auto text = [&form](TextField f1, TextField f2, bool second) { return form.text(second ? f2 : f1); };
    journal::Record r;
    r.localTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    r.utcTime = now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    r.layout = std::string(layoutId);
    r.printer = printer;
    r.channel = std::string(channel);
    r.receiptNumber = text(Field::edf1nomornota, Field::edf2nomornota, format2);
    r.grade = text(Field::edf1jenisbbm, Field::edf2jenisbbm, format2);
    r.litres = text(Field::edf1liter, Field::edf2liter, format2);
    r.totalText = text(Field::edf1total, Field::edf2total, format2);
    // Litres are read as the receipt's total was computed from them.
    r.litresMilli = milliLitres(readLitres(QString::fromStdString(r.litres), RegionalSettings{}));
    r.total = readRupiah(QString::fromStdString(r.totalText)).value;
    r.form = serializeForm(form);
    r.bytes = std::move(bytes);
    return r;
}

ReceiptJournal::ReceiptJournal(const QString& path)
    : m_path(path)
    , m_journal(path.toStdString())
{
}

void ReceiptJournal::prepare()
{
    if (!m_path.isEmpty())
        m_journal.prepare();
}

std::optional<std::int64_t> ReceiptJournal::recordSending(const journal::Record& record)
{
    if (m_path.isEmpty())
        return std::nullopt;
    return m_journal.record(record, journal::Outcome::Unknown);
}

void ReceiptJournal::recordHandedOver(std::optional<std::int64_t> id, bool followed)
{
    // A job the spooler holds is queued until its follow says more; a
    // channel that gives no job to follow has handed the bytes over unseen.
    if (id)
        m_journal.setOutcome(*id, followed ? journal::Outcome::Queued : journal::Outcome::Sent);
}

void ReceiptJournal::recordFailed(std::optional<std::int64_t> id, const std::string& message)
{
    if (id)
        m_journal.setOutcome(*id, journal::Outcome::Failed, message);
}

void ReceiptJournal::recordOutcome(std::optional<std::int64_t> id, const JobOutcome& outcome)
{
    if (id)
        m_journal.setOutcome(*id, journalOutcomeOf(outcome), outcome.reason);
}

QString ReceiptJournal::problemToTell()
{
    if (m_told || m_journal.problem().empty())
        return {};
    m_told = true;
    return QString::fromStdString(m_journal.problem());
}

} // namespace tanko
