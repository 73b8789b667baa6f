// The labels that report on a window. Their texts often carry the
// operator's or a file's words (a data file's value, a printer's name, a
// spooler's reason), so they are always shown as written: read as markup, a
// text such as <img src="/dev/zero"> would make the window load that file as
// a picture. The boxes are in dialogs.h.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tanko {

// A label for such a text.
QLabel* newMessageLabel(QWidget* parent, const QString& objectName = {});

// Shows the label's text in the windows' one colour for what went wrong.
void styleAsError(QLabel& label, const QString& moreStyle = {});

} // namespace tanko
