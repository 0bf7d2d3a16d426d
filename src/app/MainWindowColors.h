#pragma once

struct TGlobals;
class TMediaView1;

// Pushes the colour settings into the main window's own controls: window, left pane, tool bar,
// menus, tab pages, window tabs, status bar, pane buttons, lists and fonts. Interface thread.
void applyMainWindowColors(TMediaView1& window, const TGlobals& globals);
