#pragma once
// Asks a tiling Wayland compositor to float a top-level window of the program's own that has
// neither a parent window to stand beside nor a fixed size (the item window; the dialogs have
// both): sway, for one, floats a window whose smallest size is its largest when it maps. On Qt's Wayland platform the window
// shows each time pinned to the size it has, and is let go again right after its first frame;
// on other platforms (X11, where the window manager is told the window's type) nothing changes.

class QWidget;

void FloatWhereTiled(QWidget &window);
