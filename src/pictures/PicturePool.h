#pragma once

class QThreadPool;

// The thread pool that picture work runs on (reading, writing and changing pictures for the
// picture windows), apart from Qt's global pool so that a long picture job never holds up other
// work and shows by its name ("pictures") in a debugger. Made on first use; safe to call from any
// thread.
QThreadPool& picturePool();

// The thread pool that makes thumbnails for the thumbnail windows ("thumbnails"), one thread per
// core, apart from the picture pool so that a window filling its sheet never holds up a picture
// being opened. Made on first use; safe to call from any thread.
QThreadPool& thumbnailPool();
