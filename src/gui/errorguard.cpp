#include "gui/errorguard.h"
#include "gui/dialogs.h"
#include "gui/messages.h"
#include "tanko/version.h"

#include <QApplication>

namespace tanko {

QString errorBoxTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QString::fromLatin1(kProgramTitle) : title;
}

void showErrorBox(QWidget* parent, const QString& message)
{
    dialogs::showMessage(parent, QMessageBox::Critical, QStringLiteral("errorBox"), errorBoxTitle(), message);
}

bool guarded(QWidget* parent, const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        showErrorBox(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(parent, msg::unknownFailure());
    }
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded(activeModalWidget() ? activeModalWidget() : activeWindow(),
            [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tanko
