/*
 * Reads, checks and applies the command-line steps that pullface-cli and the batch run on a
 * picture. Args hands out the words one at a time and checks numbers against the warp limits. Each
 * step word is looked up first in the tool table and then in the command table, and is read into a
 * ToolStep or a CommandStep before it is applied to the Document. ReadStep only reads, so a whole
 * steps file can be checked before any picture is opened; RunSteps later reads each stored step
 * again and applies it, keeping track of zoom steps. Usage builds the help text from the same
 * tables.
 */
#include "batch/steps.h"

#include "editor/document.h"
#include "face/caricature.h"
#include "face/face_step.h"
#include "face/landmarks.h"
#include "files/save_types.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "tools/tool_table.h"
#include "warps/warps.h"

#include <QPoint>
#include <QString>
#include <array>
#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pf::batch {

std::string Args::next(const std::string& what)
{
    // Throws when the words run out and names what was expected, e.g. "missing Y for expand",
    // using the label that number builds.
    if (done())
        throw UsageError("missing " + what);
    return a_[i_++];
}

bool Args::IsNumber(const std::string& s)
{
    if (s.empty())
        return false;
    // An optional sign, then at least one digit and nothing else: "+" and "1.5" are refused, while
    // "-007" is accepted.
    size_t k = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (k == s.size())
        return false;
    for (; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    return true;   // of any length: a number too large for its step is that step's error
}

long long Args::number(const std::string& step, const std::string& what)
{
    const std::string s = next(what + " for " + step);
    if (!IsNumber(s))
        throw UsageError(step + ": " + what + " '" + s + "' is not a whole number");
    // Every step's range ends long before long long does: a longer number is out of range as given.
    const size_t first = s.find_first_not_of("+-0");
    if (first != std::string::npos && s.size() - first > 15)
        throw UsageError(step + ": " + what + " " + s + " is out of range");
    return std::stoll(s);
}

int Args::coordinate(const std::string& step, const std::string& what)
{
    const long long v = number(step, what);
    // The bound comes from the warps' constant, not from a picture, because no picture exists
    // while a steps file is being checked.
    if (v < -kMaxWarpCoordinate || v > kMaxWarpCoordinate)
        throw UsageError(step + ": " + what + " " + std::to_string(v) + " is out of range");
    return int(v);
}

int Args::positive(const std::string& step, const std::string& what)
{
    const long long v = number(step, what);
    // Same upper bound as nonNegative, but 0 is refused here.
    if (v <= 0 || v > kMaxWarpRadius)
        throw UsageError(step + ": " + what + " must be a positive number, not " + std::to_string(v));
    return int(v);
}

int Args::nonNegative(const std::string& step, const std::string& what)
{
    const long long v = number(step, what);
    if (v < 0 || v > kMaxWarpRadius)
        throw UsageError(step + ": " + what + " must be 0 or a positive number, not " + std::to_string(v));
    return int(v);
}

namespace {

// The pointer arguments of a tool's step, by how the editor applies it.
std::string PointArgs(PointerProtocol p)
{
    switch (p) {
    case PointerProtocol::Click:
    // Click and Paint tools take one point, Drag tools take a start point and an end point, and
    // whole-picture commands take none.
    case PointerProtocol::Paint: return "X Y";
    case PointerProtocol::Drag: return "X1 Y1 X2 Y2";
    case PointerProtocol::Command: return "";
    }
    return "";
}

std::string Pad(std::string s, size_t width)
{
    // The trailing space keeps the columns apart even when s already fills or overflows width.
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s + " ";
}

}  // namespace

std::string Usage()
{
    // The @...@ placeholders are filled in below from the save-type and face tables; each one is
    // 12 characters, which is the length the replace calls remove.
    std::string u = R"(Usage: pullface-cli [--zoom PERCENT] [--steps FILE] [--print-steps] INPUT OUTPUT [STEP ARG...]...
  or:  pullface-cli [--zoom PERCENT] [--steps FILE] --out-dir DIR [--type TYPE] [--overwrite] INPUT...
  or:  pullface-cli --print-faces INPUT

Reads INPUT (.jpg .jpeg .bmp .gif .ico .wmf .emf .png), applies the steps in order, each as one
completed action in the editor, and writes OUTPUT by its extension (@SAVE_TYPES@).
X Y are picture pixels (0-based). Radius R, depth D and thickness T are tool-panel slider values
in screen pixels, turned into picture pixels at the zoom: Round(value / PERCENT x 100), halves to
even. --zoom defaults to 100. Values outside the sliders' ranges are accepted when positive;
a depth may also be 0, as the spiral page's depth slider is at radii of 25 and below.

With --out-dir, every INPUT is written as DIR/NAME.EXT, NAME its name without its extension and
EXT its own when it is a type written, else png (or TYPE), byte for byte what the single run
gives; the pictures are worked on side by side, on every core (PULLFACE_THREADS=N for N). The
steps are those of --steps FILE.

Options, before INPUT (-h, --help and --version only as the sole argument; --print-faces first):
  --zoom PERCENT     the zoom the slider values are taken at, 1 to 6400 (default 100)
  --steps FILE       apply the steps of FILE first (one a line, see below)
  --print-steps      print every ordinary step applied, one a line (see below)
  --out-dir DIR      a batch: write every INPUT into the folder DIR
  --type TYPE        with --out-dir: write every picture as TYPE (@TYPE_WORDS@)
  --overwrite        with --out-dir: replace existing files, an INPUT too
  --                 end of the options, for an INPUT whose name starts with "-"
  --print-faces      print the faces found in INPUT with their landmarks (see below), and exit
  -h, --help         show this help and exit
  --version          show the version and how the picture decoder is sandboxed, and exit

Steps:
  step and arguments             defaults                             what it does
)";
    std::string types;
    for (const SaveType& t : SaveTypes())
        types += std::string(types.empty() ? "." : " .") + t.extension;
    u.replace(u.find("@SAVE_TYPES@"), 12, types);
    std::string words;
    for (const SaveType& t : SaveTypes())
        words += std::string(words.empty() ? "" : " ") + t.extension;
    u.replace(u.find("@TYPE_WORDS@"), 12, words);
    for (const ToolRow& t : AllTools()) {
        std::string args = PointArgs(t.pointer), defaults;
        std::string optional;
        // Optional parameters nest: two parameters with letters A and B build "[A [B" here and get
        // their closing brackets below, giving "[A [B]]", because B can only be given after A.
        for (const auto& id : t.params)
            if (id) {
                const ParamRow& p = Param(*id);
                optional += optional.empty() ? std::string("[") + p.cliLetter : std::string(" [") + p.cliLetter;
                if (!defaults.empty())
                    defaults += "; ";
                defaults += std::string(p.cliLetter) + " " + std::to_string(p.def);
                // A following parameter's default also names the value derived from the radius,
                // Round(R/posOver), with posOver printed by %g.
                if (p.follows) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, ", or Round(R/%g) with R", p.posOver);
                    defaults += buf;
                }
            }
        if (!optional.empty()) {
            // Closing brackets are counted from slots 0 and 1 only: two when slot 1 holds a
            // parameter, otherwise one.
            const int n = t.params[1] ? 2 : 1;
            optional += std::string(size_t(n), ']');
        }
        std::string syntax = t.cliName;
        for (const std::string& part : {args, optional})
            if (!part.empty())
                syntax += " " + part;
        u += "  " + Pad(syntax, 30) + Pad(defaults, 36) + t.summary + "\n";
    }
    for (const CommandRow& c : AllCommands()) {
        std::string syntax = c.cliName, defaults;
        if (*c.syntax)
            syntax += std::string(" ") + c.syntax;
        if (c.option) {
            const ParamRow& p = Param(*c.option);
            syntax += std::string(" [") + p.cliLetter + "]";
            // A command's option shows its default together with its slider range.
            defaults = std::string(p.cliLetter) + " " + std::to_string(p.def) + " (" + std::to_string(p.min) + " to "
                       + std::to_string(p.max) + ")";
        }
        u += "  " + Pad(syntax, 30) + Pad(defaults, 36) + c.summary + "\n";
    }
    // The zoom step has no table row, so its line is added separately.
    u += "  " + Pad(std::string(kZoomStep) + " PERCENT", 30) + Pad("", 36) + "the zoom for the steps after it\n";
    u += R"(
