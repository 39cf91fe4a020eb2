/*
 * Builds the tools panel from row tables: page tabs, then per page its shapes, frames, tool
 * buttons, sliders, notes and command buttons, kept in maps from ids and names to widgets. Clicks
 * and slider moves go to ToolSettings through choose and setValue. Command tools go through the
 * jobs once they are idle. Entering a page queues an edge-map job for when no job runs, then
 * presses the page's first tool again. The progress bar's maximum follows the radius slider of the
 * current tool.
 */
#include "ui/tools/tools_panel.h"

#include "editor/document.h"
#include "picture/picture.h"
#include "tools/tool_settings.h"
#include "ui/glyphs.h"
#include "ui/jobs.h"
#include "ui/messages.h"

#include <QFrame>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace pf {

namespace {

// Widgets here are placed by coordinates with no layout, so the label must size itself to its
// text.
QLabel* MakeLabel(QWidget* parent, const char* name, Place at, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->move(at.x, at.y);
    l->adjustSize();
    return l;
}

void SetLabelNumber(QLabel* l, int v)
{
    l->setText(QString::number(v));
    l->adjustSize();
}

// Place gives absolute x, y, width and height inside the parent.
void SetPlace(QWidget* w, Place p) { w->setGeometry(p.x, p.y, p.w, p.h); }

}  // namespace

ToolsPanel::ToolsPanel(Document* document, ToolSettings* tools, Jobs* jobs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      doc_(document), tools_(tools), jobs_(jobs)
{
    setObjectName("Tools");
    setWindowTitle(tr("Tools"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setGeometry(635, 107, 241, 306);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("TabbedNotebook1");
    pages_->setGeometry(0, 0, 228, 250);
    // All page widgets exist before any tab is added. pageWidgets[i] is page i only when AllPages
    // lists the pages in number order from 0, and pageEntered reads a tab index as its ToolPage on
    // the same basis.
    std::vector<QWidget*> pageWidgets;
    for (const PageRow& p : AllPages()) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("page%1").arg(int(p.page)));
        pageWidgets.push_back(page);
    }
    for (const PageRow& p : AllPages())
        pages_->addTab(pageWidgets[size_t(p.page)], tr(p.caption));
    progress_ = new StepProgressBar(this);
    progress_->setObjectName("ProgressBar1");
    progress_->setGeometry(0, 251, 228, 17);
    // 0 to 500 until a radius slider sets the maximum.
    progress_->setRange(0, 500);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    for (const PageRow& p : AllPages())
        buildPage(p.page, pageWidgets[size_t(p.page)]);

    // This is connected after all the tabs exist, so the current-index change made while the first
    // tab is added never reaches pageEntered.
    connect(pages_, &QTabWidget::currentChanged, this, Guarded(this, &ToolsPanel::pageEntered));
}

void ToolsPanel::buildPage(ToolPage page, QWidget* widget)
{
    // The page's widgets in the order their rows give (the order they are made in, which is
    // their tab order and, where they overlap, their stacking).
    std::vector<std::pair<int, std::function<void()>>> parts;
    for (const ShapeRow& s : AllShapes())
        if (s.page == page)
            parts.emplace_back(s.order, [this, &s, widget] { addShape(s, widget); });
    for (const FrameRow& fr : AllFrames())
        if (fr.page == page)
            parts.emplace_back(fr.order, [this, &fr, widget] {
                auto* frame = new QFrame(widget);
                frame->setObjectName(QString::fromUtf8(fr.name));
                frame->setFrameShape(QFrame::StyledPanel);
                frame->setFrameShadow(QFrame::Raised);
                SetPlace(frame, fr.place);
                frames_[fr.name] = frame;
            });
    // The first row naming a shared button is the one its click handler gets; toolButtonClicked
    // then finds the actual tool from the checked shape.
    std::vector<std::string_view> made;   // tools sharing a button make it once
    for (const ToolRow& t : AllTools())
        if (t.page == page && std::find(made.begin(), made.end(), t.button.name) == made.end()) {
            made.push_back(t.button.name);
            parts.emplace_back(t.button.order, [this, &t, widget] { addToolButton(t, widget); });
        }
    for (const ParamRow& p : AllParams())
        if (p.page == page)
            parts.emplace_back(p.order, [this, &p, widget] { addParam(p, widget); });
    for (const NoteRow& n : AllNotes())
        if (n.page == page)
            parts.emplace_back(n.order, [&n, widget] {
                QLabel* l = MakeLabel(widget, n.name, n.place, tr(n.text));
                if (n.whiteBackground) {
                    l->setAutoFillBackground(true);
                    QPalette pal = l->palette();
                    pal.setColor(QPalette::Window, Qt::white);
                    l->setPalette(pal);
                }
            });
    for (const CommandRow& c : AllCommands())
        if (c.button && c.page == page)
            parts.emplace_back(c.order, [this, &c, widget] {
                auto* b = new QPushButton(tr(c.caption), widget);
                b->setObjectName(QString::fromUtf8(c.button));
                SetPlace(b, c.place);
                b->setToolTip(tr(c.tip));
                commands_[c.id] = b;
                if (c.id == CommandId::Caricature)
                    connect(b, &QPushButton::clicked, this, Guarded(this, &ToolsPanel::RequestCaricature));
                if (c.id == CommandId::Face)
                    connect(b, &QPushButton::clicked, this, &ToolsPanel::faceDialogRequested);
            });
    // The stable sort keeps table order among equal `order` values: shapes, frames, tool buttons,
    // sliders, notes, commands. For example, a frame and a tool button both at order 3 make the
    // frame first. A button whose parent is a frame needs that frame already in frames_.
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& part : parts)
        part.second();
}

