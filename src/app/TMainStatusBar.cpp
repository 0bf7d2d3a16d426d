/*
 * Builds kPanelCount sunken label panels at their design widths and a one-second timer that writes
 * the current date and time into the clock panel. panel() is the only bounds check, so every
 * accessor quietly gives nullptr, an empty text or 0, or does nothing, for an index outside 0 to
 * kPanelCount - 1.
 */
#include "app/TMainStatusBar.h"

#include "app/ClockText.h"

#include <QLabel>
#include <QTimer>

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent), mClock(new QTimer(this))
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    constexpr std::array kDesignWidths{80, 100, 130, 130, 130};
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        mPanels[static_cast<std::size_t>(i)] = label;
        addWidget(label);
        setPanelWidth(i, kDesignWidths[static_cast<std::size_t>(i)]);
    }
    mClock->setInterval(1000);
    connect(mClock, &QTimer::timeout, this, &TMainStatusBar::tick);
    mClock->start();
    // Called once now so the clock panel is filled before the first timeout a second later.
    tick();
}

QLabel* TMainStatusBar::panel(int panel) const
{
    if (panel < 0 || panel >= kPanelCount)
        return nullptr;
    return mPanels[static_cast<std::size_t>(panel)];
}

void TMainStatusBar::setPanelText(int index, const QString& text)
{
    if (QLabel* label = panel(index))
        label->setText(text);
}

QString TMainStatusBar::panelText(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->text() : QString();
}

void TMainStatusBar::setPanelWidth(int index, int width)
{
    // The clock panel grows when the locale's date and time do not fit its width.
    if (QLabel* label = panel(index)) {
        label->setMinimumWidth(width);
        // Equal minimum and maximum fix the other panels' widths. panelWidth() returns the
        // minimum, so for the clock panel it is the width asked for, not the width shown.
        if (index != kClockPanel)
            label->setMaximumWidth(width);
    }
}

int TMainStatusBar::panelWidth(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->minimumWidth() : 0;
}

void TMainStatusBar::tick()
{
    setPanelText(kClockPanel, clockText(QDateTime::currentDateTime(), QLocale::system()));
}
