/*
 * Decides where the program keeps its writable data and where it reads the files it ships with,
 * and creates the data sub-folders. The executable's folder is tested by actually creating a file
 * there; when that fails, data goes to the user data folder and shipped files are looked for under
 * share/vvi beside the executable.
 */
#include "app/ProgramLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace
{

// Permission bits say little when running as root or on read-only mounts, so try it.
bool folderAcceptsFiles(const QString& folder)
{
    QTemporaryFile probe(folder + QLatin1String("/.vvi-write-probe-XXXXXX"));
    // QTemporaryFile removes the probe file when it goes out of scope, so the test leaves nothing
    // behind.
    return probe.open();
}

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

TProgramLocations resolveProgramLocations(const QString& executableFolder,
                                          const QString& userDataFolder)
{
    const QString exeFolder = cleanFolder(executableFolder);
    if (folderAcceptsFiles(exeFolder))
        return {exeFolder, exeFolder};

    // For an executable in /usr/bin this is /usr/share/vvi; when that folder does not exist, the
    // shipped files are read from the executable's folder.
    const QString installedData = cleanFolder(exeFolder + QLatin1String("/../share/vvi"));
    const QString resources = QFileInfo(installedData).isDir() ? installedData : exeFolder;
    const QString dataFolder = cleanFolder(userDataFolder);
    // mkpath also creates any missing parents of the user data folder.
    QDir().mkpath(dataFolder);
    return {dataFolder, resources};
}

QStringList createDataSubFolders(const QString& programFolder)
{
    QStringList failed;
    for (const char* name : {"Pictures", "Help", "BackUpOrganizer"}) {
        const QString path = programFolder + QLatin1Char('/') + QLatin1String(name);
        // mkdir creates one level only, so programFolder itself must already exist; folders that
        // already exist are skipped.
        if (!QFileInfo(path).isDir() && !QDir().mkdir(path))
            failed << path;
    }
    return failed;
}
