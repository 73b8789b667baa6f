#include "receipts/format1/format1.h"

namespace tanko::format1 {

const std::vector<Format1Model>& format1Models()
{
    static const std::vector<Format1Model> models = {
        {"F1-A", "Struk Model A", &CetakModelA},
        {"F1-B", "Struk Model B", &CetakModelB},
    };
    return models;
}

} // namespace tanko::format1
