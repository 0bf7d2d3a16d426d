#pragma once

// Where the play control sends pictures and sound. Screen draws the video in the control through
// OpenGL and plays the sound on the system's audio output; Headless decodes and times everything
// the same way but shows and plays nothing (mpv's null outputs), for tests and tools.
enum class PlayOutput { Screen, Headless };
