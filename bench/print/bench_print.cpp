// How long printing to a PDF keeps the window's thread from answering: a timer ticks every 10 ms on
// that thread while the print command runs, and the longest gap between two ticks is reported
// (longest_gap_ms; first_gap_ms for the first print of the process, when the print system is set
// up). PrintOnWindowThread does what the print command once did — the printer set up, and a small
// picture drawn, on the window's thread — as the yardstick. Run each alone (a fresh process: the
// first print is the slow one):
//   pullface_print_bench --benchmark_filter=PrintCommand
//   pullface_print_bench --benchmark_filter=PrintOnWindowThread
// The editor's windows need an application of their own, hence a program apart from pullface_bench.
#include "editor/document.h"
#include "editor/print_layout.h"
#include "picture/picture.h"
#include "ui/dialogs.h"
#include "ui/jobs.h"
#include "ui/main/print_mail_commands.h"
#include "ui/root/editor_windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>

namespace {

using namespace pf;

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");   // xvfb-run with QT_QPA_PLATFORM=xcb: as on a desktop
    qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_CACHE_HOME", config.path().toUtf8());
    static int argc = 1;
    static char name[] = "pullface_print_bench";
    static char* argv[] = {name, nullptr};
    static Application* app = new Application(argc, argv);
    (void)app;
}

// The longest gap, in ms, between ticks of a 10 ms timer on this thread while `work` runs (the
// events going on until `done` says so).
double LongestGap(const std::function<void()>& work, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    auto spin = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    };
    spin(30);
    last = clock.nsecsElapsed();
    work();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    spin(30);
    return double(longest) / 1e6;
}

// The answer of a print dialog: a PDF file.
bool ToPdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return true;
}

void Report(benchmark::State& state, const std::vector<double>& gaps)
{
    state.counters["first_gap_ms"] = gaps.empty() ? 0 : gaps.front();
    state.counters["longest_gap_ms"] = gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end());
}

// The print command of the editor, as the user gives it, on the built-in picture.
void BM_PrintCommand(benchmark::State& state)
{
    EnsureApplication();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    Editor& e = CreateForms();
    DialogAnswerers answer;
    answer.print = [&](QPrinter& printer) { return ToPdf(printer, pdf); };
    SetDialogAnswerers(answer);
    std::vector<double> gaps;
    for (auto _ : state) {
        QFile::remove(pdf);
        gaps.push_back(LongestGap([&] { e.printMailCommands->print(); },
                                  [&] { return !e.jobs->busy() && QFile::exists(pdf); }));
    }
    SetDialogAnswerers({});
    DestroyForms();
    Report(state, gaps);
}

// The same print, done as the command once did it: the printer set up on the window's thread, and a
// picture of the built-in one's size drawn there too.
void BM_PrintOnWindowThread(benchmark::State& state)
{
    EnsureApplication();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    QImage picture = NewPicture(605, 469);
    picture.fill(Qt::red);
    std::vector<double> gaps;
    for (auto _ : state) {
        QFile::remove(pdf);
        gaps.push_back(LongestGap(
            [&] {
                QPrinter printer(QPrinter::HighResolution);
                ToPdf(printer, pdf);
                const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
                QPainter painter(&printer);
                painter.drawImage(PrintRect(picture.size(), page.size()), picture);
            },
            [] { return true; }));
    }
    Report(state, gaps);
}

// The print dialog itself, made and shown on the window's thread, answered at once.
void BM_PrintDialog(benchmark::State& state)
{
    EnsureApplication();
    std::vector<double> gaps;
    for (auto _ : state) {
        gaps.push_back(LongestGap(
            [&] {
                QPrinter printer(QPrinter::HighResolution);
                QPrintDialog dialog(&printer);
                QTimer::singleShot(0, &dialog, &QDialog::reject);
                dialog.exec();
            },
            [] { return true; }));
    }
    Report(state, gaps);
}

// The print command with the real print dialog, cancelled as soon as it shows.
void BM_PrintCommandDialog(benchmark::State& state)
{
    EnsureApplication();
    Editor& e = CreateForms();
    QTimer cancel;
    cancel.setInterval(5);
    bool shown = false;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    cancel.start();
    std::vector<double> gaps;
    for (auto _ : state) {
        shown = false;
        gaps.push_back(LongestGap([&] { e.printMailCommands->print(); }, [&] { return shown && !e.jobs->busy(); }));
    }
    DestroyForms();
    Report(state, gaps);
}

BENCHMARK(BM_PrintCommandDialog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrintDialog)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrintCommand)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrintOnWindowThread)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
