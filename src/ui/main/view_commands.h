// The view: zoom steps in and out, fit to the window, actual size, and the zoom read-out. A zoom
// command given in select mode clears the selection (its band would no longer match the picture).
#pragma once

#include <QObject>
#include <functional>

namespace pf {

class Document;
class MainWindow;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's zoom commands; `fitToView` sets the zoom at which the whole picture
    // fits the picture window.
    ViewCommands(Document* document, MainWindow* window, std::function<void()> fitToView);

    void zoomOut();   // 0.8 times
    void zoomIn();    // 1.25 times
    // One zoom step by the factor (0.8 out, 1.25 in), kept within 1 % to 6400 %.
    void zoomStep(double factor);
    void fit();         // the whole picture in the window
    void actualSize();  // 100 %
    // The zoom read-out follows the document's zoom.
    void showZoom(double zoomPercent);

private:
    void clearSelection();

    Document* doc_;
    MainWindow* window_;
    std::function<void()> fitToView_;
};

}  // namespace pf
