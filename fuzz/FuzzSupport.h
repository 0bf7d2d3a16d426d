#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the fuzz input as bytes and as a file for the readers that take a
// path, and the Qt application object some readers need.

// The input as bytes (a copy: the readers may keep them beyond the call).
QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size);

// Writes `bytes` to the file `name` in a private folder of this process (on a memory file system
// when there is one) and returns its path. Every call replaces the file of the last call with the
// same name; the folder goes when the process ends.
QString fuzzFile(const QString& name, const QByteArray& bytes);

// Starts the Qt application object a target needs, once: a QCoreApplication, or with `gui` a
// QGuiApplication on the offscreen platform (for fonts and text layout).
void fuzzStartQt(bool gui);
