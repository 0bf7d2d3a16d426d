#pragma once

#include <QImage>

// An estimate of which way the content of a picture runs: 0 when its lines run across (the
// text lines of a scanned page, a horizon), 90 when they run up and down (a page scanned on its
// side). It compares the brightness profile of the rows with that of the columns on a reduced
// grey copy: lines running across make the rows differ from one another far more than the
// columns, and the other way round. A picture with no such lines, and a null picture, give 0.
// Callable from any thread.
int estimateOrientation(const QImage& picture);
