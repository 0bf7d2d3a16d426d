#pragma once

extern "C" {
#include <libavutil/frame.h>
}

// The encoding end of a converted track: takes the decoded pictures or sound of one source stream
// in order, keeps what lies in the selection and writes it, encoded, to the target. Used by one
// thread at a time; failures throw MediaError.
class FrameEncoder
{
public:
    virtual ~FrameEncoder() = default;

    // `frame` is shown or heard `time` seconds after the start of its file. The encoder may
    // change the frame's fields.
    virtual void encode(AVFrame& frame, double time) = 0;
    // The source has ended: writes what the encoder still holds.
    virtual void flush() = 0;
    // Whether the selection is complete, so that later frames are not needed.
    virtual bool done() const = 0;
};
