// pullface-cli: applies the editor's tools to picture files, one step after another.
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

using namespace pf;

// The pointer arguments of a tool's step, by how the editor applies it.
std::string PointArgs(PointerProtocol p)
{
    switch (p) {
    case PointerProtocol::Click:
    case PointerProtocol::Paint: return "X Y";
    case PointerProtocol::Drag: return "X1 Y1 X2 Y2";
    case PointerProtocol::Command: return "";
    }
    return "";
}

const char* ParamLetter(const ParamSpec& p)
{
    switch (p.id) {
    case ParamId::DistortRadius:
    case ParamId::SpiralRadius: return "R";
    case ParamId::DistortDepth:
    case ParamId::SpiralDepth: return "D";
    case ParamId::PenPressure: return "T";
    case ParamId::PencilContrast: return "P";
    case ParamId::EraserThickness: return "T";
    }
    return "V";
}

std::string Pad(std::string s, size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s + " ";
}

// The usage text; the steps, their arguments and defaults come from the table of tools.
std::string Usage()
{
    std::string u = R"(Usage: pullface-cli [--zoom PERCENT] INPUT OUTPUT [STEP ARG...]...

Reads INPUT (.jpg .jpeg .bmp .gif .ico .wmf .emf .png), applies the steps in order, each as one
completed action in the editor, and writes OUTPUT by its extension (.jpg .bmp .wmf .png).
X Y are picture pixels (0-based). Radius R, depth D and thickness T are tool-panel slider values
in screen pixels, turned into picture pixels at the zoom: Round(value / PERCENT x 100), halves to
even. --zoom defaults to 100. Values outside the sliders' ranges are accepted when positive (a
depth may be 0: it leaves the picture unchanged).

  step and arguments             defaults                             what it does
)";
    for (const ToolRow& t : AllTools()) {
        std::string args = PointArgs(t.pointer), defaults;
        std::string optional;
        for (const auto& id : t.params)
            if (id) {
                const ParamSpec& p = Param(*id);
                optional += optional.empty() ? std::string("[") + ParamLetter(p) : std::string(" [") + ParamLetter(p);
                if (!defaults.empty())
                    defaults += "; ";
                defaults += std::string(ParamLetter(p)) + " " + std::to_string(p.def);
                if (p.follows) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, ", or Round(R/%g) with R", p.posOver);
                    defaults += buf;
                }
            }
        if (!optional.empty()) {
            const int n = t.params[1] ? 2 : 1;
            optional += std::string(size_t(n), ']');
        }
        std::string syntax = t.cliName;
        for (const std::string& part : {args, optional})
            if (!part.empty())
                syntax += " " + part;
        u += "  " + Pad(syntax, 30) + Pad(defaults, 36) + t.summary + "\n";
    }
    u += "  " + Pad("crop X Y W H", 30) + Pad("", 36) + "crop to W x H from pixel X Y\n";
    u += "  " + Pad("resize W H", 30) + Pad("", 36) + "picture size dialog, OK\n";
    u += R"(
A warp step is one click; a smear step one stroke from press to release.
Exit status: 0 on success; 2 with one line on standard error for bad arguments or files,
in which case OUTPUT is neither created nor changed.
)";
    return u;
}

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
public:
    Args(std::vector<std::string> a) : a_(std::move(a)) {}
    bool done() const { return i_ >= a_.size(); }
    std::string next(const std::string& what)
    {
        if (done())
            throw UsageError("missing " + what);
        return a_[i_++];
    }
    // An optional number: taken only when the next word is a number.
    bool nextIsNumber() const { return !done() && IsNumber(a_[i_]); }
    static bool IsNumber(const std::string& s)
    {
        if (s.empty())
            return false;
        size_t k = (s[0] == '-' || s[0] == '+') ? 1 : 0;
        if (k == s.size())
            return false;
        for (; k < s.size(); ++k)
            if (s[k] < '0' || s[k] > '9')
                return false;
        return s.size() < 11;
    }
    long long number(const std::string& step, const std::string& what)
    {
        const std::string s = next(what + " for " + step);
        if (!IsNumber(s))
            throw UsageError(step + ": " + what + " '" + s + "' is not a whole number");
        return std::stoll(s);
    }
    int coordinate(const std::string& step, const std::string& what)
    {
        const long long v = number(step, what);
        if (v < -pf::kMaxWarpCoordinate || v > pf::kMaxWarpCoordinate)
            throw UsageError(step + ": " + what + " " + std::to_string(v) + " is out of range");
        return int(v);
    }
    int positive(const std::string& step, const std::string& what)
    {
        const long long v = number(step, what);
        if (v <= 0 || v > pf::kMaxWarpRadius)
            throw UsageError(step + ": " + what + " must be a positive number, not " + std::to_string(v));
        return int(v);
    }

