// Handler boundary: errors never cross the Qt event loop. Every slot that can
// fail runs its body through guarded(), which shows the error's message in an
// error box and lets the program go on.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace tanko {

// Title of the error box: the application title, as the toolkit's default
// error report uses it.
QString errorBoxTitle();

// Shows the message of the exception in a modal error box.
void showErrorBox(QWidget* parent, const QString& message);

// Runs f; an escaping exception is reported with showErrorBox. Returns
// whether f completed.
bool guarded(QWidget* parent, const std::function<void()>& f);

// Last line of defence for handlers that forgot guarded(): an exception that
// reaches the event dispatch is reported the same way instead of ending the
// program.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tanko
