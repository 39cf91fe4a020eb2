/*
 * Reads the steps' arguments and applies one step to a picture. Args hands out words one at a
 * time. Its number readers check each argument's form and range, and throw a UsageError naming the
 * step and the argument. RunStep looks the step name up first in the warp table and then among the
 * other steps. It reads the arguments it needs in a fixed order before changing the picture, so a
 * bad argument leaves the picture as it was.
 */
#include "cli/steps.h"

#include "editor/picture_edits.h"
#include "picture/formats/formats.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "sketch/sketch.h"
#include "warps/warps.h"

namespace pf::cli {

std::string Args::next(const std::string& what)
{
    if (done())
        throw UsageError("missing " + what);
    return a_[i_++];
}

bool Args::IsNumber(const std::string& s)
{
    if (s.empty())
        return false;
    size_t k = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (k == s.size())
        return false;
    for (; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    // A word is accepted only with at most ten characters, sign included, so std::stoll never
    // overflows: "-999999999" passes, but "12345678901" does not.
    return s.size() < 11;
}

long long Args::number(const std::string& step, const std::string& what)
{
    const std::string s = next(what + " for " + step);
    if (!IsNumber(s))
        throw UsageError(step + ": " + what + " '" + s + "' is not a whole number");
    return std::stoll(s);
}

int Args::coordinate(const std::string& step, const std::string& what)
{
    const long long v = number(step, what);
    if (v < -kMaxWarpCoordinate || v > kMaxWarpCoordinate)
        throw UsageError(step + ": " + what + " " + std::to_string(v) + " is out of range");
    return int(v);
}

int Args::positive(const std::string& step, const std::string& what)
{
    const long long v = number(step, what);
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

struct Warp {
    const char* name;
    WarpKind kind;
    bool spiral;
};
// Each name maps to a warp kind; the spiral flag picks the twists' defaults and the way the depth
// follows the radius.
const Warp kWarps[] = {
    {"expand", WarpKind::Sphericalpengzhang, false},  {"shrink", WarpKind::Sphericalshousuo, false},
    {"vexpand", WarpKind::Verticalpengzhang, false},  {"vshrink", WarpKind::Verticalshousuo, false},
    {"hexpand", WarpKind::Horizontalpengzhang, false}, {"hshrink", WarpKind::Horizontalshousuo, false},
    {"twist-right", WarpKind::Sphericalyouxuan, true}, {"twist-left", WarpKind::Sphericalzuoxuan, true},
};

}  // namespace

void RunStep(const std::string& step, Args& args, QImage& picture, double zoom)
{
    WarpProgress progress;
    for (const Warp& w : kWarps) {
        if (step != w.name)
            continue;
        const int X = args.coordinate(step, "X"), Y = args.coordinate(step, "Y");
        // These are the defaults when only X and Y are given, in slider units before the zoom is
        // applied.
        int R = w.spiral ? 100 : 50, D = w.spiral ? 10 : 15;
        if (args.nextIsNumber()) {
            R = args.positive(step, "radius");
            // A radius given without a depth sets the depth from it: radius 90 gives 90 / 10 = 9
            // for a twist and 90 / 3 = 30 otherwise, rounded.
            D = w.spiral ? Round(R / 10.0) : Round(R / 3.0);
            if (args.nextIsNumber())
                D = args.nonNegative(step, "depth");   // the spiral page's depth slider reaches 0
        }
        // Radius and depth are turned from slider units into picture pixels by the zoom, while X
        // and Y are used as given.
        WarpInPlace(picture, w.kind, X, Y, ToPicture(R, zoom), ToPicture(D, zoom), progress);
        return;
    }
    if (step == "smear") {
        const int x1 = args.coordinate(step, "X1"), y1 = args.coordinate(step, "Y1");
        const int x2 = args.coordinate(step, "X2"), y2 = args.coordinate(step, "Y2");
        const int R = args.nextIsNumber() ? args.positive(step, "radius") : 100;
        SmearInPlace(picture, x1, y1, x2, y2, ToPicture(R, zoom), progress);
    } else if (step == "pen") {
        // positive only bounds the threshold to 1 through the warps' radius limit; the pen narrows
        // it further to 255.
        const int T = args.nextIsNumber() ? args.positive(step, "threshold") : 150;
        if (T > 255)
            throw UsageError("pen: the threshold must be 1 to 255, not " + std::to_string(T));
        picture = twovalue(picsobel(picture), T);
    } else if (step == "pencil") {
        // Read with number rather than positive so that 0 is allowed; the 0 to 89 range is checked
        // here instead.
        const long long P = args.nextIsNumber() ? args.number(step, "contrast") : 45;
        if (P < 0 || P > 89)
            throw UsageError("pencil: the contrast must be 0 to 89, not " + std::to_string(P));
        picture = pencil(picsobel(picture), int(P));
    } else if (step == "redeye") {
        picture = RedEye(picture);
    } else if (step == "erase") {
        const int X = args.coordinate(step, "X"), Y = args.coordinate(step, "Y");
        const int T = args.nextIsNumber() ? args.positive(step, "thickness") : 25;
        // The spot is centred on the picture pixel itself; only the thickness is scaled by the zoom.
        EraseTheSpot(picture, X, Y, ToPicture(T, zoom), 100.0);
    } else if (step == "crop") {
        const int X = args.coordinate(step, "X"), Y = args.coordinate(step, "Y");
        const int W = args.positive(step, "width"), H = args.positive(step, "height");
        // The corners passed are X + 1, Y + 1 and X + W, Y + H: "crop 0 0 10 5" passes 1, 1, 10,
        // 5.
        QImage part = CopySelection(picture, X + 1, Y + 1, X + W, Y + H);
        // The picture is assigned only after this check, so a rectangle wholly outside it leaves
        // the picture unchanged.
        if (part.isNull())
            throw UsageError("crop: the rectangle " + std::to_string(W) + " x " + std::to_string(H) + " at "
                             + std::to_string(X) + ", " + std::to_string(Y) + " has no pixel inside the picture");
        picture = part;
    } else if (step == "resize") {
        const int W = args.positive(step, "width"), H = args.positive(step, "height");
        // Checked before ZoomInOut, so a size beyond the limits is a usage error and no picture of
        // that size is made.
        if (!PictureSizeAllowed(W, H))
            throw UsageError("resize: " + std::to_string(W) + " x " + std::to_string(H)
                             + " is beyond 32767 pixels a side or 256 megapixels");
        picture = ZoomInOut(picture, W, H);
    } else {
        throw UsageError("unknown step '" + step + "' (see --help)");
    }
}

}  // namespace pf::cli
