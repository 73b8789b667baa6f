// Small event filters for what the controls give no signal for: a click on
// a picture, a double click on an edit, a press on a page, Enter on a table,
// and the characters a numeric setting refuses. Each filter belongs to the
// control it watches and lives as long as it.
#pragma once

#include <QChar>

#include <functional>

class QObject;
class QWidget;

namespace tanko {

enum class Gesture {
    LeftClick,   // the left button released over the control
    DoubleClick, // any button
    Press,       // any button
};

// Runs handler on the gesture; the event then goes on to the control.
void onGesture(QObject* watched, Gesture gesture, std::function<void()> handler);

// Enter or Return while the control itself has the focus runs handler and
// is consumed. Keys passed on by a child (a table's cell editor) are left
// alone.
void onEnterKey(QWidget* watched, std::function<void()> handler);

// A printable character typed into the control goes through keyPress first;
// when that makes it the null character, the control never sees it. Control
// keys (Backspace, Tab) and shortcuts such as Ctrl+V act as usual.
void filterTypedKeys(QObject* watched, void (*keyPress)(QChar& key));

} // namespace tanko
