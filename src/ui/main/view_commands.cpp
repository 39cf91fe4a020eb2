#include "ui/main/view_commands.h"

#include "editor/document.h"
#include "ui/main/main_window.h"

#include <QLocale>
#include <cmath>

namespace pf {

ViewCommands::ViewCommands(Document* document, MainWindow* window, std::function<void()> fitToView)
    : QObject(window), doc_(document), window_(window), fitToView_(std::move(fitToView))
{
    window->bind(Command::ZoomOut, [this] { zoomOut(); });
    window->bind(Command::ZoomIn, [this] { zoomIn(); });
    window->bind(Command::Fit, [this] { fit(); });
    window->bind(Command::ActualSize, [this] { actualSize(); });
    connect(doc_, &Document::zoomChanged, this, &ViewCommands::showZoom);
}

void ViewCommands::clearSelection()
{
    if (doc_->selection.isOn())
        doc_->selection.clear();
}

void ViewCommands::zoomOut() { zoomStep(0.8); }
void ViewCommands::zoomIn() { zoomStep(1.25); }

void ViewCommands::zoomStep(double factor)
{
    clearSelection();
    doc_->setZoomPercent(doc_->zoomPercent() * factor);   // the view stays usable: 1 % to 6400 %
}

void ViewCommands::fit()
{
    clearSelection();
    fitToView_();
}

void ViewCommands::actualSize()
{
    clearSelection();
    doc_->setZoomPercent(100.0);
}

void ViewCommands::showZoom(double z)
{
    QLabel* label = window_->zoomLabel;
    // One decimal, ties away from zero (156.25 shows 156.3).
    QLocale locale;   // the user's decimal separator, no thousands separator ("1819.0%")
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    label->setText(locale.toString(std::round(z * 10) / 10, 'f', 1) + "%");
    label->adjustSize();   // a label outside a layout keeps its first size and would cut "125.0%" short
}

}  // namespace pf
