#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

class QWidget;

// The pictures built into the program: its icon, the main image list that trees and menus refer
// to by number, and the tool bar icons. Also loads button pictures from the program folder.
// Everything here runs on the user-interface thread.
namespace TImageList
{

// Image `index` of the main image list:
//   0 folder, 1 picture, 2 video, 3 sound, 4 text, 5 day, 8 today, 47 thumbnails,
//   81 continuous play on, 83 continuous play off.
// An index the list does not hold gives an empty icon.
QIcon mainImage(int index);

// Tool bar icon ":/icons/<name>.svg"; an empty icon when there is no such icon.
QIcon toolIcon(const QString& name);

// The program's own icon, for windows and the about box.
QIcon programIcon();

// A button picture file as an icon. A picture without an alpha channel (a bitmap) shows the
// colour of its bottom-left pixel as transparent. An empty icon when the file cannot be read.
QIcon buttonPicture(const QString& path);

// The button picture `name` of the Bmps folder in `resourceFolder`, the name matched without
// regard to letter case, loaded as buttonPicture() does; an empty icon when it cannot be read.
QIcon bmpsPicture(const QString& resourceFolder, const QString& name);

// As bmpsPicture(); a picture that cannot be read is also reported in an error box over
// `parent` that names its file.
QIcon bmpsPictureOrReport(QWidget* parent, const QString& resourceFolder, const QString& name);

// `picture` with every pixel of the colour of its bottom-left pixel made transparent; a picture
// that has an alpha channel, or is empty, is returned unchanged.
QImage withTransparentKeyColour(const QImage& picture);

} // namespace TImageList
