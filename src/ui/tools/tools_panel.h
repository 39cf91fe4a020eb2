// The tools panel: a small tool window of the main window (kept above it, minimised with it),
// whose three pages choose the tool and its settings. Closing it only hides it.
//
// Every page is built from the table of tools (tools/tool_table.h): its tool buttons, shape
// buttons, frames, sliders with their labels and command buttons, each at the place and with the
// object name its row gives, in the order the rows give. The buttons choose tools of the table
// (the sketch page's drawing buttons apply theirs at once) and the sliders set the tools'
// parameters in the tool settings. Widgets are reached by what they stand for: button(ToolId),
// slider(ParamId), shapeButton(shape), commandButton(CommandId).
#pragma once

#include "tools/tool_table.h"
#include "ui/slider.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>
#include <map>

namespace pf {

class Document;
class Jobs;
class ToolSettings;

class ToolsPanel : public QWidget {
    Q_OBJECT
public:
    // The drawing buttons apply their tools through `jobs` (large pictures as jobs).
    ToolsPanel(Document* document, ToolSettings* tools, Jobs* jobs, QWidget* parent = nullptr);

    // The tabs, one page per ToolPage in its order.
    QTabWidget* pages() const { return pages_; }
    // The bar a warp's progress shows on.
    StepProgressBar* progressBar() const { return progress_; }
    // The button a tool stands behind (shared by the tools of one button), a parameter's slider
    // and its labels (number null where none is shown), a shape button, a command's button.
    QToolButton* button(ToolId id) const;
    Slider* slider(ParamId id) const { return params_.at(id).slider; }
    QLabel* captionLabel(ParamId id) const { return params_.at(id).caption; }
    QLabel* numberLabel(ParamId id) const { return params_.at(id).number; }
    QRadioButton* shapeButton(int shape) const { return shapes_.at(shape); }
    QPushButton* commandButton(CommandId id) const { return commands_.at(id); }

    // Back to the first page: page entry runs only if the page changes.
    void ShowFirstPage();
    // The hint on the pages while the main window is in select mode.
    void SelectModeChanged(bool on);
    // The one-click caricature at the strength slider's value.
    void RequestCaricature();

signals:
    void caricatureRequested(int strength);
    // The face button: the face dialog is asked for.
    void faceDialogRequested();

private:
    struct ParamWidgets {
        Slider* slider = nullptr;
        QLabel* caption = nullptr;
        QLabel* number = nullptr;
    };
    void buildPage(ToolPage page, QWidget* widget);
    void addToolButton(const ToolRow& row, QWidget* page);
    void addParam(const ParamRow& p, QWidget* page);
    void addShape(const ShapeRow& s, QWidget* page);

    // A tool button was clicked: it chooses its tool (with the checked shape), shows the sliders
    // that tool uses, and a drawing button applies its tool.
    void toolButtonClicked(const ToolRow& row);
    void shapeClicked(int shape);
    int checkedShape() const;
    // Shows the sliders of the page that come and go with the tools that use them.
    void showParamsOf(const ToolRow& tool);
    // A slider moved: its number, its parameter, the sliders that follow it, the progress range.
    void sliderMoved(ParamId id);
    void pageEntered(int index);
    void choose(ToolId id);
    // Applies a drawing tool of the sketch page to the whole picture: one history step.
    void applyCommand(ToolId id);

    Document* doc_;
    ToolSettings* tools_;
    Jobs* jobs_;
    QTabWidget* pages_ = nullptr;
    StepProgressBar* progress_ = nullptr;
    std::map<std::string_view, QToolButton*> buttons_;   // by object name: tools may share one
    std::map<QWidget*, QButtonGroup*> groups_;           // by the buttons' parent: each its own group
    std::map<std::string_view, QWidget*> frames_;
    std::map<ParamId, ParamWidgets> params_;
    std::map<int, QRadioButton*> shapes_;
    std::map<CommandId, QPushButton*> commands_;
};

}  // namespace pf
