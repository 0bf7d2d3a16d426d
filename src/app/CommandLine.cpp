#include "app/CommandLine.h"

#include <QFileInfo>

namespace
{

const char kUsage[] = "Usage: vvi [FILE|URL...]\n"
                      "Vantorell Virar Izezar: views pictures, plays videos and music, shows\n"
                      "text and web documents. Each FILE or URL opens in its own window.\n"
                      "\n"
                      "  --help     show this help and exit\n"
                      "  --version  show the version and exit\n";

// A file named relative to the current folder is kept by its absolute path, so that the history
// and the next start find it from anywhere. Anything else (addresses, names that are no file
// here) stays as it was given.
QString openableArgument(const QString& argument)
{
    const QFileInfo file(argument);
    return file.isRelative() && file.exists() ? file.absoluteFilePath() : argument;
}

} // namespace

TCommandLine parseCommandLine(const QStringList& arguments)
{
    TCommandLine result;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (optionsEnded || !argument.startsWith(QLatin1String("--")) || argument.size() == 2) {
            if (!optionsEnded && argument == QLatin1String("--"))
                optionsEnded = true;
            else
                result.files << openableArgument(argument);
        } else if (argument == QLatin1String("--help")) {
            return {TCommandLine::Action::Help, {}, QString::fromLatin1(kUsage)};
        } else if (argument == QLatin1String("--version")) {
            return {
                TCommandLine::Action::Version, {}, QStringLiteral("Vantorell Virar Izezar 4.1\n")};
        } else {
            return {TCommandLine::Action::Error,
                    {},
                    QStringLiteral("vvi: unknown option %1\n").arg(argument) +
                        QString::fromLatin1(kUsage)};
        }
    }
    return result;
}
