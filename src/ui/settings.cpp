/*
 * Each call gives a fresh QSettings on the same per-user store.
 */
#include "ui/settings.h"

namespace pf {

QSettings UserSettings() { return QSettings(QStringLiteral("pullface"), QStringLiteral("pullface")); }

}  // namespace pf
