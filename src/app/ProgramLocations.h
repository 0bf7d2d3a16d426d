#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps its data files and where it finds the files it ships with.
struct TProgramLocations {
    QString programFolder;  // data files (Options.INI, Colors.Ini, ...) and "Pictures" etc.
    QString resourceFolder; // shipped Help/, Bmps/, StartTip.Txt, TipHelp.Txt, Favorites/
};

// The executable's folder holds both when the program may write there (a build or a copy the
// user owns). An installed copy keeps its data in userDataFolder and reads the shipped files
// from <prefix>/share/vvi beside the installed executable.
TProgramLocations resolveProgramLocations(const QString& executableFolder,
                                          const QString& userDataFolder);

// Creates the data sub-folders that are missing ("Pictures", "Help", "BackUpOrganizer").
// Returns the paths that could not be created; creating goes on after a failure.
QStringList createDataSubFolders(const QString& programFolder);
