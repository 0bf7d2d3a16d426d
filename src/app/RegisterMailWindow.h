#pragma once

class TFeatureModules;
class TMediaView1;

// Binds the EMail command. The e-mail window and the address book live in the mail module,
// which the command loads on first use; the command shows the e-mail window in send mode.
void registerMailWindow(TMediaView1& mainWindow, TFeatureModules& modules);
