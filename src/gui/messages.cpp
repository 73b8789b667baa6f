#include "gui/messages.h"

#include <QLabel>

namespace tanko {

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& objectName,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons, const QString& details)
{
    QMessageBox box(icon, title, {}, buttons, parent);
    box.setObjectName(objectName);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details); // always plain
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QLabel* newMessageLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

void styleAsError(QLabel& label, const QString& moreStyle)
{
    label.setStyleSheet(QStringLiteral("color: #b00000;") + moreStyle);
}

} // namespace tanko
