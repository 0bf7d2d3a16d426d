#pragma once

#include <QProxyStyle>

// The style of the MDI child windows: the application's style, except that a maximised child
// window keeps its own title bar and buttons. Without its title bar, Qt would move the buttons
// into the main window's menu bar and write "<main caption> - [<child caption>]" over the main
// window's caption, which belongs to the windows that set it.
class TMdiChildStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
