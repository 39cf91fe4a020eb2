// The crop selection: select mode (the pointer drags a band over the picture instead of using a
// tool) and the part of the picture the band covers. Crop and copy take that part. The windows
// change it through these methods and follow it through its signals.
#pragma once

#include <QObject>

namespace pf {

class Selection : public QObject {
    Q_OBJECT
public:
    explicit Selection(QObject* parent = nullptr);

    // Select mode on or off (announced with modeChanged when it turns).
    bool isOn() const { return on_; }
    void setOn(bool on);

    // The part selected, picture pixels, 1-based, as the band gives them: a band narrower than
    // three pixels gives right < left (or bottom < top), a part with nothing in it.
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    // The band was dragged to cover this part (announced with changed).
    void setBounds(int left, int top, int right, int bottom);
    // The band is gone (a zoom step, crop, paste): nothing is offered to crop to any more
    // (announced with cleared). The bounds stay: copy still takes them.
    void clear();
    // Whether a band covers the bounds (set since the last clear).
    bool hasBand() const { return band_; }
    // The selection as it was before a crop, brought back by its undo: select mode, the bounds
    // and, when `band`, the band over them (announced with broughtBack).
    void bringBack(bool on, int left, int top, int right, int bottom, bool band);

signals:
    void modeChanged(bool on);
    void changed();
    void cleared();
    void broughtBack();

private:
    bool on_ = false;
    bool band_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace pf
