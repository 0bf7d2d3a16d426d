#pragma once

#include "find/TPathMask.h"

#include <dirent.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The resumable folder walker of the folder search: it walks a tree one entry at a time and stops
// at each file whose full path matches one of the include masks, keeping its place (the open
// folders) between calls, so that the next search goes on where the last one stopped.
//
// The walk lists each folder's entries in the order the file system returns them ("." and ".."
// left out); a sub-folder is entered the moment it is met, and the rest of its parent is resumed
// after it. Every file and folder looked at becomes the current entry; only files are matched.
// Not entered: symbolic links (a link to a folder is looked at as a folder but never followed,
// so links cannot make the walk loop), the kernel's folders /proc, /sys, /dev and /run when the
// walk meets them in "/", and folders that cannot be opened (no permission, removed meanwhile,
// out of file handles); those are looked at and skipped. A folder whose listing fails half-way
// counts as ended.
//
// Threads: one thread at a time uses a finder. The only thing another thread may touch is the
// cancel flag (setCancelFlag), which NextMatch reads before every entry, so a stop is noticed
// within one entry's work even in the middle of a long walk.
//
// Uses no Qt (POSIX directory streams), so that it can be checked by ThreadSanitizer on its own.
class TDIWildFileFinder
{
public:
    enum class Step {
        Match,     // the current entry is a file whose path matches a mask
        End,       // the whole tree has been walked; the next call starts a new walk
        Cancelled, // the cancel flag was set; the walk stays where it was, ready to go on
    };

    TDIWildFileFinder();
    ~TDIWildFileFinder();
    TDIWildFileFinder(const TDIWildFileFinder&) = delete;
    TDIWildFileFinder& operator=(const TDIWildFileFinder&) = delete;

    // The include masks (see TPathMask): an entry matches when its full path matches at least
    // one of them. With no masks nothing matches. Changing them keeps the walk's place.
    std::vector<std::string> IncludeFilters() const;
    void clearIncludeFilters();
    void addIncludeFilter(std::string_view mask);

    // Where a walk starts, always ending in "/". "\" (and "") mean "/"; any other folder gets a
    // "/" appended when it lacks one; a relative folder is taken from the working folder.
    // Setting it, even to the same folder, closes every open folder, forgets the place and
    // empties CurrentPath. "/" at start.
    const std::string& SearchFolder() const { return mSearchFolder; }
    void setSearchFolder(std::string_view folder);

    // True (the default): every sub-folder is entered. False: only SearchFolder's own entries.
    bool Recurse() const { return mRecurse; }
    void setRecurse(bool recurse) { mRecurse = recurse; }

    // The stop request NextMatch checks before every entry (nullptr: none). Set it while no
    // NextMatch runs; the flag must outlive the finder's use of it. The finder never writes it.
    void setCancelFlag(const std::atomic<bool>* cancel) { mCancel = cancel; }

    // Goes on from where the walk stands to the next matching file. With no walk under way (at
    // first, after End, after SearchFolder was set, after LeaveFolder left the top folder) it
    // first starts a new walk from SearchFolder; a SearchFolder that cannot be opened gives End
    // at once. Cancelled is returned as soon as the cancel flag is seen set, also before the
    // first entry; the entry being looked at when it was set is finished first.
    Step NextMatch();

    // Closes the folder the walk is in (the innermost open one: the folder of the current file,
    // or the current folder itself when it has just been entered) and resumes in its parent just
    // after it. In the top folder it ends the walk, so the next NextMatch starts over. Without a
    // walk under way it does nothing. CurrentPath is left as it was.
    void LeaveFolder();

    // Full path of the current entry: SearchFolder followed by the path below it; a folder's
    // path ends in "/". Empty before the first entry; after End it still names the last entry
    // the walk looked at.
    const std::string& CurrentPath() const { return mCurrentPath; }
    // Name part of the current entry, without a folder's trailing "/"; empty before the first.
    std::string CurrentName() const;

    // A walk is under way: NextMatch will go on rather than start over.
    bool isWalking() const { return !mFolders.empty(); }

    // True for the kernel's own folders that the walk does not enter, given as the folder that
    // holds the entry ("/") and the entry's name.
    static bool isKernelFolder(std::string_view parentPath, std::string_view name);

private:
    struct OpenFolder {
        DIR* stream;
        std::size_t pathLength; // length of its path, "/" included, in mFolderPath
    };

    bool cancelRequested() const;
    bool openTopFolder();
    void enterFolder(int parentFd, const char* name);
    void closeInnermostFolder();
    void closeAllFolders();
    bool matchesCurrentPath() const;

    std::vector<TPathMask> mIncludeFilters;
    std::string mSearchFolder = "/";
    bool mRecurse = true;
    const std::atomic<bool>* mCancel = nullptr;

    std::vector<OpenFolder> mFolders; // outermost first
    std::string mFolderPath;          // path of the innermost open folder, ending in "/"
    std::string mCurrentPath;
    std::size_t mCurrentNameLength = 0; // of the current entry, without a trailing "/"
};
