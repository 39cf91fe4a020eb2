/*
 * Holds select mode, the band's bounds and whether a band covers them, emitting a signal for each
 * change.
 */
#include "editor/selection.h"

namespace pf {

Selection::Selection(QObject* parent) : QObject(parent) {}

void Selection::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    emit modeChanged(on);
}

void Selection::setBounds(int left, int top, int right, int bottom)
{
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    band_ = true;
    emit changed();
}

void Selection::clear()
{
    band_ = false;
    emit cleared();
}

void Selection::bringBack(bool on, int left, int top, int right, int bottom, bool band)
{
    // Clearing first emits cleared before the restored state, and with `band` false the bounds
    // come back silently.
    clear();
    setOn(on);
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    band_ = band;
    if (band)
        emit broughtBack();
}

}  // namespace pf
