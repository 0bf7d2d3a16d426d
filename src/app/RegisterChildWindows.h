#pragma once

class TMediaView1;

// Registers how each kind of child window is made, and the commands that work on it; each
// window kind adds itself here.
void registerChildWindows(TMediaView1& mainWindow);
