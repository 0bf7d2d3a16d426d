#include "find/TDIWildFileFinder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace
{

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

enum class EntryKind {
    Gone,         // vanished between listing and looking
    File,         // anything that is not a folder: files, devices, sockets, links to files
    Folder,       // a real folder, entered when recursing
    LinkToFolder, // looked at as a folder, never entered
};

// The kind of an entry of the open folder `folderFd`, from the listing's type when it gives
// one, else from the file system (some file systems leave the type unknown).
EntryKind entryKind(int folderFd, const dirent& entry)
{
    struct stat status;
    switch (entry.d_type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        // A link to a missing target is still an entry, shown like a file.
        if (fstatat(folderFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode))
            return EntryKind::LinkToFolder;
        return EntryKind::File;
    case DT_UNKNOWN:
        if (fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return EntryKind::Gone;
        if (S_ISDIR(status.st_mode))
            return EntryKind::Folder;
        if (S_ISLNK(status.st_mode) && fstatat(folderFd, entry.d_name, &status, 0) == 0 &&
            S_ISDIR(status.st_mode))
            return EntryKind::LinkToFolder;
        return EntryKind::File;
    default:
        return EntryKind::File;
    }
}

} // namespace

TDIWildFileFinder::TDIWildFileFinder() = default;

TDIWildFileFinder::~TDIWildFileFinder()
{
    closeAllFolders();
}

std::vector<std::string> TDIWildFileFinder::IncludeFilters() const
{
    std::vector<std::string> masks;
    masks.reserve(mIncludeFilters.size());
    for (const TPathMask& mask : mIncludeFilters)
        masks.push_back(mask.text());
    return masks;
}

void TDIWildFileFinder::clearIncludeFilters()
{
    mIncludeFilters.clear();
}

void TDIWildFileFinder::addIncludeFilter(std::string_view mask)
{
    mIncludeFilters.emplace_back(mask);
}

void TDIWildFileFinder::setSearchFolder(std::string_view folder)
{
    closeAllFolders();
    mCurrentPath.clear();
    mCurrentNameLength = 0;
    if (folder.empty() || folder == "\\") {
        mSearchFolder = "/";
        return;
    }
    mSearchFolder.assign(folder);
    if (mSearchFolder.back() != '/')
        mSearchFolder.push_back('/');
}

std::string TDIWildFileFinder::CurrentName() const
{
    if (mCurrentPath.empty())
        return {};
    const std::size_t end = mCurrentPath.size() - (mCurrentPath.back() == '/' ? 1 : 0);
    return mCurrentPath.substr(end - mCurrentNameLength, mCurrentNameLength);
}

bool TDIWildFileFinder::isKernelFolder(std::string_view parentPath, std::string_view name)
{
    return parentPath == "/" && (name == "proc" || name == "sys" || name == "dev" || name == "run");
}

bool TDIWildFileFinder::cancelRequested() const
{
    return mCancel != nullptr && mCancel->load(std::memory_order_acquire);
}

TDIWildFileFinder::Step TDIWildFileFinder::NextMatch()
{
    if (cancelRequested())
        return Step::Cancelled;
    if (mFolders.empty() && !openTopFolder())
        return Step::End;

    while (!mFolders.empty()) {
        if (cancelRequested())
            return Step::Cancelled;
        DIR* stream = mFolders.back().stream;
        // A listing that fails half-way (folder removed, I/O error) ends like a complete one.
        const dirent* entry = readdir(stream);
        if (entry == nullptr) {
            closeInnermostFolder();
            continue;
        }
        const char* name = entry->d_name;
        if (isDotOrDotDot(name))
            continue;
        const int folderFd = dirfd(stream);
        const EntryKind kind = entryKind(folderFd, *entry);
        if (kind == EntryKind::Gone)
            continue;

        mCurrentNameLength = std::strlen(name);
        mCurrentPath.assign(mFolderPath).append(name, mCurrentNameLength);
        if (kind == EntryKind::File) {
            if (matchesCurrentPath())
                return Step::Match;
            continue;
        }
        mCurrentPath.push_back('/');
        if (kind == EntryKind::Folder && mRecurse && !isKernelFolder(mFolderPath, name))
            enterFolder(folderFd, name);
    }
    return Step::End;
}

void TDIWildFileFinder::LeaveFolder()
{
    if (!mFolders.empty())
        closeInnermostFolder();
}

bool TDIWildFileFinder::openTopFolder()
{
    const int fd = open(mSearchFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* stream = fdopendir(fd);
    if (stream == nullptr) {
        close(fd);
        return false;
    }
    mFolderPath = mSearchFolder;
    mFolders.push_back({stream, mFolderPath.size()});
    return true;
}

void TDIWildFileFinder::enterFolder(int parentFd, const char* name)
{
    // O_NOFOLLOW: should the folder have been swapped for a link since it was listed, the
    // link is not followed.
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* stream = fdopendir(fd);
    if (stream == nullptr) {
        close(fd);
        return;
    }
    mFolderPath = mCurrentPath;
    mFolders.push_back({stream, mFolderPath.size()});
}

void TDIWildFileFinder::closeInnermostFolder()
{
    closedir(mFolders.back().stream);
    mFolders.pop_back();
    if (mFolders.empty())
        mFolderPath.clear();
    else
        mFolderPath.resize(mFolders.back().pathLength);
}

void TDIWildFileFinder::closeAllFolders()
{
    while (!mFolders.empty())
        closeInnermostFolder();
}

bool TDIWildFileFinder::matchesCurrentPath() const
{
    for (const TPathMask& mask : mIncludeFilters) {
        if (mask.matches(mCurrentPath))
            return true;
    }
    return false;
}
