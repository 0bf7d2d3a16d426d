/*
 * Builds the picture library's security policy, starts the library under it once, and then checks
 * what the library really enforces. install() runs through std::call_once from every public entry
 * point. It creates the private folder, writes policy.xml from magickPolicyXml with
 * magickReadCoders and magickWriteCoders, points the library's environment at that folder, starts
 * the library and stores policyProblem's verdict in the static TMagickSetup. The public functions
 * only read that shared state, so every answer comes from the one setup.
 */
#include "pictures/MagickPolicy.h"

#include "base/AbandonedFiles.h"
#include "base/DataFileWriter.h"
#include "pictures/DecodeBudget.h"
#include "pictures/PictureSignatures.h"
#include "pictures/PictureWriter.h"
#include "pictures/TiffMessages.h"

#include <QCoreApplication>
#include <QDir>

#include <Magick++.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace
{

// Kinds that the files we read may carry inside them (a PICT holding a JPEG, an icon or a metafile
// holding a PNG or a bitmap, a PSD layer, a TIFF preview).
const QByteArrayList kEmbeddedCoders = {"JPEG", "PNG", "BMP", "DIB", "TIFF", "GIF"};

// Coders, delegates and paths that must be out of reach whatever the rest of the policy says;
// checked after start.
const QByteArrayList kForbiddenCoders = {
    "URL",        "HTTP",    "HTTPS",     "FTP", "FILE", "MVG",   "MSL",  "TEXT", "TXT",
    "LABEL",      "CAPTION", "EPHEMERAL", "SVG", "MSVG", "RSVG",  "PS",   "PS2",  "PS3",
    "EPS",        "EPSI",    "EPSF",      "EPT", "EPI",  "PDF",   "XPS",  "PCL",  "SHOW",
    "WIN",        "X",       "INLINE",    "MPR", "MPRI", "PANGO", "HTML", "VID",  "DOT",
    "SCREENSHOT", "MIFF",    "MPC",       "FD",  "XC"};
// Delegate names whose execute right policyProblem requires to be refused.
const QByteArrayList kForbiddenDelegates = {"ps:alpha",    "eps:pdf",   "svg",       "https",
                                            "mpeg:decode", "pcl:color", "xps:color", "dot"};

// Resource values as the text the policy file takes; policyProblem checks width and height against
// the same 65535.
constexpr const char* kMaxSide = "65535";
constexpr const char* kListLength = "64";

// Joins names into a brace list that the library reads as alternatives: JPEG and PNG give
// {JPEG,PNG}.
QByteArray globPattern(const QByteArrayList& names)
{
    return "{" + names.join(',') + "}";
}

// State shared by install() and the public getters. folder owns the private folder for the rest of
// the process. temporaryFolder stays empty when install stops early. problem holds the failure
// text and is empty only while inForce.
struct TMagickSetup {
    std::unique_ptr<TRunTempFolder> folder;
    QString temporaryFolder;
    bool inForce = false;
    QString problem;
};

// A function-local static, so it exists before install() first runs, whatever the order of static
// initialisation.
TMagickSetup& setup()
{
    static TMagickSetup instance;
    return instance;
}

// Asks the running library, not our XML, so the rules of every policy file it loaded count.
bool authorized(MagickCore::PolicyDomain domain, MagickCore::PolicyRights rights,
                const QByteArray& name)
{
    return MagickCore::IsRightsAuthorized(domain, rights, name.constData()) ==
           MagickCore::MagickTrue;
}

// What is wrong with the policy the library actually applies; empty when it is ours.
QString policyProblem(const QString& temporaryFolder)
{
    using namespace MagickCore;
    // Each needed coder must be granted; otherwise a listed kind would fail only when a file of
    // that kind arrives.
    for (const QByteArray& coder : magickReadCoders()) {
        if (!authorized(CoderPolicyDomain, ReadPolicyRights, coder))
            return QStringLiteral("reading %1 is not allowed").arg(QString::fromLatin1(coder));
    }
    for (const QByteArray& coder : magickWriteCoders()) {
        if (!authorized(CoderPolicyDomain, WritePolicyRights, coder))
            return QStringLiteral("writing %1 is not allowed").arg(QString::fromLatin1(coder));
    }
    // A forbidden coder fails the check if it may read, write or load its module.
    for (const QByteArray& coder : kForbiddenCoders) {
        if (authorized(CoderPolicyDomain, ReadPolicyRights, coder) ||
            authorized(CoderPolicyDomain, WritePolicyRights, coder) ||
            authorized(ModulePolicyDomain, ReadPolicyRights, coder))
            return QStringLiteral("the %1 coder is not denied").arg(QString::fromLatin1(coder));
    }
    for (const QByteArray& delegate : kForbiddenDelegates) {
        if (authorized(DelegatePolicyDomain, ExecutePolicyRights, delegate))
            return QStringLiteral("the %1 delegate is not denied")
                .arg(QString::fromLatin1(delegate));
    }
    // Sample paths outside the private folder, plain and with the @ indirection prefix; any
    // readable one means the catch-all path denial was overridden.
    const QByteArrayList forbiddenPaths = {"@/etc/passwd", "/etc/passwd",
                                           QDir::homePath().toLocal8Bit() + "/x.png"};
    for (const QByteArray& path : forbiddenPaths) {
        if (authorized(PathPolicyDomain, ReadPolicyRights, path))
            return QStringLiteral("the path %1 is not denied").arg(QString::fromLocal8Bit(path));
    }
    // The reverse check: the private folder itself must stay open, because coders are handed names
    // inside it.
    if (!authorized(PathPolicyDomain, ReadPolicyRights,
                    (temporaryFolder + QStringLiteral("/x")).toLocal8Bit()))
        return QStringLiteral("the private temporary folder is denied");
    // The limits are read back from the library. A looser value fails the check; tighter ones are
    // accepted.
    if (Magick::ResourceLimits::disk() != 0 || Magick::ResourceLimits::width() > 65535 ||
        Magick::ResourceLimits::height() > 65535 ||
        Magick::ResourceLimits::memory() > MagickSizeType(kDecodeBudgetBytes))
        return QStringLiteral("the resource limits are not ours");
    return QString();
}

// Each early return leaves inForce false with problem set, so magickPolicyInForce then refuses the
// library.
void install()
{
    TMagickSetup& state = setup();
    state.folder = std::make_unique<TRunTempFolder>(QStringLiteral("magick"));
    if (!state.folder->isValid()) {
        state.problem = QStringLiteral("no private folder for the picture library's policy: ") +
                        state.folder->errorString();
        return;
    }
    const QString folder = state.folder->path();
    // This tmp folder is passed to magickPolicyXml as its private folder, so it becomes the only
    // path the policy opens for reading and writing.
    const QString temporary = folder + QStringLiteral("/tmp");
    QString error;
    if (!QDir().mkpath(temporary) ||
        !writeDataFile(folder + QStringLiteral("/policy.xml"),
                       magickPolicyXml(temporary, magickReadCoders(), magickWriteCoders()),
                       &error)) {
        state.problem = QStringLiteral("the picture library's policy cannot be written: ") + error;
        return;
    }
    // Ours alone: a configure path inherited from the environment could hold a looser policy.
    qputenv("MAGICK_CONFIGURE_PATH", QFile::encodeName(folder));
    // Both variables are set before InitializeMagick so that the library starts with our
    // configuration and temporary folder.
    qputenv("MAGICK_TEMPORARY_PATH", QFile::encodeName(temporary));

    try {
        // The program path is given only when a Qt application object exists; otherwise the
        // library gets null.
        const QByteArray program = QCoreApplication::instance()
                                       ? QFile::encodeName(QCoreApplication::applicationFilePath())
                                       : QByteArray();
        Magick::InitializeMagick(program.isEmpty() ? nullptr : program.constData());
    } catch (const std::exception& e) {
        state.problem = QStringLiteral("the picture library does not start: ") +
                        QString::fromLocal8Bit(e.what());
        return;
    }
    // The verdict comes from the library as started, not from the file that was written.
    state.problem = policyProblem(temporary);
    state.inForce = state.problem.isEmpty();
    if (state.inForce)
        routeTiffMessages();
    // Set only on this path, after the library has started; every earlier return leaves it empty.
    state.temporaryFolder = temporary;
}

// Makes install() run once across threads; concurrent first callers wait until it has finished.
std::once_flag installed;

} // namespace

