#pragma once

#include <QString>
#include <QStringList>

// What the thumbnail window shows and how it lays it out, apart from the window.

// A thumbnail side in pixels from the option in centimetres: 40 pixels a centimetre, rounded.
// A value outside the option's range of 0.5 to 5.0 cm (a hand-edited options file) is taken at
// the nearest end of it.
int thumbnailPixels(double centimetres);

// How many thumbnails stand in a row: the view's width divided by the thumbnail width, rounded,
// less one; at least one.
int thumbnailColumns(int viewWidth, int thumbnailWidth);

// The files of `folder` (not of its sub-folders) that get a thumbnail, as full paths sorted by
// name as the file list sorts them (numbers by value, letters without regard to case): the
// regular files whose name matches one of the masks of `masks` (separated by ";"; an empty text
// matches every file) and whose extension, upper-cased and trimmed, is neither empty nor ".ZIP".
// A folder that cannot be read gives an empty list. Any thread; it reads the folder, so not the
// interface thread for a folder of unknown size.
QStringList thumbnailFiles(const QString& folder, const QString& masks);