void ToolsPanel::addShape(const ShapeRow& s, QWidget* page)
{
    auto* r = new QRadioButton(tr(s.caption), page);
    r->setObjectName(QString::fromUtf8(s.name));
    SetPlace(r, s.place);
    r->setChecked(s.checkedAtStart);
    shapes_[s.shape] = r;
    const int shape = s.shape;
    // The shape is captured by value; the row is not needed after this.
    connect(r, &QRadioButton::clicked, this, [this, shape] { Guard([&] { shapeClicked(shape); }); });
}

void ToolsPanel::addToolButton(const ToolRow& row, QWidget* page)
{
    const ToolButton& look = row.button;
    // frames_.at throws while the panel is being built if the parent frame has not been made yet.
    QWidget* parent = look.parent ? frames_.at(look.parent) : page;
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(look.name));
    SetPlace(b, look.place);
    b->setIcon(GlyphIcon(look.glyph, false));
    b->setToolTip(tr(look.tip));
    b->setIconSize(QSize(24, 20));
    b->setAutoRaise(false);
    if (look.grouped) {
        // There is one button group per parent, page or frame, and QButtonGroup is exclusive by
        // default. Pressing one tool button releases the others under the same parent.
        QButtonGroup*& group = groups_[parent];
        if (!group)
            group = new QButtonGroup(this);
        b->setCheckable(true);
        group->addButton(b);
        b->setChecked(look.pressedAtStart);
    }
    buttons_[look.name] = b;
    // The row is captured by reference, so it must outlive the panel.
    connect(b, &QToolButton::clicked, this, [this, &row] { Guard([&] { toolButtonClicked(row); }); });
}

void ToolsPanel::addParam(const ParamRow& p, QWidget* page)
{
    ParamWidgets w;
    w.caption = MakeLabel(page, p.captionLabel, p.captionPlace, tr(p.caption));
    // The slider starts at p.def before the valueChanged connection below, so the start position
    // reaches neither the label handler nor ToolSettings.
    w.slider = new Slider(p.min, p.max, p.def, page);
    w.slider->setObjectName(QString::fromUtf8(p.slider));
    SetPlace(w.slider, p.sliderPlace);
    if (p.tip)
        w.slider->setToolTip(tr(p.tip));
    if (p.numberLabel)
        w.number = MakeLabel(page, p.numberLabel, p.numberPlace,
                             p.firstNumber ? QString::fromUtf8(p.firstNumber) : QString::number(p.shownNumber(p.def)));
    // These stay hidden until showParamsOf shows them for a tool that uses them.
    if (p.shown == Shown::WithItsTools) {
        w.caption->hide();
        w.slider->hide();
        if (w.number)
            w.number->hide();
    }
    params_[p.id] = w;
    const ParamId id = p.id;
    connect(w.slider, &QSlider::valueChanged, this, [this, id] { Guard([&] { sliderMoved(id); }); });
}

QToolButton* ToolsPanel::button(ToolId id) const { return buttons_.at(Tool(id).button.name); }

void ToolsPanel::choose(ToolId id) { tools_->choose(id); }

// Returns the first checked radio in shapes_ order, or -1 when none is checked.
int ToolsPanel::checkedShape() const
{
    for (const auto& [shape, radio] : shapes_)
        if (radio->isChecked())
            return shape;
    return -1;
}

// If no tool with this shape has its button pressed, the chosen tool stays as it was.
void ToolsPanel::shapeClicked(int shape)
{
    // The shape's tool behind the pressed button of the shape buttons' page.
    for (const ToolRow& t : AllTools())
        if (t.shape == shape && button(t.id)->isChecked()) {
            choose(t.id);
            return;
        }
}

