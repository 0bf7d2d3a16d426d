#pragma once

// libtiff has one warning handler and one error handler for the whole process. The picture
// library's TIFF coder installs its own when it is loaded, and they pass every message to the
// library's exception record of the last TIFF the library read or wrote on the calling thread,
// which that call has freed by the time anything else uses libtiff there. Qt's TIFF reader uses
// libtiff too: a message about a TIFF that Qt reads, on a thread where the library once read a
// TIFF, would be written into freed memory, and the library then ends the program.
//
// routeTiffMessages() loads the library's TIFF coder at once, so that it takes over libtiff's
// handlers now and never later, and puts handlers of its own in front of the coder's: they pass
// a message on only while the calling thread is inside a TMagickCall, and drop all others (Qt
// reports a TIFF it cannot read by its result). Call it right after the library has started and
// before another thread uses libtiff; later calls do nothing.
void routeTiffMessages();

// Marks the calling thread as inside a call into the picture library while it lives.
class TMagickCall
{
public:
    TMagickCall();
    ~TMagickCall();
    TMagickCall(const TMagickCall&) = delete;
    TMagickCall& operator=(const TMagickCall&) = delete;
};
