// A slider with track-bar rules: a new maximum below the current minimum is ignored, a new
// minimum above the current maximum is ignored, the position is always clamped into the range,
// and the change handler (valueChanged) runs only when the position really changes.
#pragma once

#include <QProgressBar>
#include <QSlider>
#include <algorithm>

namespace pf {

class Slider : public QSlider {
    Q_OBJECT
public:
    Slider(int min, int max, int position, QWidget* parent = nullptr) : QSlider(Qt::Horizontal, parent)
    {
        QSlider::setRange(min, max);
        QSlider::setValue(position);
        setTickPosition(QSlider::TicksBelow);
        refreshSteps();
    }
    int Position() const { return value(); }
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMax(int m)
    {
        if (m >= minimum()) {
            setMaximum(m);   // clamps the position, signalling only a real change
            refreshSteps();
        }
    }
    void SetMin(int m)
    {
        if (m <= maximum()) {
            setMinimum(m);
            refreshSteps();
        }
    }
    void SetPosition(int p) { setValue(p); }

private:
    // Page Up/Down and a click in the groove move by about a tenth of the range, and the tick
    // marks stand that far apart.
    void refreshSteps()
    {
        const int step = std::max(1, (maximum() - minimum() + 5) / 10);
        setPageStep(step);
        setTickInterval(step);
    }
};

// A progress bar whose position is clamped into its range (never ignored when outside).
class StepProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    int Position() const { return value(); }
    void SetPosition(int p) { setValue(std::clamp(p, minimum(), maximum())); }
    void SetMax(int m) { setMaximum(m); }
    void StepIt() { SetPosition(value() + 1); }
};

}  // namespace pf
