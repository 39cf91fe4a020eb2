// pullface-cli's steps: reading a step's words and applying it to the document, the way the editor
// applies the same tool. The tools' steps, their arguments, defaults and help come from the table
// of tools. Kept apart from the program's main so that benchmarks can run steps too.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pf {
class Document;
}

namespace pf::batch {

// A bad word on the command line; the message names the step and the argument.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command line's words, read one after another.
class Args {
public:
    explicit Args(std::vector<std::string> words) : a_(std::move(words)) {}
    bool done() const { return i_ >= a_.size(); }
    std::string next(const std::string& what);
    // Where the reading is, and the words from an earlier place up to there.
    size_t position() const { return i_; }
    std::vector<std::string> wordsFrom(size_t from) const;
    // An optional number: taken only when the next word is a number.
    bool nextIsNumber() const { return !done() && IsNumber(a_[i_]); }
    // The next word, without taking it (empty when done).
    std::string peek() const { return done() ? std::string() : a_[i_]; }
    static bool IsNumber(const std::string& s);
    long long number(const std::string& step, const std::string& what);
    int coordinate(const std::string& step, const std::string& what);   // within the warps' coordinate range
    int positive(const std::string& step, const std::string& what);     // 1 to the warps' radius limit
    int nonNegative(const std::string& step, const std::string& what);  // 0 to the warps' radius limit

private:
    std::vector<std::string> a_;
    size_t i_ = 0;
};

// Applies the step named `step`, reading its arguments from `args`, to the document's picture at
// the zoom (in percent, which turns slider values into picture pixels). Warps, the smear and the
// eraser change the picture in place and write only the square they can change, as the editor
// does; the sketch filters, crop and resize make a new picture. On an error (UsageError, or
// std::invalid_argument from the tools) the picture is left as it was (a caricature's steps
// already applied stay: callers drop the picture on an error).
// With `printed`, the ordinary steps applied are added to it in pullface-cli's syntax, every
// value written out (a caricature adds the steps it is made of).
void RunStep(const std::string& step, Args& args, Document& doc, double zoom,
             std::vector<std::string>* printed = nullptr);

// One step's words: its name, then its arguments ("expand", "300", "200", "50").
using Step = std::vector<std::string>;

// The step that sets the zoom for the steps after it: "zoom P".
inline constexpr const char* kZoomStep = "zoom";

// A zoom percentage as given (`what` names it in the error): a number from 1 to 6400.
double ZoomValue(const std::string& what, const std::string& text);
// The zoom as a zoom step writes it: the shortest text that reads back as the same number.
std::string ZoomText(double zoom);

// Reads one step, its name and the arguments after it, from `args` and checks it as RunStep
// would, without a picture: name, argument count and ranges. A zoom step sets `zoom`. Returns the
// step's words. Throws UsageError.
Step ReadStep(Args& args, double& zoom);

// Runs the steps, checked by ReadStep, on the document one after another, from the zoom `zoom`.
// With `printed`, adds each step applied in pullface-cli's syntax (see RunStep), and a zoom step
// before the first when the zoom is not 100 and wherever the zoom changes: the lines printed
// are a steps file that gives the same picture.
void RunSteps(const std::vector<Step>& steps, Document& doc, double zoom, std::vector<std::string>* printed = nullptr);

// The usage text, with every step of the table of tools.
std::string Usage();

}  // namespace pf::batch
