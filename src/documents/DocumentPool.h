#pragma once

class QThreadPool;

// The thread pool that reads the files the document windows show, apart from Qt's global pool so
// that reading a huge file never holds up other work, and named ("documents") so that it shows in
// a debugger. Made on first use; safe to call from any thread.
QThreadPool& documentPool();