caricature finds the faces and their landmarks and pushes every feature away from where an
average face has it, as ordinary soft steps; with no face it fails. face changes the features
by name, each -100 to 100 (positive is more; caricature 0 to 100), on every face or on face=N
(1-based, left to right), e.g. face eye-size=40 smile=30 face=1; names: @FACE_NAMES@.
--print-steps prints every ordinary step applied, one a line, in this syntax with every value
written out (caricature and face print their steps), after a zoom step when the zoom is not
100: what it prints is a steps file, which gives the same picture from the same input.

A steps file holds one step a line, as above ("expand 300 200 50 15"); blank lines and lines
starting with # are skipped. Every line is checked before any picture is read; a bad one is an
error naming the file and the line. The steps given after OUTPUT come after the file's.

With --print-faces, each face found is printed as one line, left to right, the JSON object
{"box": [x, y, w, h], "landmarks": [[x, y], ... 68 points]} in picture pixels: the box in whole
pixels, the points rounded to one decimal, in the usual 68-point order (jaw 0-16, eyebrows 17-26,
nose 27-35, eyes 36-47, mouth 48-67). With no face it fails.

A warp step is one click; a smear or soft-push step one stroke from press to release. The soft
warps (soft-expand, soft-shrink, soft-push) fade to nothing at their rim with no crease or ring.
A depth of 0, or one that rounds to 0, leaves the picture unchanged. Resizing makes each new pixel the exact mean of
the picture area it covers.
Exit status: 0 on success; 2 with one line on standard error for bad arguments or files,
in which case OUTPUT is neither created nor changed. With --out-dir: 0 when every picture was
written; 1 when any failed (one line on standard error for each, naming it; the others are
written); 2 for bad arguments, before any picture is read. An existing file, or INPUT itself, is
replaced only with --overwrite; an INPUT whose output name an earlier INPUT took fails. On a
terminal a line shows the progress (done/total, the picture, the time left), then a summary.
)";
    u.replace(u.find("@FACE_NAMES@"), 12, FaceStepNames());
    return u;
}


