// pullface-cli: applies the editor's tools to picture files, one step after another, to one
// picture or to many at once.
#include "batch/batch.h"
#include "batch/file_names.h"
#include "batch/steps.h"
#include "batch/steps_file.h"
#include "cli/print_faces.h"
#include "editor/document.h"
#include "files/decoder/decoder_process.h"
#include "files/formats.h"
#include "files/save_types.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using pf::batch::Args;
using pf::batch::Step;
using pf::batch::UsageError;

// What the options before INPUT say.
struct Options {
    double zoom = 100;
    bool printSteps = false;
    std::string stepsFile;     // --steps
    bool batch = false;        // --out-dir given
    std::string outDir, type;  // --out-dir, --type
    bool overwrite = false;
    bool ended = false;        // "--" ended the options
};

// Reads the options, up to the first word that is none (returned: the first INPUT); "--" ends
// them (for a file name starting with "-").
std::string ReadOptions(Args& args, Options& o)
{
    const char* const input = "INPUT (see --help)";
    for (;;) {
        const std::string word = args.next(input);
        if (word == "--") {
            o.ended = true;
            return args.next(input);
        }
        if (word == "--print-steps") {
            o.printSteps = true;
        } else if (word == "--overwrite") {
            o.overwrite = true;
        } else if (word == "--zoom") {
            o.zoom = pf::batch::ZoomValue("--zoom", args.next("the zoom percentage after --zoom"));
        } else if (word == "--steps") {
            o.stepsFile = args.next("the steps file after --steps");
        } else if (word == "--out-dir") {
            o.batch = true;
            o.outDir = args.next("the folder after --out-dir");
            if (o.outDir.empty())
                throw UsageError("--out-dir: the folder's name is empty");
        } else if (word == "--type") {
            o.type = args.next("the type after --type");
            if (!pf::SaveTypeOfName(QStringLiteral("x.") + pf::batch::ShownName(o.type)))
                throw UsageError("--type: cannot write '" + o.type + "' files: the type must be one of "
                                 + pf::SaveExtensionsText().toStdString());
        } else if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option '" + word + "' (see --help)");
        } else {
            return word;
        }
    }
}

// The steps of --steps FILE, checked.
std::vector<Step> FileSteps(const Options& o, double& zoom)
{
    std::vector<Step> steps;
    if (!o.stepsFile.empty()) {
        steps = pf::batch::ReadStepsFile(o.stepsFile, zoom);
        for (const Step& s : steps)
            if (s[0] == pf::batch::kZoomStep)
                zoom = pf::batch::ZoomValue(s[0], s[1]);
    }
    return steps;
}

int RunOne(Args& args, const Options& o, const std::string& inputName)
{
    // File names are bytes, taken as they are (see file_names.h).
    const std::string outputName = args.next("OUTPUT (see --help)");
    if (outputName.size() > 1 && outputName[0] == '-')
        throw UsageError("unknown option '" + outputName + "' (see --help)");
    const QString output = pf::batch::ShownName(outputName);
    const pf::SaveType* type = pf::SaveTypeOfName(output);
    if (!type)
        throw UsageError("cannot write '" + output.toStdString() + "': the name must end in "
                         + pf::SaveExtensionsText().toStdString());
    // Every step is read and checked before the picture is touched.
    double zoom = o.zoom;
    std::vector<Step> steps = FileSteps(o, zoom);
    while (!args.done())
        steps.push_back(pf::batch::ReadStep(args, zoom));
    // The steps work on the picture in place, each on the part it changes, as in the editor.
    pf::Document doc;
    doc.replace(pf::batch::LoadPictureNamed(inputName));
    std::vector<std::string> printed;
    pf::batch::RunSteps(steps, doc, o.zoom, o.printSteps ? &printed : nullptr);
    pf::batch::WriteFileNamed(type->encode(doc.picture()), outputName);
    for (const std::string& line : printed)
        std::printf("%s\n", line.c_str());
    return 0;
}

std::string Seconds(double s)
{
    char buf[32];
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%.0f s", s);
    else
        std::snprintf(buf, sizeof buf, "%d min %02d s", int(s) / 60, int(s) % 60);
    return buf;
}

// Errors one line each on standard error; on a terminal also a progress line, rewritten in place,
// and a summary at the end.
class Progress : public pf::batch::BatchObserver {
public:
    explicit Progress(int total) : total_(total), terminal_(::isatty(STDERR_FILENO) == 1) {}

