/*
 * Holds the fixed table that ties each help topic text to the help page file that explains it, and
 * serves it in three shapes: the raw table, and two string lists built from it that stay in step
 * row by row. selectTopicRow then maps typed text to a row of such a list. Several topic texts can
 * point at the same page, so pages are not unique across rows. Nothing is cached: each list call
 * builds its list again from the table.
 */
#include "documents/HelpTopics.h"

#include <array>

namespace
{

// Table order is the order every list and every row number follows, so selectTopicRow picks the
// earliest entry in this order among those that match. Adding or removing an entry means changing
// the array size too, since more initializers than the declared size do not compile. Each pair is
// topic text first, then page file name, both read as Latin-1 by the list functions.
constexpr std::array<HelpTopic, 112> kTopics{{
    {"About Vantorell Virar Izezar", "About Vantorell Virar Izezar.HTM"},
    {"Altering a Picture or Image", "Altering a Picture or Image.htm"},
    {"Altering an Image", "Altering a Picture or Image.htm"},
    {"Altering Picture or Image Colors", "Altering Picture and Image Colors.htm"},
    {"Apply Effects to an Image", "Altering a Picture or Image.htm"},
    {"Apply Spacial Filters to an Image", "Altering a Picture or Image.htm"},
    {"AVI Files", "Playing Multimedia Files.htm"},
    {"Brightness", "Altering Picture and Image Colors.htm"},
    {"Capture Picture Screen", "Capture Screen.htm"},
    {"Changing Picture Areas", "Copying Pictures and Selecting Areas.htm"},
    {"Collapse Folders Expansion", "Collapse Folders.htm"},
    {"Color Changes", "Altering Picture and Image Colors.htm"},
    {"Color Saturation", "Altering Picture and Image Colors.htm"},
    {"Computer Networks", "Select Computer from Network.htm"},
    {"Contents", "Index.htm"},
    {"Contrast", "Altering Picture and Image Colors.htm"},
    {"Converting to another File Format", "saving multimedia files.htm"},
    {"Copying a batch of Files", "Copying a Batch of Files.htm"},
    {"Copying Picture Areas", "Copying Pictures and Selecting Areas.htm"},
    {"Copying Pictures and Multimedia Files", "Copying Picture and MultimediaFiles.htm"},
    {"Copying Pictures and Selected Picture Areas", "Copying Pictures and Selecting Areas.htm"},
    {"Create a Blank Picture Frame", "Create a Blank Picture Frame.htm"},
    {"Create a New Picture Frame", "Create a Blank Picture Frame.htm"},
    {"Create a New Bitmap", "Create a Blank Picture Frame.htm"},
    {"Create a New Folder", "Creating a New Folder.htm"},
    {"Displaying Pictures and Images", "displaying pictures and multimedia files.htm"},
    {"Editing and Viewing Files with other Programs", "loading another program for a file.htm"},
    {"Editing Pictures and Images", "editing pictures and images.htm"},
    {"E-Mail Address Book", "e-mail address list.htm"},
    {"E-Mail Address List", "e-mail address list.htm"},
    {"E-Mail Files over the Internet", "sending files over the internet.htm"},
    {"File Format Conversion", "converting to another format.htm"},
    {"File Properties", "file properties.htm"},
    {"Finding Multimedia Files", "finding multimedia files.htm"},
    {"Finding Pictures and Images", "finding multimedia files.htm"},
    {"Flip an Images", "altering a picture or image.htm"},
    {"Fonts", "adding text to pictures and images.htm"},
    {"Gamma Correct", "altering picture and image colors.htm"},
    {"HTML Pages from Pictures", "creating html pages from pictures.htm"},
    {"Hue", "Altering Picture and Image Colors.htm"},
    {"Image Grey Scale", "Altering Picture and Image Colors.htm"},
    {"Image Half Tone", "Altering Picture and Image Colors.htm"},
    {"Image Hue", "Altering Picture and Image Colors.htm"},
    {"Image/Picture File Print", "printing picture files.htm"},
    {"Installation", "installation of vantorell virar izezar.htm"},
    {"Intensity Correct", "Altering Picture and Image Colors.htm"},
    {"Internet Files", "viewing pictures and multimedia on the internet.htm"},
    {"Internet Multimedia", "viewing pictures and multimedia on the internet.htm"},
    {"Internet Pictures", "viewing pictures and multimedia on the internet.htm"},
    {"Internet Videos", "viewing pictures and multimedia on the internet.htm"},
    {"Introduction", "Welcome.htm"},
    {"Invert Color", "Altering Picture and Image Colors.htm"},
    {"LAN", "Select Computer from Network.htm"},
    {"Loading another Program for a File", "Loading another Program for a File.htm"},
    {"M3U Files", "Playing Multimedia Files.htm"},
    {"MAPI Send  File  Function", "Sending Files over the Internet.htm"},
    {"MID Files", "Playing Multimedia Files.htm"},
    {"MP3 Files", "Playing Multimedia Files.htm"},
    {"MPG Files", "Playing Multimedia Files.htm"},
    {"Multiple Sector Window", "Selecting Files for Vantorell Virar Izezar.htm"},
    {"Multimedia File Player", "Playing Multimedia Files.htm"},
    {"MultiPicture Viewer Window", "the multipicture viewer window.htm"},
    {"Network of Computers", "Select Computer from Network.htm"},
    {"OLE with Mutimedia Files", "loading another program for a file.htm"},
    {"Pan an Image", "viewing images and pictures.htm"},
    {"Picture and Image Editing", "editing pictures and images.htm"},
    {"Picture File Properties", "file properties.htm"},
    {"Vantorell Virar Izezar Options", "setting Vantorell Virar izezar options.htm"},
    {"Picture/Image Viewer Window", "the multipicture viewer window.htm"},
    {"Playing AVI, MID, MPG or MP3 Files", "playing multimedia files.htm"},
    {"Playing Multimedia Files", "playing multimedia files.htm"},
    {"Print Picture/Image Files", "printing picture files.htm"},
    {"Program Options", "setting vantorell media viewer options.htm"},
    {"Properties", "file properties.htm"},
    {"Quick Folder List", "selecting folders fo a quick list.htm"},
    {"Quick View of Pictures in a Folder", "quick view of pictures in a folder.htm"},
    {"Receiving Picture and Files", "receiving pictures.htm"},
    {"Refreshing the File Selection List", "refreshing the file list selection.htm"},
    {"Removing Vantorell Virar Izezar from your System",
     "installation of vantorell virar izezar.htm"},
    {"Rename Files", "rename multimedia files.htm"},
    {"Rename Multimedia Files", "rename multimedia files.htm"},
    {"Renaming a Batch of Files", "renaming a batch of files.htm"},
    {"Resize an Image", "Altering a Picture or Image.htm"},
    {"Reverse an Image", "Altering Picture and Image Colors.htm"},
    {"RMI Files", "playing multimedia files.htm"},
    {"Rotate an Image", "Altering a Picture or Image.htm"},
    {"Run the Slide Show Presentation", "run the slide show.htm"},
    {"Saving Multimedia Files", "saving multimedia files.htm"},
    {"Screen Capture", "capture screen.htm"},
    {"Selecting Files forVantorell Virar Izezar", "selecting files for vantorell virar izezar.htm"},
    {"Selecting Picture Areas for Editing", "copying pictures and selecting areas.htm"},
    {"Selecting Pictures and Music for the Slide Show",
     "selecting picture files for the slide show.htm"},
    {"Sending Files over the Internet", "sending files over the internet.htm"},
    {"Set Image Back to Normal", "viewing images and pictures.htm"},
    {"Set Program Colors", "set program colors.htm"},
    {"Set up Folder Quick List", "selecting folders fo a quick list.htm"},
    {"Set Window Colors", "set program colors.htm"},
    {"Setting Program Options", "setting Vantorell Virar izezar options.htm"},
    {"Shear an Image", "altering a picture or image.htm"},
    {"Snap an Image", "viewing images and pictures.htm"},
    {"Stretch an Image", "viewing images and pictures.htm"},
    {"Table of Contents", "index.htm"},
    {"ThumbNails", "quick view of pictures in a folder.htm"},
    {"Twain Select and Acquire Files", "twain select and acquire.htm"},
    {"UnInstall Program", "installation of vantorell virar izezar.htm"},
    {"Viewer Window", "the multipicture viewer window.htm"},
    {"Viewing Images and Pictures", "viewing images and pictures.htm"},
    {"Viewing Multimedia Files", "playing multimedia files.htm"},
    {"WAV Files", "playing multimedia files.htm"},
    {"Welcome to Vantorell Virar Izezar", "welcome.htm"},
    {"Setting Folder List", "selecting folders fo a quick list.htm"},
    {"Zoom Image View", "viewing images and pictures.htm"},
}};

} // namespace

