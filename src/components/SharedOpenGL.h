#pragma once

// Makes the program-wide shared OpenGL context, once, so that the OpenGL views made from then on
// (the web views of the document and help windows, the video view of the media player) share
// their resources. Done when the first such view is about to be
// made rather than at start, where setting up OpenGL would delay the main window. Where the
// desktop offers no OpenGL nothing is shared and the views fall back as they do without it.
// Interface thread only.
void ensureSharedOpenGLContexts();
