#pragma once

#include <QString>

// Removes, off the interface thread, what runs ended by a crash or a kill left behind: the
// temporary files of interrupted writes in `dataFolder` and its Pictures folder (scanned
// pictures), and the program's private temporary folders (the picture library's among them).
// Work files of runs still going stay.
void removeLeftoversInBackground(const QString& dataFolder);