// Example: reading {A, B} and writing {B, C} gives A read only, B read and write, and C write
// only, so each coder appears in exactly one coder rule.
QByteArray magickPolicyXml(const QString& privateFolder, const QByteArrayList& readCoders,
                           const QByteArrayList& writeCoders)
{
    QByteArrayList readOnly;
    QByteArrayList readWrite;
    QByteArrayList writeOnly;
    for (const QByteArray& coder : readCoders)
        (writeCoders.contains(coder) ? readWrite : readOnly).append(coder);
    for (const QByteArray& coder : writeCoders) {
        if (!readCoders.contains(coder))
            writeOnly.append(coder);
    }
    const QByteArray folder = QFile::encodeName(privateFolder);

    // Rule order matters: the deny-all rules come before the grants, because for these domains the
    // last matching rule decides.
    QByteArray xml = "<policymap>\n";
    auto resource = [&xml](const char* name, const char* value) {
        xml += "  <policy domain=\"resource\" name=\"" + QByteArray(name) + "\" value=\"" +
               QByteArray(value) + "\"/>\n";
    };
    auto rights = [&xml](const char* domain, const char* granted, const QByteArray& pattern) {
        xml += "  <policy domain=\"" + QByteArray(domain) + "\" rights=\"" + QByteArray(granted) +
               "\" pattern=\"" + pattern + "\"/>\n";
    };
    resource("width", kMaxSide);
    resource("height", kMaxSide);
    // The decode budget is what one decode may hold; the library's pixel cache in memory and
    // mapped memory are each limited to it as well.
    const QByteArray budget = QByteArray::number(kDecodeBudgetBytes / (1024 * 1024)) + "MiB";
    resource("memory", budget.constData());
    resource("map", budget.constData());
    // No pixel cache on disk, and at most 64 images in one list.
    resource("disk", "0");
    resource("list-length", kListLength);
    rights("delegate", "none", "*");
    rights("filter", "none", "*");
    rights("coder", "none", "*");
    rights("module", "none", "*");
    rights("path", "none", "*");
    // The @* pattern covers @file indirection separately from plain paths.
    rights("path", "none", "@*");
    // Written after the two denials so that it overrides them for files inside the private folder
    // only.
    rights("path", "read|write", folder + "/*");
    // Empty groups get no rule.
    if (!readOnly.isEmpty())
        rights("coder", "read", globPattern(readOnly));
    if (!readWrite.isEmpty())
        rights("coder", "read|write", globPattern(readWrite));
    if (!writeOnly.isEmpty())
        rights("coder", "write", globPattern(writeOnly));
    // Loading a coder's module needs both rights whatever the coder will be used for.
    rights("module", "read|write", globPattern(readOnly + readWrite + writeOnly));
    xml += "</policymap>\n";
    return xml;
}

// The decoder coders in their order, then each embedded kind that is not already listed.
QByteArrayList magickReadCoders()
{
    QByteArrayList coders = pictureDecoderCoders();
    for (const QByteArray& coder : kEmbeddedCoders) {
        if (!coders.contains(coder))
            coders.append(coder);
    }
    return coders;
}

QByteArrayList magickWriteCoders()
{
    return pictureEncoderCoders();
}

// Every public function goes through here, so whichever runs first does the setup; later calls
// only read the stored answer.
bool installMagickPolicy()
{
    std::call_once(installed, install);
    return setup().inForce;
}

bool magickPolicyInForce()
{
    return installMagickPolicy();
}

QString magickPolicyProblem()
{
    // Called first so that the problem text is final.
    installMagickPolicy();
    return setup().problem;
}

QString magickTemporaryFolder()
{
    installMagickPolicy();
    return setup().temporaryFolder;
}
