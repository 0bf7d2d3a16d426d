#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class QTimer;

// The main window's status bar: five panels, 0 to 3 written by the active child window and
// panel 4 holding a clock that ticks once a second.
class TMainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int kPanelCount = 5;
    static constexpr int kClockPanel = 4;

    explicit TMainStatusBar(QWidget* parent = nullptr);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    void setPanelWidth(int panel, int width);
    int panelWidth(int panel) const;
    QLabel* panel(int panel) const;

private:
    void tick();

    std::array<QLabel*, kPanelCount> mPanels{};
    QTimer* mClock;
};
