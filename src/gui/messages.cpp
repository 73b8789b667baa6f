#include "gui/messages.h"

namespace tanko {

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& objectName,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons, const QString& details)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(objectName);
    if (!details.isEmpty())
        box.setDetailedText(details);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace tanko
