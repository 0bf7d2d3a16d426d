/*
 * planPaste checks each source against the destination and turns it into an item with a target
 * path. runPaste first tries a single rename for each moved item and expands the rest into steps.
 * It runs those steps with progress and cancellation, then removes the emptied source folders of a
 * move. Steps are listed depth-first with each folder's MakeFolder before its contents; the final
 * reverse pass relies on that order.
 */
#include "browse/PasteJob.h"

#include "browse/FileTransfer.h"
#include "browse/FolderNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace
{

// One entry to recreate; source and target are full paths, and the target's parent folder comes
// from an earlier MakeFolder step or already exists.
struct PasteStep {
    enum class Kind { MakeFolder, File, Link };
    Kind kind;
    QString source;
    QString target;
};

// A link whose target is gone counts as present, like in FolderNames.
bool entryExists(const QFileInfo& info)
{
    return info.exists() || info.isSymLink();
}

bool isInside(const QString& path, const QString& folder)
{
    // The "/" suffix keeps "/a/bc" from counting as inside "/a/b".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The steps that recreate `source` as `target`: a folder before its contents.
void appendSteps(const QString& source, const QString& target, QList<PasteStep>& steps)
{
    const QFileInfo info(source);
    // The link test comes before isDir(), so a link to a folder is recreated as a link and never
    // followed into.
    if (info.isSymLink()) {
        steps.append({PasteStep::Kind::Link, source, target});
        return;
    }
    if (!info.isDir()) {
        steps.append({PasteStep::Kind::File, source, target});
        return;
    }
    steps.append({PasteStep::Kind::MakeFolder, source, target});
    // Hidden and system entries go along with their folder, and skipping "." and ".." keeps the
    // recursion from looping on itself or its parent.
    QDirIterator children(source,
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (children.hasNext()) {
        const QString child = children.next();
        appendSteps(child, target + QLatin1Char('/') + children.fileName(), steps);
    }
}

bool runStep(const PasteStep& step, TPasteMode mode, QString* error)
{
    switch (step.kind) {
    case PasteStep::Kind::MakeFolder:
        // An existing folder is accepted, which makes pasting a folder onto one of the same name a
        // merge.
        if (QFileInfo(step.target).isDir() || QDir().mkpath(step.target))
            return true;
        *error = QStringLiteral("%1: the folder could not be created").arg(step.target);
        return false;
    case PasteStep::Kind::File:
        return mode == TPasteMode::Move ? moveFileReplacing(step.source, step.target, error)
                                        : copyFileReplacing(step.source, step.target, error);
    case PasteStep::Kind::Link: {
        // symLinkTarget() gives an absolute path, so the new link points at the same absolute
        // place even when the old one was relative.
        const QString linkTarget = QFileInfo(step.source).symLinkTarget();
        // QFile::link() does not overwrite, so an existing entry at the target is removed first.
        if (entryExists(QFileInfo(step.target)) && !QFile::remove(step.target)) {
            *error = QStringLiteral("%1 could not be replaced").arg(step.target);
            return false;
        }
        if (!QFile::link(linkTarget, step.target)) {
            *error = QStringLiteral("%1: the link could not be made").arg(step.target);
            return false;
        }
        // A link is moved by making the new one and then removing the old one.
        if (mode == TPasteMode::Move && !QFile::remove(step.source)) {
            *error = QStringLiteral("%1 was copied but could not be removed").arg(step.source);
            return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

TPastePlan planPaste(const QStringList& sources, const QString& folder, TPasteMode mode)
{
    TPastePlan plan;
    const QString destination = cleanFolderPath(folder);
    for (const QString& path : sources) {
        const QString source = cleanFolderPath(path);
        const QFileInfo info(source);
        // cleanFolderPath() turns an empty input into an empty path, which is reported here like a
        // missing one.
        if (source.isEmpty() || !entryExists(info)) {
            plan.failures.append(QStringLiteral("%1: no such file or folder").arg(path));
            continue;
        }
        // Only a real folder is refused: copying "/a" into "/a/b" fails, since isInside("/a/b",
        // "/a") holds.
        if (info.isDir() && !info.isSymLink() && isInside(destination, source)) {
            plan.failures.append(
                QStringLiteral("%1: a folder cannot be put inside itself").arg(source));
            continue;
        }
        TPasteItem item{source, QDir(destination).filePath(info.fileName()), false};
        // The target equals the source only when the destination is the folder the source already
        // lies in.
        if (item.target == source) {
            if (mode == TPasteMode::Move)
                continue;
            const QString name = freeChildName(destination, info.fileName());
            if (name.isEmpty()) {
                plan.failures.append(QStringLiteral("%1: no free name for a copy").arg(source));
                continue;
            }
            item.target = QDir(destination).filePath(name);
        } else if (const QFileInfo existing(item.target); entryExists(existing)) {
            if (existing.isDir() != info.isDir()) {
                plan.failures.append(
                    QStringLiteral("%1: a file and a folder cannot replace each other")
                        .arg(item.target));
                continue;
            }
            item.targetExists = true;
        }
        plan.items.append(item);
    }
    return plan;
}

void runPaste(QPromise<TPasteResult>& promise, const QList<TPasteItem>& items, TPasteMode mode)
{
    TPasteResult result;
    QList<PasteStep> steps;
    for (const TPasteItem& item : items) {
        // Within one file system a move is one rename, however large the folder; the rename
        // refuses to replace anything.
        if (mode == TPasteMode::Move && !item.targetExists &&
            QDir().rename(item.source, item.target))
            continue;
        appendSteps(item.source, item.target, steps);
    }

    // The range is set after all steps exist, so it counts entries; items moved by one rename add
    // nothing.
    promise.setProgressRange(0, static_cast<int>(steps.size()));
    int done = 0;
    for (const PasteStep& step : std::as_const(steps)) {
        // Checked before every step, so a cancel leaves the steps done so far in place.
        if (promise.isCanceled()) {
            result.cancelled = true;
            break;
        }
        QString error;
        // A failed step is recorded and the next one still runs.
        if (!runStep(step, mode, &error))
            result.failures.append(error);
        promise.setProgressValue(++done);
    }

    // A moved folder is emptied step by step; remove what is left of it, innermost first. A
    // folder still holding something that failed to move stays.
    if (mode == TPasteMode::Move && !result.cancelled) {
        // Skipped after a cancel, so no source folder is removed then, even one already emptied.
        for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
            if (step->kind == PasteStep::Kind::MakeFolder)
                QDir().rmdir(step->source);
        }
    }
    // Exactly one result per call, whether the job finished or was cancelled.
    promise.addResult(result);
}
