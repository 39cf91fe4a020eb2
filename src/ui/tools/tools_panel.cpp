#include "ui/tools/tools_panel.h"

#include "editor/document.h"
#include "face/caricature.h"
#include "picture/picture.h"
#include "tools/tool_settings.h"
#include "ui/jobs.h"
#include "ui/messages.h"
#include "ui/glyphs.h"

#include <QFrame>

namespace pf {

namespace {

// The button of a tool: its glyph and tooltip from the table.
QToolButton* GlyphButton(QWidget* parent, int x, int y, ToolId tool, QButtonGroup* group)
{
    const ToolRow& row = Tool(tool);
    auto* b = new QToolButton(parent);
    b->setGeometry(x, y, 25, 21);
    b->setIcon(GlyphIcon(row.glyph, false));
    b->setToolTip(QString::fromUtf8(row.tip));
    b->setIconSize(QSize(24, 20));
    b->setAutoRaise(false);
    if (group) {
        b->setCheckable(true);
        group->addButton(b);
    }
    return b;
}

QLabel* MakeLabel(QWidget* parent, int x, int y, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A parameter's slider, with the range and starting position of the table.
Slider* MakeSlider(QWidget* parent, int x, int y, int w, int h, ParamId id)
{
    const ParamSpec& p = Param(id);
    auto* t = new Slider(p.min, p.max, p.def, parent);
    t->setGeometry(x, y, w, std::max(h, 17));
    return t;
}

void SetLabelNumber(QLabel* l, int v)
{
    l->setText(QString::number(v));
    l->adjustSize();
}

QString Caption(ParamId id) { return QString::fromUtf8(Param(id).caption); }
QString Number(ParamId id) { return QString::number(Param(id).def); }

}  // namespace

ToolsPanel::ToolsPanel(Document* document, ToolSettings* tools, Jobs* jobs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      doc_(document), tools_(tools), jobs_(jobs)
{
    setObjectName("Tools");
    setWindowTitle(QStringLiteral("工具"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setGeometry(635, 107, 241, 306);

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setGeometry(0, 0, 228, 250);
    page0 = new QWidget;
    page1 = new QWidget;
    page2 = new QWidget;
    TabbedNotebook1->addTab(page0, QStringLiteral("扭曲"));
    TabbedNotebook1->addTab(page1, QStringLiteral("螺旋"));
    TabbedNotebook1->addTab(page2, QStringLiteral("素描"));
    ProgressBar1 = new StepProgressBar(this);
    ProgressBar1->setGeometry(0, 251, 228, 17);
    ProgressBar1->setRange(0, 500);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Distort page.
    RadioButton1 = new QRadioButton(QStringLiteral("球形"), page0);
    RadioButton1->setGeometry(8, 16, 81, 17);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("垂直"), page0);
    RadioButton2->setGeometry(8, 40, 81, 17);
    RadioButton3 = new QRadioButton(QStringLiteral("水平"), page0);
    RadioButton3->setGeometry(8, 64, 81, 17);
    auto* panel = new QFrame(page0);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    Panel1 = panel;
    Panel1->setGeometry(112, 16, 97, 65);
    group0 = new QButtonGroup(this);
    SpeedButton1 = GlyphButton(Panel1, 8, 8, ToolId::Expand, group0);
    SpeedButton2 = GlyphButton(Panel1, 56, 8, ToolId::Shrink, group0);
    SpeedButton1->setChecked(true);
    Label3 = MakeLabel(page0, 8, 117, Caption(ParamId::DistortRadius));
    TrackBar1 = MakeSlider(page0, 32, 112, 161, 17, ParamId::DistortRadius);
    Label2 = MakeLabel(page0, 192, 117, Number(ParamId::DistortRadius));
    Label4 = MakeLabel(page0, 8, 157, Caption(ParamId::DistortDepth));
    TrackBar2 = MakeSlider(page0, 32, 152, 161, 17, ParamId::DistortDepth);
    Label5 = MakeLabel(page0, 192, 157, Number(ParamId::DistortDepth));
    // The one-click caricature: every face found exaggerated, at a strength of 1 to 100.
    LabelStrength = MakeLabel(page0, 8, 195, QStringLiteral("强度"));
    TrackBarStrength = new Slider(kCaricatureStrengthMin, kCaricatureStrengthMax, kCaricatureStrengthDefault, page0);
    TrackBarStrength->setGeometry(32, 190, 105, 17);
    TrackBarStrength->setTickInterval(10);
    TrackBarStrength->setPageStep(10);
    TrackBarStrength->setToolTip(QStringLiteral("漫画强度"));
    ButtonCaricature = new QPushButton(QStringLiteral("一键漫画"), page0);
    ButtonCaricature->setGeometry(142, 186, 70, 24);
    ButtonCaricature->setToolTip(QStringLiteral("找到每张脸，一键夸张 (Ctrl+K)"));

    // Spiral page.
    group1 = new QButtonGroup(this);
    SpeedButton11 = GlyphButton(page1, 16, 16, ToolId::TwistRight, group1);
    SpeedButton12 = GlyphButton(page1, 64, 16, ToolId::TwistLeft, group1);
    SpeedButton3 = GlyphButton(page1, 112, 16, ToolId::Smear, group1);
    Label13 = MakeLabel(page1, 16, 50, Caption(ParamId::SpiralRadius));
    TrackBar3 = MakeSlider(page1, 40, 48, 145, 17, ParamId::SpiralRadius);
    Label6 = MakeLabel(page1, 185, 50, Number(ParamId::SpiralRadius));
    Label14 = MakeLabel(page1, 16, 83, Caption(ParamId::SpiralDepth));
    TrackBar4 = MakeSlider(page1, 40, 80, 145, 17, ParamId::SpiralDepth);
    Label7 = MakeLabel(page1, 185, 83, Number(ParamId::SpiralDepth));

    // Sketch page.
    group2 = new QButtonGroup(this);
    Label8 = MakeLabel(page2, 16, 16, Caption(ParamId::PenPressure));
    TrackBar5 = MakeSlider(page2, 8, 32, 177, 12, ParamId::PenPressure);
    Label9 = MakeLabel(page2, 102, 16, Number(ParamId::PenPressure));
    SpeedButton4 = GlyphButton(page2, 192, 30, ToolId::Pen, nullptr);
    Label1 = MakeLabel(page2, 16, 64, Caption(ParamId::PencilContrast));
    TrackBar7 = MakeSlider(page2, 8, 80, 177, 12, ParamId::PencilContrast);
    Label11 = MakeLabel(page2, 110, 64, "50");
    SpeedButton5 = GlyphButton(page2, 192, 78, ToolId::Pencil, nullptr);
    Label10 = MakeLabel(page2, 12, 120, QStringLiteral("  == 后续描画 ==    "));
    Label10->setAutoFillBackground(true);
    QPalette pal = Label10->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Label10->setPalette(pal);
    SpeedButton8 = GlyphButton(page2, 16, 144, ToolId::RedEye, group2);
    SpeedButton8->setChecked(true);
    SpeedButton20 = GlyphButton(page2, 56, 144, ToolId::Eraser, group2);
    Label16 = MakeLabel(page2, 56, 176, Caption(ParamId::EraserThickness));
    TrackBar8 = MakeSlider(page2, 48, 192, 142, 17, ParamId::EraserThickness);
    Label17 = MakeLabel(page2, 192, 195, Number(ParamId::EraserThickness));
    Label16->hide();
    TrackBar8->hide();
    Label17->hide();

    connect(RadioButton1, &QRadioButton::clicked, this, Guarded(this, &ToolsPanel::RadioButton1Click));
    connect(RadioButton2, &QRadioButton::clicked, this, Guarded(this, &ToolsPanel::RadioButton2Click));
    connect(RadioButton3, &QRadioButton::clicked, this, Guarded(this, &ToolsPanel::RadioButton3Click));
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton2Click));
    connect(SpeedButton11, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton11Click));
    connect(SpeedButton12, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton12Click));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton5Click));
    connect(SpeedButton8, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton8Click));
    connect(SpeedButton20, &QToolButton::clicked, this, Guarded(this, &ToolsPanel::SpeedButton20Click));
    connect(TrackBar1, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar1Change));
    connect(TrackBar2, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar2Change));
    connect(TrackBar3, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar3Change));
    connect(TrackBar4, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar4Change));
    connect(TrackBar5, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar5Change));
    connect(TrackBar7, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar7Change));
    connect(TrackBar8, &QSlider::valueChanged, this, Guarded(this, &ToolsPanel::TrackBar8Change));
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, Guarded(this, &ToolsPanel::TabbedNotebook1Change));
    connect(ButtonCaricature, &QPushButton::clicked, this, Guarded(this, &ToolsPanel::RequestCaricature));
}

