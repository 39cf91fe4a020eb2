/*
 * Holds the chosen tool and one slider value per parameter, each starting at its parameter row's
 * default; call() packs the current tool's parameter values, converted to picture pixels where the
 * row says zoomed, into a ToolCall.
 */
#include "tools/tool_settings.h"

namespace pf {

// AllParams is in ParamId order, so every slot of values_ receives its parameter's default.
ToolSettings::ToolSettings(QObject* parent) : QObject(parent)
{
    for (const ParamRow& p : AllParams())
        values_[size_t(p.id)] = p.def;
}

void ToolSettings::choose(ToolId id)
{
    current_ = id;
    emit toolChosen(id);
}

void ToolSettings::setValue(ParamId id, int v) { values_[size_t(id)] = v; }

ToolCall ToolSettings::call(QPoint at, QPoint to, double zoomPercent) const
{
    ToolCall c;
    c.at = at;
    c.to = to;
    const ToolRow& row = currentRow();
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i])
            c.values[i] = WorkingValue(Param(*row.params[i]), value(*row.params[i]), zoomPercent);
    return c;
}

}  // namespace pf
