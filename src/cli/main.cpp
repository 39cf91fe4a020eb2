// pullface-cli: applies the editor's tools to picture files, one step after another.
#include "cli/steps.h"
#include "editor/document.h"
#include "picture/formats/formats.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "tools/tool_table.h"
#include "warps/warps.h"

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
            std::fputs(pf::cli::Usage().c_str(), stdout);
            return 0;
        }
    Args args(std::move(words));
    double zoom = 100;
    bool printSteps = false;
    std::string first = args.next("INPUT (see --help)");
    for (;;) {
        if (first == "--print-steps") {
            printSteps = true;
            first = args.next("INPUT (see --help)");
            continue;
        }
        if (first != "--zoom")
            break;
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
    // The steps work on the picture in place, each on the part it changes, as in the editor.
    pf::Document doc;
    doc.replace(pf::LoadPicture(input));
    std::vector<std::string> printed;
    while (!args.done()) {
        const std::string step = args.next("a step");
        pf::cli::RunStep(step, args, doc, zoom, printSteps ? &printed : nullptr);
    }
    pf::WriteFileSafely(Encode(doc.picture(), filter), output);
    for (const std::string& line : printed)
        std::printf("%s\n", line.c_str());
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
