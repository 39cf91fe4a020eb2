// pullface-cli: applies the editor's tools to picture files, one step after another.
#include "cli/steps.h"
#include "picture/formats/formats.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using pf::cli::Args;
using pf::cli::UsageError;

const char* const kUsage = R"(Usage: pullface-cli [--zoom PERCENT] INPUT OUTPUT [STEP ARG...]...

Reads INPUT (.jpg .jpeg .bmp .gif .ico .wmf .emf .png), applies the steps in order, each as one
completed action in the editor, and writes OUTPUT by its extension (.jpg .bmp .wmf .png).
X Y are picture pixels (0-based). Radius R, depth D and thickness T are tool-panel slider values
in screen pixels, turned into picture pixels at the zoom: Round(value / PERCENT x 100), halves to
even. --zoom defaults to 100. Values outside the sliders' ranges are accepted when positive;
a depth may also be 0, as the spiral page's depth slider is at radii of 25 and below.

  step                          arguments (defaults)                 what it is in the editor
  expand X Y [R [D]]            R 50; D 15, or Round(R/3) with R     distort page, spherical, expand
  shrink X Y [R [D]]            same                                 spherical shrink
  vexpand, vshrink X Y [R [D]]  same                                 vertical stretch
  hexpand, hshrink X Y [R [D]]  same                                 horizontal stretch
  twist-right X Y [R [D]]       R 100; D 10, or Round(R/10) with R   spiral page, twist right
  twist-left X Y [R [D]]        same                                 twist left
  smear X1 Y1 X2 Y2 [R]         R 100                                smear pressed at X1 Y1, released at X2 Y2
  pen [T]                       T 150                                sketch page, pen drawing
  pencil [P]                    P 45                                 sketch page, pencil drawing
  redeye                                                             red-eye removal
  erase X Y [T]                 T 25                                 one eraser spot centred at X Y
  crop X Y W H                                                       crop to W x H from pixel X Y
  resize W H                                                         picture size dialog, OK

A warp step is one click. A depth of 0, or one that rounds to 0, leaves the picture unchanged.
Resizing makes each new pixel the exact mean of the picture area it covers.
Exit status: 0 on success; 2 with one line on standard error for bad arguments or files,
in which case OUTPUT is neither created nor changed.
)";

int OutputFilter(const QString& name)
{
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == "jpg" || ext == "jpeg")
        return pf::kSaveJpeg;
    if (ext == "bmp")
        return pf::kSaveBitmap;
    if (ext == "wmf")
        return pf::kSaveMetafile;
    if (ext == "png")
        return pf::kSavePng;
    return 0;
}

QByteArray Encode(const QImage& picture, int filter)
{
    switch (filter) {
    case pf::kSaveJpeg: return pf::EncodeJpeg(picture);
    case pf::kSaveBitmap: return pf::EncodeBitmap(picture);
    case pf::kSaveMetafile: return pf::EncodeMetafile(picture);
    default: return pf::EncodePng(picture);
    }
}

int Run(std::vector<std::string> words)
{
    for (const std::string& w : words)
        if (w == "--help" || w == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    Args args(std::move(words));
    double zoom = 100;
    std::string first = args.next("INPUT (see --help)");
    if (first == "--zoom") {
        const std::string z = args.next("the zoom percentage after --zoom");
        try {
            size_t used = 0;
            zoom = std::stod(z, &used);
            if (used != z.size())
                throw std::invalid_argument(z);
        } catch (const std::exception&) {
            throw UsageError("--zoom: '" + z + "' is not a number");
        }
        if (!(zoom >= 1 && zoom <= 6400))
            throw UsageError("--zoom: " + z + " is outside 1 to 6400 percent");
        first = args.next("INPUT (see --help)");
    }
    const QString input = QString::fromLocal8Bit(first.c_str());
    const QString output = QString::fromLocal8Bit(args.next("OUTPUT (see --help)").c_str());
    const int filter = OutputFilter(output);
    if (filter == 0)
        throw UsageError("cannot write '" + output.toStdString() + "': the name must end in .jpg, .bmp, .wmf or .png");
    QImage picture = pf::LoadPicture(input);
    while (!args.done()) {
        const std::string step = args.next("a step");
        pf::cli::RunStep(step, args, picture, zoom);
    }
    pf::WriteFileSafely(Encode(picture, filter), output);
    return 0;
}

}  // namespace

// The tool speaks only through its exit status and one line on error: Qt's own chatter
// (missing runtime folders and the like) is not for the user.
static void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

int main(int argc, char** argv)
{
    qInstallMessageHandler(Quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);   // metafiles are drawn with the application's fonts
    std::vector<std::string> words(argv + 1, argv + argc);
    try {
        return Run(std::move(words));
    } catch (const std::exception& e) {
        std::string line = e.what();
        for (char& c : line)
            if (c == '\n')
                c = ' ';
        std::fprintf(stderr, "pullface-cli: %s\n", line.c_str());
        return 2;
    }
}