void ToolsPanel::toolButtonClicked(const ToolRow& row)
{
    if (row.button.grouped) {
        // The tool chosen may differ from `row`. For example, if a button is shared by the tools
        // of shapes 0 and 1 and radio 1 is checked, the shape-1 tool is chosen.
        const ToolRow& tool = Tool(ToolOfButton(row.button.name, checkedShape()));
        choose(tool.id);
        showParamsOf(tool);
    }
    // Command tools act at once on the click. Others wait for the pointer on the picture.
    if (row.pointer == PointerProtocol::Command)
        applyCommand(row.id);
}

void ToolsPanel::showParamsOf(const ToolRow& tool)
{
    // Sliders marked Always and sliders on other pages are left as they are.
    for (const ParamRow& p : AllParams())
        if (p.page == tool.page && p.shown != Shown::Always) {
            const bool on = Uses(tool, p.id);
            const ParamWidgets& w = params_.at(p.id);
            w.slider->setVisible(on);
            w.caption->setVisible(on);
            if (w.number)
                w.number->setVisible(on);
        }
}

void ToolsPanel::sliderMoved(ParamId id)
{
    const ParamRow& param = Param(id);
    const ParamWidgets& w = params_.at(id);
    const int p = w.slider->Position();
    if (w.number)
        SetLabelNumber(w.number, param.shownNumber(p));
    tools_->setValue(id, p);
    // A depth follows its radius: new range and position (its own change handler runs when
    // its position really changes).
    for (const ParamRow& s : AllParams())
        if (s.follows == id) {
            Slider* depth = slider(s.id);
            depth->SetMax(s.followMax(p));
            depth->SetMin(s.followMin(p));
            depth->SetPosition(s.followPosition(p));
            // The stored value is the position after clamping. If the position did not change, the
            // depth's own handler does not run, and this line is what records it.
            tools_->setValue(s.id, depth->Position());
        }
    if (param.progressPerUnit)
        progress_->SetMax(param.progressPerUnit * ToPicture(p, doc_->zoomPercent()));
}

void ToolsPanel::pageEntered(int index)
{
    const ToolPage page = ToolPage(index);
    // The sketch page's edge map is made from the picture as the jobs under way leave it, on a
    // copy of the picture away from the window when it is large.
    jobs_->whenIdle([this, page] {
        QImage picture = doc_->picture();
        // `work` and `done` are separate callables, so the edge map passes from one to the other
        // through the shared pointer.
        auto edges = std::make_shared<QImage>();
        Jobs::Job job;
        job.name = tr("Preparing the sketch tools");
        // The product is taken in 64 bits because, for example, 50000 by 50000 pixels would
        // overflow an int.
        job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
        job.work = [picture, page, edges](JobContext&) mutable {
            Document::EditCopy(std::move(picture), QImage(), [&](Document& d) {
                EnterPage(d, page);
                *edges = d.edgeMap;
            });
        };
        // Only here does the real document get the edge map made on the copy.
        job.done = [this, edges] { doc_->setEdgeMap(std::move(*edges)); };
        jobs_->start(std::move(job));
    });
    // The rest runs at once, before the queued edge-map job.
    const PageRow& entered = Page(page);
    if (entered.entryPressesFirst) {
        // The page starts again with its first tool pressed, and the progress range of its
        // radius in screen pixels.
        const ToolRow& first = Tool(entered.first);
        button(first.id)->setChecked(true);
        if (first.shape >= 0)
            shapeButton(first.shape)->setChecked(true);
        for (const ParamRow& p : AllParams())
            if (p.page == page && p.progressPerUnit)
                progress_->SetMax(p.progressPerUnit * slider(p.id)->Position());
        showParamsOf(first);
    }
    // The page's first tool is chosen on every entry, whether or not its buttons were pressed
    // again.
    choose(entered.first);
}

// If Distort is already the current tab, the index does not change, so pageEntered does not run.
void ToolsPanel::ShowFirstPage() { pages_->setCurrentIndex(int(ToolPage::Distort)); }

void ToolsPanel::SelectModeChanged(bool on)
{
    // An empty string removes the tooltip.
    pages_->setToolTip(on ? tr("Select the crop area ") : QString());
}

// Carries the strength slider's current position with the request.
void ToolsPanel::RequestCaricature() { emit caricatureRequested(slider(ParamId::CaricatureStrength)->Position()); }

void ToolsPanel::applyCommand(ToolId id)
{
    const ToolRow& row = Tool(id);
    ToolCall call;
    // Only the value slots the tool names are filled; WorkingValue turns each slider position into
    // a value using the current zoom.
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i])
            call.values[i] = WorkingValue(Param(*row.params[i]), slider(*row.params[i])->Position(), doc_->zoomPercent());
    // It is static, so one object serves every call and still exists when the apply runs later.
    static WarpProgress none;
    ApplyToolWhenIdle(*jobs_, *doc_, row, call, none, {}, [this] { doc_->backup(); });
}

}  // namespace pf
