#pragma once

class TDialogRegistry;
class TMediaView1;

// Registers how each dialog of the program is made, and binds the commands that show it; each
// dialog adds itself here.
void registerDialogs(TDialogRegistry& registry, TMediaView1& mainWindow);
