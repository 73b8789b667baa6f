// Sample pictures of the chooser windows: the preview of a layout's real
// output for the default receipt data.
#pragma once

#include "engine/receiptcontext.h"

#include <QImage>

namespace tanko {

// The receipt printed into memory (without logo) for the default receipt data,
// rendered and fitted into the 300 x 450 sample area.
QImage samplePicture(ReceiptRoutine routine);

} // namespace tanko