Slider* ToolsPanel::slider(ParamId id) const
{
    switch (id) {
    case ParamId::DistortRadius: return TrackBar1;
    case ParamId::DistortDepth: return TrackBar2;
    case ParamId::SpiralRadius: return TrackBar3;
    case ParamId::SpiralDepth: return TrackBar4;
    case ParamId::PenPressure: return TrackBar5;
    case ParamId::PencilContrast: return TrackBar7;
    case ParamId::EraserThickness: return TrackBar8;
    }
    return nullptr;
}

QToolButton* ToolsPanel::button(ToolId id) const
{
    switch (id) {
    case ToolId::Expand:
    case ToolId::VExpand:
    case ToolId::HExpand: return SpeedButton1;
    case ToolId::Shrink:
    case ToolId::VShrink:
    case ToolId::HShrink: return SpeedButton2;
    case ToolId::TwistRight: return SpeedButton11;
    case ToolId::TwistLeft: return SpeedButton12;
    case ToolId::Smear: return SpeedButton3;
    case ToolId::Pen: return SpeedButton4;
    case ToolId::Pencil: return SpeedButton5;
    case ToolId::RedEye: return SpeedButton8;
    case ToolId::Eraser: return SpeedButton20;
    }
    return nullptr;
}

QRadioButton* ToolsPanel::shapeButton(int shape) const
{
    return shape == 1 ? RadioButton2 : shape == 2 ? RadioButton3 : RadioButton1;
}

