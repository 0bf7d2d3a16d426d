#pragma once

#include "base/ChildWindowRequest.h"

#include <QString>

#include <optional>

class TFileKinds;

// What opening one path or address does: the window it opens in (none for a name the tables
// know only as "other"), the icon of its window tab, the icon of its history entry (0: the
// default icon) and whether it plays a CD track.
struct TOpenPlan {
    std::optional<ChildKind> window;
    int tabIcon = 0;
    int historyIcon = 0;
    bool cdAudio = false;
};

// Decides how a path or address opens, from its upper-cased extension alone, and leaves the
// kind flags of `kinds` set as the opening reads them (an address containing ".com" that is no
// picture counts as a web document). nullopt: nothing opens and nothing is recorded.
std::optional<TOpenPlan> planOpenFile(const QString& pathOrAddress, TFileKinds& kinds);
