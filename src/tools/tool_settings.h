// The tool chosen and the values of the parameters' sliders: written by the tools panel, read by
// the work area when a tool is applied.
#pragma once

#include "tools/tool_table.h"

#include <QObject>
#include <array>

namespace pf {

class ToolSettings : public QObject {
    Q_OBJECT
public:
    explicit ToolSettings(QObject* parent = nullptr);

    ToolId current() const { return current_; }
    const ToolRow& currentRow() const { return Tool(current_); }
    void choose(ToolId id);

    int value(ParamId id) const { return values_[size_t(id)]; }
    void setValue(ParamId id, int v);

    // The call for the current tool at picture point `at` (and `to`), with its parameters'
    // values turned into what it works with at the zoom.
    ToolCall call(QPoint at, QPoint to, double zoomPercent) const;

signals:
    void toolChosen(ToolId id);

private:
    ToolId current_ = ToolId::Expand;
    std::array<int, kParamCount> values_{};   // by ParamId
};

}  // namespace pf
