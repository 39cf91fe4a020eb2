// pullface-cli: applies the editor's tools to picture files, one step after another.
#include "cli/file_names.h"
#include "cli/print_faces.h"
#include "cli/steps.h"
#include "editor/document.h"
#include "files/decoder/decoder_process.h"
#include "files/formats.h"
#include "files/save_types.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "tools/tool_table.h"
#include "warps/warps.h"

#include <QFile>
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

int Run(std::vector<std::string> words)
{
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        std::fputs(pf::cli::Usage().c_str(), stdout);
        return 0;
    }
    if (words.size() == 1 && words[0] == "--version") {
        std::printf("pullface-cli %s\ndecoder sandbox: %s\n", PULLFACE_VERSION,
                    pf::decoder::SandboxDescription().toUtf8().constData());
        return 0;
    }
    if (!words.empty() && words[0] == "--print-faces")
        return pf::cli::PrintFaces(std::vector<std::string>(words.begin() + 1, words.end()));
    // Options come before INPUT; "--" ends them (for a file name starting with "-"). A word
    // starting with "-" that is no number is an error anywhere else.
    Args args(std::move(words));
    double zoom = 100;
    bool printSteps = false;
    std::string first = args.next("INPUT (see --help)");
    for (;;) {
        if (first == "--") {
            first = args.next("INPUT (see --help)");
            break;
        }
        if (first == "--print-steps") {
            printSteps = true;
            first = args.next("INPUT (see --help)");
            continue;
        }
        if (first != "--zoom") {
            if (first.size() > 1 && first[0] == '-')
                throw UsageError("unknown option '" + first + "' (see --help)");
            break;
        }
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
    // File names are bytes, taken as they are (see file_names.h).
    const std::string inputName = first;
    const std::string outputName = args.next("OUTPUT (see --help)");
    if (outputName.size() > 1 && outputName[0] == '-')
        throw UsageError("unknown option '" + outputName + "' (see --help)");
    const QString output = pf::cli::ShownName(outputName);
    const pf::SaveType* type = pf::SaveTypeOfName(output);
    if (!type)
        throw UsageError("cannot write '" + output.toStdString() + "': the name must end in "
                         + pf::SaveExtensionsText().toStdString());
    // The steps work on the picture in place, each on the part it changes, as in the editor.
    pf::Document doc;
    doc.replace(pf::cli::LoadPictureNamed(inputName));
    std::vector<std::string> printed;
    while (!args.done()) {
        const std::string step = args.next("a step");
        pf::cli::RunStep(step, args, doc, zoom, printSteps ? &printed : nullptr);
    }
    pf::cli::WriteFileNamed(type->encode(doc.picture()), outputName);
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
    // Metafiles are drawn with the application's fonts, so there must be one; but the command line
    // is ours alone: Qt's own options (-platform, -style, ...) never reach it.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    std::vector<std::string> words(argv + 1, argv + argc);
    pf::decoder::KeepDecoderWarm(false);  // one picture is opened: no decoder is started ahead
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
