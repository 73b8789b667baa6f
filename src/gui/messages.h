// The windows' messages: modal boxes, named so that a test can tell them
// apart, and the labels that report on the window. Their texts often carry
// the operator's or a file's words (a data file's value, a printer's name, a
// spooler's reason), so they are always shown as written: read as markup, a
// text such as <img src="/dev/zero"> would make the window load that file as
// a picture.
#pragma once

#include <QMessageBox>
#include <QString>

class QLabel;

namespace tanko {

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& objectName,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        const QString& details = {});

// A label for such a text.
QLabel* newMessageLabel(QWidget* parent, const QString& objectName = {});

// Shows the label's text in the windows' one colour for what went wrong.
void styleAsError(QLabel& label, const QString& moreStyle = {});

} // namespace tanko
