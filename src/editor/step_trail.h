// What made a picture from the picture as opened, as steps of pullface-cli: a chain of steps,
// each pointing to the steps before it. The history's slots share their chains (a slot's chain
// is the chain of the picture it was made from with the steps of its change added), so a long
// session costs one short line per step, however often the history's ring has turned.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pf {

// One step as a steps file holds it: its words, or a few lines where it needs another zoom for a
// while ("zoom 200", the step, "zoom 100"). A change no step can say (a paste from the clipboard)
// is a marker: `writable` false and `text` what the change was.
struct RecordedStep {
    std::string text;
    bool writable = true;
    bool operator==(const RecordedStep&) const = default;
};

// The lines of the steps, one step's words a line (a step of a few lines gives them all).
std::vector<std::string> StepLines(const std::vector<RecordedStep>& steps);
// The index of the first marker among the steps; -1 when every step can be written.
int FirstMarker(const std::vector<RecordedStep>& steps);

class StepTrail {
public:
    StepTrail() = default;
    // This trail with `step` after it (this one is left as it is).
    StepTrail then(RecordedStep step) const;
    // The steps, oldest first.
    std::vector<RecordedStep> steps() const;
    bool empty() const { return !last_; }
    bool operator==(const StepTrail& other) const { return last_ == other.last_; }

private:
    struct Node;
    std::shared_ptr<Node> last_;
};

}  // namespace pf
