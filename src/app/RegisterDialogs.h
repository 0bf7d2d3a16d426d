#pragma once

class TDialogRegistry;
class TMediaView1;

// Registers how each dialog of the program is made; each dialog adds its line here.
void registerDialogs(TDialogRegistry& registry, TMediaView1& mainWindow);
