#include "gui/messages.h"

#include <QLabel>

namespace tanko {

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
