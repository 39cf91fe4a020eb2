// The tools panel: a small tool window of the main window (kept above it, minimised with it),
// whose three pages choose the tool and its settings. Closing it only hides it. Its buttons choose tools of the table of tools (the sketch page's drawing buttons
// apply theirs at once) and its sliders set the tools' parameters in the tool settings.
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

namespace pf {

class Document;
class Jobs;
class ToolSettings;

class ToolsPanel : public QWidget {
    Q_OBJECT
public:
    // The drawing buttons apply their tools through `jobs` (large pictures as jobs).
    ToolsPanel(Document* document, ToolSettings* tools, Jobs* jobs, QWidget* parent = nullptr);

    StepProgressBar* ProgressBar1 = nullptr;
    QTabWidget* TabbedNotebook1 = nullptr;
    QWidget* page0 = nullptr;
    QWidget* page1 = nullptr;
    QWidget* page2 = nullptr;
    // Distort page.
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;   // expand
    QToolButton* SpeedButton2 = nullptr;   // shrink
    QLabel* Label3 = nullptr;
    Slider* TrackBar1 = nullptr;        // radius
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    Slider* TrackBar2 = nullptr;        // depth ("cursor")
    QLabel* Label5 = nullptr;
    QLabel* LabelStrength = nullptr;
    Slider* TrackBarStrength = nullptr; // the caricature's strength
    QPushButton* ButtonCaricature = nullptr;
    // Spiral page.
    QToolButton* SpeedButton11 = nullptr;  // twist right
    QToolButton* SpeedButton12 = nullptr;  // twist left
    QToolButton* SpeedButton3 = nullptr;   // smear
    QLabel* Label13 = nullptr;
    Slider* TrackBar3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label14 = nullptr;
    Slider* TrackBar4 = nullptr;
    QLabel* Label7 = nullptr;
    // Sketch page.
    QLabel* Label8 = nullptr;
    Slider* TrackBar5 = nullptr;        // pen threshold
    QLabel* Label9 = nullptr;
    QToolButton* SpeedButton4 = nullptr;   // pen drawing
    QLabel* Label1 = nullptr;
    Slider* TrackBar7 = nullptr;        // pencil contrast
    QLabel* Label11 = nullptr;
    QToolButton* SpeedButton5 = nullptr;   // pencil drawing
    QLabel* Label10 = nullptr;
    QToolButton* SpeedButton8 = nullptr;   // red eye
    QToolButton* SpeedButton20 = nullptr;  // eraser
    QLabel* Label16 = nullptr;
    Slider* TrackBar8 = nullptr;        // eraser thickness
    QLabel* Label17 = nullptr;
    QButtonGroup* group0 = nullptr;
    QButtonGroup* group1 = nullptr;
    QButtonGroup* group2 = nullptr;

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton3Click();
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar3Change();
    void TrackBar4Change();
    void TrackBar5Change();
    void TrackBar7Change();
    void TrackBar8Change();
    void TabbedNotebook1Change(int newPage);
    void SpeedButton4Click();              // pen drawing
    void SpeedButton5Click();              // pencil drawing
    void SpeedButton8Click();              // red-eye removal
    void SpeedButton20Click();             // eraser

    // Back to the first page: page entry runs only if the page changes.
    void ShowFirstPage();
    // Shows or hides the spiral page's depth slider with its two labels.
    void ShowDepthControls(bool on);
    void ShowEraserControls(bool on);
    // The hint on the pages while the main window is in select mode.
    void SelectModeChanged(bool on);
    // The one-click caricature at the strength slider's value.
    void RequestCaricature();

    // The slider of a parameter, and the tool a button stands for.
    Slider* slider(ParamId id) const;
    QToolButton* button(ToolId id) const;
    QRadioButton* shapeButton(int shape) const;

signals:
    void caricatureRequested(int strength);

private:
    void choose(ToolId id);
    // Applies a drawing tool of the sketch page to the whole picture: one history step.
    void applyCommand(ToolId id);
    // A slider moved: its number, its parameter, and the sliders that follow it.
    void sliderMoved(ParamId id);
    ToolId currentDistortTool(int shape) const;

    Document* doc_;
    ToolSettings* tools_;
    Jobs* jobs_;
};

}  // namespace pf
