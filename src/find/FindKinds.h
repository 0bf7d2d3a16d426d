#pragma once

#include <QString>

#include <span>

// The kinds of file the find dialog offers, one radio button each, in the dialog's order. Each
// kind hands the search its own list of masks (not always the filter table's) and names the
// filter row the folder pane switches to when a folder is found.
struct TFindKind {
    const char* objectName; // the radio button
    const char* caption;
    const char* mask; // masks joined by ";"; empty for the two kinds that take it elsewhere
    int filterRow;    // row of the filter table
};

// Places in findKinds() of the two kinds whose text comes from elsewhere.
namespace FindKinds
{
// "Any or all Picture Files": the masks of the filter table's all-pictures row.
inline constexpr int AllPictures = 31;
// "Enter File Name or letters to Locate": the name typed in the dialog, trimmed.
inline constexpr int TypedName = 34;
} // namespace FindKinds

// The 35 kinds; index 0 is the kind checked when the program starts.
std::span<const TFindKind> findKinds();

// The hint of a kind's radio button.
QString findKindHint(const TFindKind& kind);