// The span refers to the static table, so it stays valid for the whole run of the program and
// never copies the entries.
std::span<const HelpTopic> helpTopics()
{
    return kTopics;
}

// Row i of this list is the text of entry i, the same row that HelpTopicPages() gives that topic's
// page at, so a row picked in one list indexes the other.
QStringList helpTopicTexts()
{
    QStringList texts;
    // Reserving the full size first means the loop below appends without growing the list again.
    texts.reserve(qsizetype(kTopics.size()));
    for (const HelpTopic& topic : kTopics)
        texts << QString::fromLatin1(topic.text);
    return texts;
}

// Built the same way as helpTopicTexts(), so the two lists have equal length and matching rows; a
// caller showing a topic text at some row finds the page to open at that row here.
QStringList HelpTopicPages()
{
    QStringList pages;
    pages.reserve(qsizetype(kTopics.size()));
    for (const HelpTopic& topic : kTopics)
        pages << QString::fromLatin1(topic.page);
    return pages;
}

// Returns the first row, from the top, whose text begins with `typed` in any letter case, or
// `current` unchanged when no row does. For example, typing "im" over the topic texts picks the
// first of them starting with "Image", and typing "zz" keeps the row already selected. `rows` need
// not be the topic list; any string list works.
int selectTopicRow(const QStringList& rows, const QString& typed, int current)
{
    // The search always starts at row 0 rather than after `current`, so repeating the same prefix
    // keeps landing on the same row.
    for (int row = 0; row < rows.size(); ++row) {
        // Only a prefix counts: "Hue" matches "hu" but a text that merely contains "hue" further
        // on does not.
        if (rows.at(row).startsWith(typed, Qt::CaseInsensitive))
            return row;
    }
    // No match leaves the selection as it was, which the caller can use to keep the shown row when
    // the typed text fits nothing.
    return current;
}
