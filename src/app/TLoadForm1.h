#pragma once

#include <QWidget>

// The splash window shown while the program starts: borderless, on top, centred on the screen.
class TLoadForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadForm1(QWidget* parent = nullptr);

    // Shows the window and paints it at once, before the event loop runs.
    void showNow();
};