void ToolsPanel::choose(ToolId id) { tools_->choose(id); }

ToolId ToolsPanel::currentDistortTool(int shape) const { return DistortTool(shape, !SpeedButton2->isChecked()); }

void ToolsPanel::RadioButton1Click() { choose(currentDistortTool(0)); }
void ToolsPanel::RadioButton2Click() { choose(currentDistortTool(1)); }
void ToolsPanel::RadioButton3Click() { choose(currentDistortTool(2)); }

static int CheckedShape(const ToolsPanel* t)
{
    return t->RadioButton2->isChecked() ? 1 : t->RadioButton3->isChecked() ? 2 : 0;
}

void ToolsPanel::SpeedButton1Click() { choose(DistortTool(CheckedShape(this), true)); }
void ToolsPanel::SpeedButton2Click() { choose(DistortTool(CheckedShape(this), false)); }

void ToolsPanel::ShowDepthControls(bool on)
{
    TrackBar4->setVisible(on);
    Label14->setVisible(on);
    Label7->setVisible(on);
}

void ToolsPanel::SpeedButton11Click()
{
    choose(ToolId::TwistRight);
    ShowDepthControls(true);
}

void ToolsPanel::SpeedButton12Click()
{
    choose(ToolId::TwistLeft);
    ShowDepthControls(true);
}

void ToolsPanel::SpeedButton3Click()
{
    choose(ToolId::Smear);
    ShowDepthControls(false);
}

void ToolsPanel::sliderMoved(ParamId id)
{
    const int p = slider(id)->Position();
    tools_->setValue(id, p);
    // A depth follows its radius: new range and position.
    for (const ParamSpec& s : AllParams())
        if (s.follows == id) {
            Slider* depth = slider(s.id);
            depth->SetMax(s.followMax(p));
            depth->SetMin(s.followMin(p));
            depth->SetPosition(s.followPosition(p));
            tools_->setValue(s.id, depth->Position());
        }
}

void ToolsPanel::TrackBar1Change()
{
    SetLabelNumber(Label2, TrackBar1->Position());
    sliderMoved(ParamId::DistortRadius);
    ProgressBar1->SetMax(4 * ToPicture(TrackBar1->Position(), doc_->zoomPercent()));
}

