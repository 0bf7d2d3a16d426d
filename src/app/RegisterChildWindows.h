#pragma once

class TFeatureModules;
class TMediaView1;

// Registers how each kind of child window is made (through its feature module, loaded when the
// first such window opens), the help window, and the commands that work on child windows.
void registerChildWindows(TMediaView1& mainWindow, TFeatureModules& modules);
