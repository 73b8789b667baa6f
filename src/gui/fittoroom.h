// The main window on a screen too small for its design.
#pragma once

class QSize;
class QWidget;

namespace tanko {

struct MainControls;

// Makes the window, as designed, fit a room of this size (the screen's
// available area less the window's frame): when it fits already nothing
// changes; otherwise the pages go into a scroll area as tall as the room
// leaves above the buttons, which stay below it (the grade table, made when
// first shown, joins them there), and the window takes the size that fits.
// Made as the window is first shown, before the grade table can be. Returns
// whether anything changed.
bool fitToRoom(QWidget& window, MainControls& c, const QSize& room);

} // namespace tanko
