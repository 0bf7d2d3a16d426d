#pragma once

#include <QString>

// Copying and moving files without ever leaving a half-written or lost file behind: the data
// goes to a temporary file beside the target, is flushed to disk and then takes the target's
// place in one step, so a failure keeps the previous target byte for byte.
// Both return false with a readable reason in *error on failure. A source and target that are
// the same file are refused, since replacing a file by itself would destroy it.

bool copyFileReplacing(const QString& source, const QString& target, QString* error);

// Moves source to target, which may be in another folder or on another file system. An
// existing target is replaced (ask the user first).
bool moveFileReplacing(const QString& source, const QString& target, QString* error);