    void started(int, const std::string& input) override
    {
        std::lock_guard lock(mutex_);
        current_ = pf::batch::ShownName(input).toStdString();
        show();
    }
    void finished(int, const pf::batch::BatchResult& r) override
    {
        std::lock_guard lock(mutex_);
        ++done_;
        if (!r.ok) {
            ++failed_;
            clear();
            std::fprintf(stderr, "pullface-cli: %s\n", r.error.c_str());
        }
        show();
    }
    void summary()
    {
        if (!terminal_)
            return;
        clear();
        std::fprintf(stderr, "%d of %d written, %d failed, in %s\n", done_ - failed_, total_, failed_,
                     Seconds(elapsed()).c_str());
    }

private:
    double elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    void clear()
    {
        if (terminal_)
            std::fputs("\r\033[K", stderr);
    }
    void show()
    {
        if (!terminal_)
            return;
        std::string left = "time left: --";
        if (done_ > 0)
            left = "time left: " + Seconds(elapsed() / done_ * (total_ - done_));
        std::string name = current_;
        if (name.size() > 40)
            name = "..." + name.substr(name.size() - 37);
        std::fprintf(stderr, "\r\033[K[%d/%d] %s  %s", done_, total_, name.c_str(), left.c_str());
        std::fflush(stderr);
    }

    const int total_;
    const bool terminal_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    int done_ = 0, failed_ = 0;
    std::string current_;
};

int RunMany(Args& args, const Options& o, const std::string& first)
{
    if (o.printSteps)
        throw UsageError("--print-steps is for one picture, not with --out-dir");
    std::vector<std::string> inputs{first};
    while (!args.done()) {
        inputs.push_back(args.next("INPUT"));
        if (!o.ended && inputs.back().size() > 1 && inputs.back()[0] == '-')
            throw UsageError("unknown option '" + inputs.back() + "' (options come before INPUT; see --help)");
    }
    struct stat st {};
    if (::stat(o.outDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw UsageError("--out-dir: '" + pf::batch::ShownName(o.outDir).toStdString() + "' is not a folder");
    pf::batch::BatchOptions options;
    options.zoom = o.zoom;
    double zoom = o.zoom;
    options.steps = FileSteps(o, zoom);
    options.outDir = o.outDir;
    options.type = o.type;
    options.overwrite = o.overwrite;
    pf::decoder::KeepDecoderWarm(true);   // many pictures: decoders are started ahead
    pf::decoder::StartWarmDecoder();
    Progress progress(int(inputs.size()));
    const std::vector<pf::batch::BatchResult> results = pf::batch::RunBatch(inputs, options, progress);
    progress.summary();
    for (const pf::batch::BatchResult& r : results)
        if (!r.ok)
            return 1;
    return 0;
}

int Run(std::vector<std::string> words)
{
    if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
        std::fputs(pf::batch::Usage().c_str(), stdout);
        return 0;
    }
    if (words.size() == 1 && words[0] == "--version") {
        std::printf("pullface-cli %s\ndecoder sandbox: %s\n", PULLFACE_VERSION,
                    pf::decoder::SandboxDescription().toUtf8().constData());
        return 0;
    }
    if (!words.empty() && words[0] == "--print-faces")
        return pf::cli::PrintFaces(std::vector<std::string>(words.begin() + 1, words.end()));
    // Options come before INPUT. A word starting with "-" that is no number is an error anywhere
    // else.
    Args args(std::move(words));
    Options o;
    const std::string first = ReadOptions(args, o);
    if (!o.batch && (o.overwrite || !o.type.empty()))
        throw UsageError(std::string(o.overwrite ? "--overwrite" : "--type") + " is for batches, with --out-dir");
    return o.batch ? RunMany(args, o, first) : RunOne(args, o, first);
}

}  // namespace

// The tool speaks only through its exit status and one line on error: Qt's own chatter
// (missing runtime folders and the like) is not for the user.
static void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

int main(int argc, char** argv)
{
    qInstallMessageHandler(Quiet);
    std::vector<std::string> words(argv + 1, argv + argc);
    // One decoder is started first thing, to get ready while the rest starts; a single run opens
    // one picture, so none is started after it (a batch starts them ahead, see RunMany).
    pf::decoder::KeepDecoderWarm(false);
    const bool informationOnly = words.size() == 1 && (words[0] == "--help" || words[0] == "-h" || words[0] == "--version");
    if (!informationOnly)
        pf::decoder::StartOneDecoderAhead();
    // Pictures are decoded (metafiles drawn, with fonts) by the decoder process: no windowing
    // system or fonts are needed here. The command line is ours alone: Qt's own options never
    // reach it.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // Pictures made here take Qt's default resolution, which the PNG and BMP files carry: 96 dpi,
    // as in the editor on a usual screen (without a screen Qt would take 100), so that a file
    // written here is the editor's file byte for byte.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication app(qtArgc, qtArgv);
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
