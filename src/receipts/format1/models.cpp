#include "receipts/format1/format1.h"

namespace tanko::format1 {

const std::vector<Format1Model>& format1Models()
{
    static const std::vector<Format1Model> models = {
        {"F1-A", "Struk Model A", &CetakModelA},
        {"F1-B", "Struk Model B", &CetakModelB},
        {"F1-C", "Struk Model C", &CetakModelC},
        {"F1-D", "Struk Model D", &CetakModelD},
        {"F1-E", "Struk Model E", &CetakModelE},
        {"F1-F", "Struk Model F", &CetakModelF},
        {"F1-G", "Struk Model G", &CetakModelG},
        {"F1-H", "Struk Model H", &CetakModelH},
    };
    return models;
}

} // namespace tanko::format1