void ToolsPanel::TrackBar3Change()
{
    SetLabelNumber(Label6, TrackBar3->Position());
    sliderMoved(ParamId::SpiralRadius);
    ProgressBar1->SetMax(4 * ToPicture(TrackBar3->Position(), doc_->zoomPercent()));
}

void ToolsPanel::TrackBar2Change()
{
    SetLabelNumber(Label5, TrackBar2->Position());
    tools_->setValue(ParamId::DistortDepth, TrackBar2->Position());
}

void ToolsPanel::TrackBar4Change()
{
    SetLabelNumber(Label7, TrackBar4->Position());
    tools_->setValue(ParamId::SpiralDepth, TrackBar4->Position());
}

void ToolsPanel::TrackBar5Change()
{
    SetLabelNumber(Label9, TrackBar5->Position());
    tools_->setValue(ParamId::PenPressure, TrackBar5->Position());
}

void ToolsPanel::TrackBar7Change()
{
    SetLabelNumber(Label11, Round(TrackBar7->Position() * 100 / 89.0));
    tools_->setValue(ParamId::PencilContrast, TrackBar7->Position());
}

void ToolsPanel::TrackBar8Change()
{
    SetLabelNumber(Label17, TrackBar8->Position());
    tools_->setValue(ParamId::EraserThickness, TrackBar8->Position());
}

void ToolsPanel::TabbedNotebook1Change(int newPage)
{
    const ToolPage page = ToolPage(newPage);
    // The sketch page's edge map is made from the picture as the jobs under way leave it, on a
    // copy of the picture away from the window when it is large.
    jobs_->whenIdle([this, page] {
        QImage picture = doc_->picture();
        auto edges = std::make_shared<QImage>();
        Jobs::Job job;
        job.name = QStringLiteral("Preparing the sketch tools");
        job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
        job.work = [picture, page, edges](JobContext&) mutable {
            Document::EditCopy(std::move(picture), QImage(), [&](Document& d) {
                EnterPage(d, page);
                *edges = d.edgeMap;
            });
        };
        job.done = [this, edges] { doc_->edgeMap = std::move(*edges); };
        jobs_->start(std::move(job));
    });
    switch (page) {
    case ToolPage::Distort:
        SpeedButton1->setChecked(true);
        RadioButton1->setChecked(true);
        ProgressBar1->SetMax(4 * TrackBar1->Position());
        break;
    case ToolPage::Spiral:
        SpeedButton11->setChecked(true);
        ProgressBar1->SetMax(4 * TrackBar3->Position());
        ShowDepthControls(true);
        break;
    case ToolPage::Sketch:
        break;
    }
    choose(FirstToolOf(page));
}

void ToolsPanel::ShowFirstPage() { TabbedNotebook1->setCurrentIndex(int(ToolPage::Distort)); }

void ToolsPanel::SelectModeChanged(bool on)
{
    TabbedNotebook1->setToolTip(on ? QStringLiteral("选择剪切区域 ") : QString());
}

void ToolsPanel::RequestCaricature() { emit caricatureRequested(TrackBarStrength->Position()); }

void ToolsPanel::applyCommand(ToolId id)
{
    const ToolRow& row = Tool(id);
    ToolCall call;
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i])
            call.values[i] = WorkingValue(Param(*row.params[i]), slider(*row.params[i])->Position(), doc_->zoomPercent());
    static WarpProgress none;
    ApplyToolWhenIdle(*jobs_, *doc_, row, call, none, {}, [this] { doc_->backup(); });
}

void ToolsPanel::SpeedButton4Click() { applyCommand(ToolId::Pen); }
void ToolsPanel::SpeedButton5Click() { applyCommand(ToolId::Pencil); }

void ToolsPanel::ShowEraserControls(bool on)
{
    Label16->setVisible(on);
    Label17->setVisible(on);
    TrackBar8->setVisible(on);
}

void ToolsPanel::SpeedButton8Click()
{
    choose(ToolId::RedEye);
    ShowEraserControls(false);
    applyCommand(ToolId::RedEye);
}

void ToolsPanel::SpeedButton20Click()
{
    choose(ToolId::Eraser);
    ShowEraserControls(true);
}

}  // namespace pf
