#pragma once

#include <QString>

#include <cstdint>

class QUrl;

// Widget-free rules of the help window.

// Place and size of the help window as Options.INI stores them, in pixels.
struct HelpWindowGeometry {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;

    friend bool operator==(const HelpWindowGeometry&, const HelpWindowGeometry&) = default;
};

// Stored geometry made fit to open the window with: a left or top above 1000 becomes 100, a
// height or width above 2000 becomes 250. Everything else, negative values included, is kept.
HelpWindowGeometry correctedHelpWindowGeometry(const HelpWindowGeometry& stored);

// The caption of the help window for the page at `pagePath`: "Help with " and the path without
// its last four characters (the ".htm").
QString helpWindowCaption(const QString& pagePath);

// How the help window records the address its view reports: a local file as its path, with
// "#" and the fragment when there is one, so that the page asked for compares equal with the
// path it was asked by; any other address as its full, encoded URL.
QString helpAddressOf(const QUrl& url);
