// The program's journal of receipts: what printing records before a receipt
// is sent, and the outcome learned afterwards. A journal that cannot be used
// never stops a receipt; what is wrong is told once per start.
#pragma once

#include "engine/formvalues.h"
#include "engine/rawprinter.h"
#include "journal/journal.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tanko {

// What became of a receipt, as the journal keeps it.
journal::Outcome journalOutcomeOf(const JobOutcome& outcome);

// The journal's record of a receipt: when, which layout on which printer
// and channel, the form it was rendered from (every field as the data file
// holds it), the purchase's number, grade, litres and total, and its bytes.
journal::Record journalRecordOf(const FormTable& form, std::string_view layoutId, const std::string& printer,
                                std::string_view channel, std::string bytes, const QDateTime& now);

class ReceiptJournal {
public:
    explicit ReceiptJournal(const QString& path);

    journal::Journal& journal() { return m_journal; }
    QString path() const { return m_path; }

    // Opens the journal before the first record needs it, so that opening
    // can overlap other work (on another thread, nothing else using the
    // journal meanwhile); recording opens it anyway.
    void prepare();
    // Records a receipt about to be sent; nothing when it cannot be.
    std::optional<std::int64_t> recordSending(const journal::Record& record);
    // What sending it ended in: handed over (a job to follow, or none) or
    // failed with the message the operator was shown.
    void recordHandedOver(std::optional<std::int64_t> id, bool followed);
    void recordFailed(std::optional<std::int64_t> id, const std::string& message);
    void recordOutcome(std::optional<std::int64_t> id, const JobOutcome& outcome);

    // The journal's trouble in the operator's words, once per start: empty
    // when there is none, or when it was told already.
    QString problemToTell();

private:
    QString m_path;
    journal::Journal m_journal;
    bool m_told = false;
};

} // namespace tanko
