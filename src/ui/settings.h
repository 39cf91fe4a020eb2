// Where the editor keeps what it remembers between runs: window places and sizes, the last
// folder, the save type and the JPEG quality (~/.config/pullface/pullface.conf).
#pragma once

#include <QSettings>

namespace pf {

QSettings UserSettings();

}  // namespace pf
