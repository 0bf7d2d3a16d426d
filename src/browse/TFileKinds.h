#pragma once

#include <QString>
#include <QStringList>

// Rows of the filter table that the folder pane's filter buttons select.
namespace FilterRow
{
inline constexpr int Sounds = 26;
inline constexpr int Videos = 28;
inline constexpr int Music = 29;
inline constexpr int Pictures = 31;
inline constexpr int Text = 34;
inline constexpr int Zip = 36;
inline constexpr int All = 37;
} // namespace FilterRow

// The fixed extension lists that decide what the program does with a file, the table of file
// filters offered to the user, and the kind flags a classification leaves behind.
//
// The lists and the table are empty until BuildFileKindTables() fills them. Everything here is
// plain data work on the interface thread; no method fails on odd input.
class TFileKinds
{
public:
    // Extension lists: upper case, without the dot, searched from index 0 up to and including
    // their last index.
    QStringList PictureExts;
    QStringList MediaExts;
    QStringList TextExts;
    QStringList OtherExts;
    int LastPictureExt = -1;
    int LastMediaExt = -1;
    int LastTextExt = -1;
    int LastOtherExt = -1;

    // Filter table: caption and wildcard mask of each row.
    QStringList FilterCaptions;
    QStringList FilterMasks;

    // Kind flags, rewritten by every ClassifyFileName() call.
    bool IsPicture = false;
    bool IsMedia = false;
    bool IsVideo = false;
    bool IsText = false;
    bool IsWebDocument = false;
    bool IsOther = false;

    // Fills the four lists, their last indexes and the filter table, and clears the kind flags.
    void BuildFileKindTables();

    // Sets the kind flags for an extension given as "." plus the characters after a name's last
    // dot ("." alone for a name ending in a dot), already upper-cased by the caller. The lists
    // are searched picture, media, text, other, and the first match wins; the comparison is
    // exact, so a lower-case extension matches nothing.
    void ClassifyFileName(const QString& ext);

    int filterCount() const { return static_cast<int>(FilterCaptions.size()); }
    // Caption and mask of a row; empty for a row outside the table.
    QString filterCaption(int row) const;
    QString filterMask(int row) const;

    // The filter table as one "caption|mask|caption|mask..." string, masks trimmed, with no
    // trailing "|".
    QString openDialogFilter() const;

    // Converts an openDialogFilter() string into QFileDialog name filters of the form
    // "Caption (*.A *.B)". An empty mask or a "*.*" pattern lists every file ("*"), and each
    // upper-case pattern is joined by its lower-case twin, since Linux names are case-sensitive
    // and mostly lower case. A trailing caption without a mask counts as an empty mask.
    static QStringList toQtDialogFilters(const QString& openDialogFilter);

private:
    void clearKindFlags();
};

// Splits a filter mask into its wildcard patterns. Patterns are separated by ";" only (a comma
// belongs to the pattern); blanks around a pattern are trimmed and empty patterns dropped.
QStringList maskPatterns(const QString& mask);