private:
    std::vector<std::string> a_;
    size_t i_ = 0;
};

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

// The value of a tool's parameter given on the command line, checked against what the editor's
// slider can give (the sliders' ranges are not enforced for sizes in screen pixels: any size the
// warps take is accepted; a depth may be 0).
int ParamValue(const std::string& step, const ParamSpec& p, long long v)
{
    const std::string what = p.cliName;
    if (!p.zoomed) {
        if (v < p.min || v > p.max)
            throw UsageError(step + ": the " + what + " must be " + std::to_string(p.min) + " to " + std::to_string(p.max)
                             + ", not " + std::to_string(v));
        return int(v);
    }
    const long long least = p.follows ? 0 : 1;
    if (v < least || v > pf::kMaxWarpRadius)
        throw UsageError(step + ": the " + what + " must be " + (least ? "a positive number" : "0 or more")
                         + " up to " + std::to_string(pf::kMaxWarpRadius) + ", not " + std::to_string(v));
    return int(v);
}

// A tool's step: its pointer arguments, then its parameters, each optional in order; a
// parameter that follows another (the depth after the radius) takes the position its slider
// would take for the value given before it.
void RunToolStep(const ToolRow& t, Args& args, Document& doc, double zoom)
{
    const std::string step = t.cliName;
    ToolCall call;
    switch (t.pointer) {
    case PointerProtocol::Click:
    case PointerProtocol::Paint: {
        const int X = args.coordinate(step, "X");   // read in order: X, then Y
        call.at = QPoint(X, args.coordinate(step, "Y"));
        break;
    }
    case PointerProtocol::Drag: {
        const int X1 = args.coordinate(step, "X1");
        call.at = QPoint(X1, args.coordinate(step, "Y1"));
        const int X2 = args.coordinate(step, "X2");
        call.to = QPoint(X2, args.coordinate(step, "Y2"));
        break;
    }
    case PointerProtocol::Command: break;
    }
    std::array<int, 2> given{};
    bool reading = true, anyGiven = false;   // a later parameter can only be given after the one before
    for (size_t i = 0; i < t.params.size(); ++i) {
        if (!t.params[i])
            continue;
        const ParamSpec& p = Param(*t.params[i]);
        int v = p.def;
        if (reading && args.nextIsNumber()) {
            v = ParamValue(step, p, args.number(step, p.cliName));
            anyGiven = true;
        } else {
            reading = false;
            if (p.follows && anyGiven)
                v = p.followPosition(given[0]);
        }
        given[i] = v;
        call.values[i] = WorkingValue(p, v, zoom);
    }
    if (t.page == ToolPage::Sketch && t.pointer == PointerProtocol::Command)
        EnterPage(doc, t.page);
    WarpProgress progress;
    t.apply(doc, call, progress, {});
}

// One step, applied to the document's picture; the picture changes only when the step succeeds.
void RunStep(const std::string& step, Args& args, Document& doc, double zoom)
{
    if (const ToolRow* t = ToolByCliName(step)) {
        RunToolStep(*t, args, doc, zoom);
    } else if (step == "crop") {
        const int X = args.coordinate(step, "X"), Y = args.coordinate(step, "Y");
        const int W = args.positive(step, "width"), H = args.positive(step, "height");
        QImage part = pf::CopySelection(doc.picture(), X + 1, Y + 1, X + W, Y + H);
        if (part.isNull())
            throw UsageError("crop: the rectangle " + std::to_string(W) + " x " + std::to_string(H) + " at "
                             + std::to_string(X) + ", " + std::to_string(Y) + " has no pixel inside the picture");
        doc.replace(part);
    } else if (step == "resize") {
        const int W = args.positive(step, "width"), H = args.positive(step, "height");
        if (!pf::PictureSizeAllowed(W, H))
            throw UsageError("resize: " + std::to_string(W) + " x " + std::to_string(H)
                             + " is beyond 32767 pixels a side or 256 megapixels");
        doc.replace(pf::ZoomInOut(doc.picture(), W, H));
    } else {
        throw UsageError("unknown step '" + step + "' (see --help)");
    }
}

int Run(std::vector<std::string> words)
{
    for (const std::string& w : words)
        if (w == "--help" || w == "-h") {
            std::fputs(Usage().c_str(), stdout);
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
    // The steps work on the picture in place, each on the part it changes, as in the editor.
    Document doc;
    doc.replace(pf::LoadPicture(input));
    while (!args.done()) {
        const std::string step = args.next("a step");
        RunStep(step, args, doc, zoom);
    }
    pf::WriteFileSafely(Encode(doc.picture(), filter), output);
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
