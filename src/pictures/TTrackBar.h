#pragma once

#include <QWidget>

class QSlider;

// A horizontal track bar: a slider with tick marks below it, the value of each tick written under
// it (texts that would overlap their left neighbour are left out) and "Pos: <value>" written under
// the thumb. Interface thread only.
class TTrackBar : public QWidget
{
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    QSlider* slider() const { return mSlider; }

    int value() const;
    void setValue(int value);
    int minimum() const;
    int maximum() const;
    void setRange(int minimum, int maximum);
    // A tick every `interval` values from the minimum; 0 or less: ticks at both ends only.
    int tickInterval() const;
    void setTickInterval(int interval);

signals:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Horizontal middle of the thumb at `value`, in this widget's coordinates.
    int thumbCentre(int value) const;

    QSlider* mSlider = nullptr;
};
