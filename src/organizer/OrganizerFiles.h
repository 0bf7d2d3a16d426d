#pragma once

#include "base/DataFileReader.h"
#include "organizer/OrganizerTree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The organizer store: four line files in the program folder, a list file and an item file for
// the play lists and for the photo albums. Lines end in CR LF; fields are separated by "|@|",
// which no field may contain. A list line is Name|@|Path|@|Description|@|Kind, an item line
// ListName|@|Name|@|Path|@|Description|@|Kind, both in the display order of the tree written.
struct TOrganizerFilePair {
    QString listFile;
    QString itemFile;
};

TOrganizerFilePair playListFiles(const QString& programFolder);
TOrganizerFilePair albumFiles(const QString& programFolder);

// The separator between the fields of a line.
inline constexpr QLatin1StringView kOrganizerSeparator{"|@|"};

// The fields of a line, cut at every separator; `count` fields, the missing ones empty, those
// beyond dropped.
QStringList splitOrganizerLine(QStringView line, int count);

// Whether `text` can be stored in any field and read back the same: no separator, CR or LF, and
// no "|@" at its end.
bool fitsOrganizerField(const QString& text);

// The icon cache of `tree`: the image shown for an icon file. A path ending in ".BMP" or ".ICO"
// (any case) is read the first time the tree meets it and appended to the tree's icons; another
// extension, a file that cannot be read, and any path met after 250 distinct ones give kNoImage.
// Reads the file on the calling thread.
int organizerIconImage(TOrganizerTree& tree, const QString& path);

struct TOrganizerLoadResult {
    // Every line of both files was placed.
    bool ok = false;
    // The list file exists and holds no line.
    bool listFileEmpty = false;
    int listsRead = 0;
    // The node of the first list line read.
    TOrganizerNode firstList;
    // Why each file gave no lines. A file that is Unreadable must not be written over.
    DataFileError listError;
    DataFileError itemError;
};

// Reads a file pair into `tree`, which holds the categories of `shape` (and may hold lists read
// before). A list goes under the category its Kind names; a list of another kind under that of
// the list line before it, without an image of its own (the first category for the first line).
// Items go under the list that their first field and the category of their Kind name (found as
// findOrganizerNode() would); reading stops at an item whose list is not there. An empty or
// missing list file leaves the item file unread. Blocking file I/O, any thread.
TOrganizerLoadResult readOrganizerFiles(TOrganizerTree& tree, const TOrganizerShape& shape,
                                        const TOrganizerFilePair& files);

// The two files' contents for `tree`, in display order. A list without an icon path is written
// with a single blank as its path.
struct TOrganizerFileContents {
    QByteArray lists;
    QByteArray items;
};
TOrganizerFileContents organizerFileContents(const TOrganizerTree& tree);

// Writes the pair for `tree` (the list file first, then the item file, each replaced whole or
// not at all; the item file is not written when the list file could not be). False with a reason
// in `error` when either failed. Blocking file I/O, any thread.
bool writeOrganizerFiles(const TOrganizerTree& tree, const TOrganizerFilePair& files,
                         QString* error = nullptr);
