#pragma once

class QString;
class TFileKinds;

// Icons of the viewing history, as numbers of the main image list.
namespace HistoryIcon
{
inline constexpr int Default = 0; // an entry whose kind is unknown
inline constexpr int Picture = 1; // also a day that got an entry in this run
inline constexpr int Video = 2;
inline constexpr int Sound = 3;
inline constexpr int Text = 4;
inline constexpr int Other = 5;
inline constexpr int Day = 5; // a day read from the history file
inline constexpr int Today = 8;
// Not a picture number: the icon follows from the kind of the entry's path (historyEntryIcon) and
// is worked out only when it is shown.
inline constexpr int ByKind = -1;
} // namespace HistoryIcon

// The history icon for the kind flags a classification left behind: picture 1; media 2, or 3
// when it is no video; text 4; other 5. The rules run in that order and a later one overrides an
// earlier one. No flag set gives HistoryIcon::Default.
int historyIconForKinds(const TFileKinds& kinds);

// Classifies the upper-cased extension of `path` with `kinds` (which keeps the flags) and returns
// historyIconForKinds(). A path without an extension is not classified and gives
// HistoryIcon::Default.
int historyIconForPath(const QString& path, TFileKinds& kinds);

// The icon of a history entry read from a file: historyIconForPath() of what it reopens
// (historyEntryTarget()).
int historyEntryIcon(const QString& entryText, TFileKinds& kinds);
