// The main window's message boxes: modal, named so that a test can tell
// them apart, with the operator's texts as given.
#pragma once

#include <QMessageBox>
#include <QString>

namespace tanko {

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& objectName,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        const QString& details = {});

} // namespace tanko
