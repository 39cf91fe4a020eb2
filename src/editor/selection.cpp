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
    emit changed();
}

void Selection::clear() { emit cleared(); }

}  // namespace pf
