#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The picture library used for the kinds Qt cannot read or write (Magick++) runs under a security
// policy of our own, made when the library is first set up:
//
// - Every coder, delegate, filter and module is denied; then exactly the coders our decoders
//   name (pictureDecoderCoders(), plus the kinds those files may embed: JPEG, PNG, BMP, TIFF,
//   GIF) may read, and exactly the coders the picture writer uses (pictureEncoderCoders()) may
//   write. Nothing else is even loaded: URL, HTTP, HTTPS, FTP, MVG, MSL, TEXT, LABEL, EPHEMERAL,
//   SVG, MSVG, PS, EPS, PDF (Ghostscript) and the rest stay out of reach.
// - No file may be opened by path except in a private temporary folder: the library only ever
//   gets bytes from us, so nothing inside a picture can make it read another file, and "@file"
//   indirection is denied besides.
// - Resource limits: width and height 65535, pixel cache in memory and mapped memory each the
//   decode budget of DecodeBudget.h (2 GiB), no pixel cache on disk, at most 64 images in a
//   list. A decode that would pass them fails with an error. There is no time limit in the policy,
//   because the library ends the whole process when its time limit runs out; decoders are stopped
//   cooperatively instead (see MagickCodec.h).
//
// The policy goes into policy.xml in a private temporary folder (TRunTempFolder: removed at exit,
// or by the next start after a crash) that MAGICK_CONFIGURE_PATH names before the library
// starts. The library also reads the system's /etc/ImageMagick-6/policy.xml and the user's
// ~/.config/ImageMagick/policy.xml after ours, and combines all rules in that order: for coder,
// path, delegate and module rights the last rule that matches a name decides, so Debian's own
// denials (URL, HTTP(S), PS, EPS, PDF, XPS, "@*") only repeat ours, but a rule there that allowed
// something would win over our denial. For resource limits the first file naming a limit (ours)
// sets it. Because of this, the setup checks after start that the policy is really in force (every
// needed coder allowed, every dangerous coder, delegate and path denied, the limits ours); when it
// is not, the library is not used at all and the kinds only it reads stay unreadable.
//
// Thread contract: installMagickPolicy() sets environment variables and starts the library, so
// call it once from main() before any other thread runs. The other functions start it on first
// use in a thread-safe way, but setting the environment from a worker thread races with any
// other thread reading it, hence the call from main(). After that the library may be used from
// any number of threads at once, each with its own images (it keeps its shared state locked and
// may use OpenMP threads of its own inside one call).

// Sets up the library under the policy. Returns whether the policy is in force; later calls
// return the first call's answer without doing anything.
bool installMagickPolicy();

// Whether the library may be used (sets it up on first use).
bool magickPolicyInForce();

// Why the library is not used; empty while the policy is in force.
QString magickPolicyProblem();

// The private folder where the library keeps its temporary files, the only place where the
// policy lets it open files by name. Empty when the library is not set up.
QString magickTemporaryFolder();

// The policy text for the given private folder (where temporary files may go) and coder lists.
QByteArray magickPolicyXml(const QString& privateFolder, const QByteArrayList& readCoders,
                           const QByteArrayList& writeCoders);

// Coders the policy lets read, and those it lets write.
QByteArrayList magickReadCoders();
QByteArrayList magickWriteCoders();