namespace {

// The value of a tool's parameter given on the command line, checked against what the editor's
// slider can give (the sliders' ranges are not enforced for sizes in screen pixels: any size the
// warps take is accepted; a depth may be 0).
int ParamValue(const std::string& step, const ParamRow& p, long long v)
{
    const std::string what = p.cliName;
    // Parameters that are not sizes in screen pixels keep the slider's own min to max range.
    if (!p.zoomed) {
        if (v < p.min || v > p.max)
            throw UsageError(step + ": the " + what + " must be " + std::to_string(p.min) + " to " + std::to_string(p.max)
                             + ", not " + std::to_string(v));
        return int(v);
    }
    // Zoomed sizes ignore the slider range: they accept 1 up to kMaxWarpRadius, or from 0 for a
    // following parameter such as a depth.
    const long long least = p.follows ? 0 : 1;
    if (v < least || v > pf::kMaxWarpRadius)
        throw UsageError(step + ": the " + what + " must be " + (least ? "a positive number" : "0 or more")
                         + " up to " + std::to_string(pf::kMaxWarpRadius) + ", not " + std::to_string(v));
    return int(v);
}

// A tool's step as read: the call it makes and the slider values given or taken.
struct ToolStep {
    ToolCall call;
    std::array<int, kToolParams> given{};
};

// A tool's step: its pointer arguments, then its parameters, each optional in order; a
// parameter that follows another (the depth after the radius) takes the position its slider
// would take for the value given before it.
ToolStep ReadToolStep(const ToolRow& t, Args& args, double zoom)
{
    const std::string step = t.cliName;
    ToolStep s;
    ToolCall& call = s.call;
    switch (t.pointer) {
    case PointerProtocol::Click:
    case PointerProtocol::Paint: {
        // X is read into a local first because the two arguments of QPoint may be evaluated in
        // either order, which could swap the words.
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
    // Parameters are read while the next word is a number; the first missing one stops reading,
    // and it and every later parameter take defaults.
    bool reading = true, anyGiven = false;   // a later parameter can only be given after the one before
    for (size_t i = 0; i < t.params.size(); ++i) {
        if (!t.params[i])
            continue;
        const ParamRow& p = Param(*t.params[i]);
        int v = p.def;
        if (reading && args.nextIsNumber()) {
            v = ParamValue(step, p, args.number(step, p.cliName));
            anyGiven = true;
        } else {
            reading = false;
            // A following parameter that is left out after an earlier one was given takes the
            // slider position that value in given[0] would set; when nothing was given, it keeps
            // its own default.
            if (p.follows && anyGiven)
                v = p.followPosition(s.given[0]);
        }
        s.given[i] = v;
        // given keeps the slider value for printing, while values holds the picture-pixel value
        // for the tool. The check comes after the conversion, so a size that ParamValue accepted
        // can still fail at a low zoom: by the usage formula, 50 at 10 % becomes 500.
        call.values[i] = WorkingValue(p, v, zoom);
        if (call.values[i] > kMaxWarpRadius)
            throw UsageError(step + ": the " + std::string(p.cliName) + " " + std::to_string(v) + " is too large at "
                             + QString::number(zoom).toStdString() + " % zoom");
    }
    return s;
}

void ApplyToolStep(const ToolRow& t, const ToolStep& s, Document& doc, std::vector<std::string>* printed)
{
    const ToolCall& call = s.call;
    // Only whole-picture sketch commands enter the sketch page before they are applied.
    if (t.page == ToolPage::Sketch && t.pointer == PointerProtocol::Command)
        EnterPage(doc, t.page);
    WarpProgress progress;
    t.apply(doc, call, progress, {});
    // The printed line holds every pointer coordinate and every slider value, defaults and
    // followed values included, so replaying it at the same zoom relies on no default.
    if (printed) {
        std::string text = t.cliName;
        const auto add = [&](int v) { text += " " + std::to_string(v); };
        if (t.pointer != PointerProtocol::Command) {
            add(call.at.x());
            add(call.at.y());
        }
        if (t.pointer == PointerProtocol::Drag) {
            add(call.to.x());
            add(call.to.y());
        }
        for (size_t i = 0; i < t.params.size(); ++i)
            if (t.params[i])
                add(s.given[i]);
        printed->push_back(text);
    }
}

// What `read` gives, its std::invalid_argument a usage error.
template <class Read>
auto Checked(Read read)
{
    // Only std::invalid_argument becomes a UsageError, and its message is kept; other exceptions
    // pass through unchanged.
    try {
        return read();
    } catch (const std::invalid_argument& e) {
        throw UsageError(e.what());
    }
}

// A whole-picture command's step as read: its arguments and its option (a face step: its names).
struct CommandStep {
    std::array<int, 4> v{};
    int option = 0;
    FaceStep face;
};

// A whole-picture command's step: its arguments, then its option, each read as its row says.
// What can be checked without the picture is checked here.
CommandStep ReadCommandStep(const CommandRow& c, Args& args)
{
    const std::string step = c.cliName;
    CommandStep s;
    // Each argument is read as a coordinate or as a positive size, as the command's row marks it.
    for (int i = 0; i < c.argCount; ++i)
        s.v[size_t(i)] = c.args[size_t(i)].coordinate ? args.coordinate(step, c.args[size_t(i)].word)
                                                      : args.positive(step, c.args[size_t(i)].word);
    // The option starts at its default and is replaced only when the next word is a number.
    s.option = c.option ? Param(*c.option).def : 0;
    if (c.option && args.nextIsNumber()) {
        const ParamRow& p = Param(*c.option);
        s.option = ParamValue(step, p, args.number(step, p.cliName));
    }
    if (c.id == CommandId::Face) {
        std::vector<std::string> words;
        // Face words are taken while they match IsFaceStepWord and are then parsed together; a bad
        // name or value becomes a usage error through Checked.
        while (IsFaceStepWord(args.peek()))
            words.push_back(args.next("NAME=VALUE"));
        s.face = Checked([&] { return ReadFaceStep(words); });
    } else if (c.id == CommandId::Caricature) {
        // Caricature's option is its strength, and it is stored in the face settings that planning
        // reads.
        s.face.settings.caricature = s.option;
    }
    // A resize beyond the allowed size fails while the step is being read, before any picture is
    // opened.
    if (c.id == CommandId::Resize && !pf::PictureSizeAllowed(s.v[0], s.v[1]))
        throw UsageError("resize: " + std::to_string(s.v[0]) + " x " + std::to_string(s.v[1])
                         + " is beyond 32767 pixels a side or 256 megapixels");
    return s;
}

void ApplyCommandStep(const CommandRow& c, const CommandStep& s, Document& doc, double zoom,
                      std::vector<std::string>* printed)
{
    const std::string step = c.cliName;
    const std::array<int, 4>& v = s.v;
    std::string text = step;
    for (int i = 0; i < c.argCount; ++i)
        text += " " + std::to_string(v[size_t(i)]);
    switch (c.id) {
    case CommandId::Crop: {
        const int X = v[0], Y = v[1], W = v[2], H = v[3];
        // X and Y are shifted by one, and the far corner is X+W, Y+H: "crop 10 20 30 40" passes
        // 11, 21, 40, 60.
        QImage part = pf::CopySelection(doc.picture(), X + 1, Y + 1, X + W, Y + H);
        // A null copy means the rectangle has no pixel inside the picture.
        if (part.isNull())
            throw UsageError("crop: the rectangle " + std::to_string(W) + " x " + std::to_string(H) + " at "
                             + std::to_string(X) + ", " + std::to_string(Y) + " has no pixel inside the picture");
        doc.replace(part);
        break;
    }
    case CommandId::Resize: doc.replace(pf::ZoomInOut(doc.picture(), v[0], v[1])); break;
    case CommandId::Caricature:
    case CommandId::Face: {
        // The faces' steps, applied as clicks and drags would apply them; printed as those steps.
        const std::vector<FaceLandmarks> found = FindFaceLandmarks(doc.picture());
        if (found.empty())
            throw UsageError(step + ": " + NoFaceMessage());
        // ChosenFaces picks from the faces found, following face=N; its invalid_argument becomes a
        // usage error.
        const std::vector<FaceLandmarks> faces = Checked([&] { return ChosenFaces(s.face, found); });
        const std::vector<CaricatureStep> steps = c.id == CommandId::Caricature ? PlanCaricature(faces, s.option, zoom)
                                                                                : PlanFaces(faces, s.face.settings, zoom);
        WarpProgress progress;
        ApplyCaricatureSteps(doc, steps, zoom, progress);
        // The planned steps are printed in place of the command, and the return skips the
        // command's own text, so the printed lines replay without finding faces again.
        if (printed)
            for (const CaricatureStep& cs : steps)
                printed->push_back(cs.cliText());
        return;
    }
    }
    if (printed)
        printed->push_back(text);
}

[[noreturn]] void UnknownStep(const std::string& step)
{
    // A word such as "--zome" is reported as an option, while a lone "-" is reported as an unknown
    // step.
    if (step.size() > 1 && step[0] == '-')
        throw UsageError("unknown option '" + step + "' (see --help)");
    throw UsageError("unknown step '" + step + "' (see --help)");
}

}  // namespace

void RunStep(const std::string& step, Args& args, Document& doc, double zoom, std::vector<std::string>* printed)
{
    // Tool names are looked up before command names, so a name found in both tables runs as a
    // tool.
    if (const ToolRow* t = ToolByCliName(step)) {
        ApplyToolStep(*t, ReadToolStep(*t, args, zoom), doc, printed);
    } else if (const CommandRow* c = CommandByCliName(step)) {
        ApplyCommandStep(*c, ReadCommandStep(*c, args), doc, zoom, printed);
    } else {
        UnknownStep(step);
    }
}

std::vector<std::string> Args::wordsFrom(size_t from) const
{
    // from is clamped to the current position so the range is never reversed.
    return std::vector<std::string>(a_.begin() + std::ptrdiff_t(std::min(from, i_)), a_.begin() + std::ptrdiff_t(i_));
}

double ZoomValue(const std::string& what, const std::string& z)
{
    double zoom = 0;
    try {
        size_t used = 0;
        // All of z must parse, so "150%" is refused; an out_of_range from stod is caught along
        // with the rest.
        zoom = std::stod(z, &used);
        if (used != z.size())
            throw std::invalid_argument(z);
    } catch (const std::exception&) {
        throw UsageError(what + ": '" + z + "' is not a number");
    }
    // The range test is written negated so that NaN, which stod accepts from "nan", also fails.
    if (!(zoom >= 1 && zoom <= 6400))
        throw UsageError(what + ": " + z + " is outside 1 to 6400 percent");
    return zoom;
}

std::string ZoomText(double zoom)
{
    char buf[64];
    // to_chars gives the shortest text that reads back to the same double, e.g. "12.5" rather than
    // "12.500000"; to_string is used only if to_chars fails.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, zoom);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(zoom);
}

Step ReadStep(Args& args, double& zoom)
{
    const size_t from = args.position();
    const std::string step = args.next("a step");
    // A zoom step changes zoom for the checks of the steps after it, just as RunSteps will when it
    // runs them.
    if (step == kZoomStep) {
        zoom = ZoomValue(step, args.next("the zoom percentage for zoom"));
    } else if (const ToolRow* t = ToolByCliName(step)) {
        ReadToolStep(*t, args, zoom);
    } else if (const CommandRow* c = CommandByCliName(step)) {
        ReadCommandStep(*c, args);
    } else {
        UnknownStep(step);
    }
    // Returns only the words this step consumed, so the caller can store each step on its own for
    // RunSteps.
    return args.wordsFrom(from);
}

void RunSteps(const std::vector<Step>& steps, Document& doc, double zoom, std::vector<std::string>* printed)
{
    // The printed zoom starts at 100, the default for a steps file, so a zoom line is written only
    // when the zoom differs from it.
    double printedZoom = 100;
    for (const Step& words : steps) {
        // Each stored step is read again from its own words, so every check ReadStep made is made
        // again here.
        Args args(words);
        const std::string step = args.next("a step");
        if (step == kZoomStep) {
            zoom = ZoomValue(step, args.next("the zoom percentage for zoom"));
            continue;
        }
        // A zoom step prints nothing by itself; its value is printed before the next ordinary
        // step, and only when it changes: "zoom 50", "zoom 50", "expand ..." prints a single "zoom
        // 50".
        if (printed && zoom != printedZoom) {
            printed->push_back(std::string(kZoomStep) + " " + ZoomText(zoom));
            printedZoom = zoom;
        }
        RunStep(step, args, doc, zoom, printed);
        // Words the step did not use raise an error that names the first of them; this check comes
        // after the step has already run on doc.
        if (!args.done())
            throw UsageError(step + ": one argument too many, '" + args.next("") + "'");
    }
}

}  // namespace pf::batch
