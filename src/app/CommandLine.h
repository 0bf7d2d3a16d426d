#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Every argument is a path or web address to open, except
// "--help" and "--version"; "--" ends the options, so a file named "--help" can still be opened.
// A file named relative to the current folder is given by its absolute path.
struct TCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QStringList files;
    QString message; // text to print for Help, Version and Error
};

// arguments: the program's arguments without the program name.
TCommandLine parseCommandLine(const QStringList& arguments);
