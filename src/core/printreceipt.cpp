#include "core/printreceipt.h"

#include "core/qtlogosource.h"
#include "engine/layout.h"

#include <stdexcept>

namespace tanko {

Receipt renderReceipt(ReceiptRenderer render, const IFormValues& form, PrintState& state, const QImage* logo)
{
    state.jml_garis = TryStrToInt(form.text(ctl::edJmlGaris));
    ReceiptInput in{form, state};
    if (logo)
        in.logoBitImage = [logo] { return logoBitImage(*logo); };
    return render(in);
}

void printReceipt(const Receipt& receipt, IRawPrinter& printer, const QImage* logo,
                  const std::function<void(const std::string&)>& logoWritten, Sent* sent)
{
    std::function<void()> writeBitmap;
    if (logo) {
        writeBitmap = [&] {
            const std::string name = writeLogoBitmap(*logo);
            if (logoWritten)
                logoWritten(name);
        };
    }
    send(receipt, printer, writeBitmap, sent);
}

void printReceipt(const ReceiptJob& job)
{
    const ReceiptModel* model = nullptr;
    for (const ReceiptModel& m : receiptModels())
        if (m.print == job.routine)
            model = &m;
    if (!model)
        throw std::logic_error("printReceipt: a routine that is no registered layout");
    const QImage* logo = job.logo ? &*job.logo : nullptr;
    printReceipt(renderReceipt(model->render, job.form, job.state, logo), job.printer, logo, job.logoWritten);
}

} // namespace tanko
