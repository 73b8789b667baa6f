#include "core/printreceipt.h"

#include "engine/layout.h"
#include "core/qimagedecoder.h"
#include "core/qtlogosource.h"
#include "receipts/format1/format1.h"
#include "receipts/format2/format2.h"

#include <memory>

namespace tanko {

namespace {

// The picture's source that also tells who asked which bitmap it wrote.
class ReportingLogo : public ILogoSource {
public:
    ReportingLogo(const QImage& picture, const std::function<void(const std::string&)>& written)
        : m_source(picture, std::make_shared<QImageDecoder>()), m_written(written)
    {
    }
    std::string saveLogoBitmap() override
    {
        std::string name = m_source.saveLogoBitmap();
        if (m_written)
            m_written(name);
        return name;
    }
    ISsESCPOSPrintBitmapPtr createEncoder() override { return m_source.createEncoder(); }

private:
    QtLogoSource m_source;
    const std::function<void(const std::string&)>& m_written;
};

} // namespace

void printReceipt(const ReceiptJob& job)
{
    job.state.jml_garis = TryStrToInt(job.form.text(ctl::edJmlGaris));
    std::optional<ReportingLogo> logo;
    if (job.logo)
        logo.emplace(*job.logo, job.logoWritten);
    ReceiptContext ctx{job.form, job.printer, job.state, logo ? &*logo : nullptr};
    job.routine(ctx);
}

} // namespace tanko
