#pragma once

#include <QString>

#include <optional>

// What the play control accepts as its source: a local file or an http or https address. Every
// other kind of address (ftp, rtsp, the engine's own pseudo-protocols and the like) is refused,
// so that a name typed or found somewhere cannot make the engine reach anything else.
struct MediaSource {
    enum class Kind { LocalFile, WebAddress };

    Kind kind = Kind::LocalFile;
    // For a local file its absolute path (it always starts with "/", so the engine can never take
    // it for an address); for a web address the fully encoded URL.
    QString address;
};

struct MediaSourceCheck {
    std::optional<MediaSource> source;
    QString error; // why the name was refused, for the user; empty when `source` is set
};

// Checks `name`: a path (relative paths are taken from the working folder; "file:" URLs are
// paths too), which must be an existing, readable regular file, or an http or https address with
// a host. Blocking only for the file system look-up.
MediaSourceCheck checkMediaSource(const QString& name);
