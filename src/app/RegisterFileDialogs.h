#pragma once

class TFeatureModules;
class TMediaView1;

// Binds File, Print Files and File, File Properties. Their dialogs live in the picture module,
// which the commands load on first use: Print shows the print dialog for PrintFile (the active
// child window's file when one is open); File Properties shows the properties window for the
// active child window's file or CurrentFile. While the print dialog is the active window the
// main window's Cut, Copy and Paste are disabled (the dialog has its own).
void registerFileDialogs(TMediaView1& mainWindow, TFeatureModules& modules);
