/*
 * Builds trails as immutable chains shared through shared_ptr: then() adds a node pointing at the
 * old last node, so trails share their older nodes, and steps() walks back from the last node and
 * reverses.
 */
#include "editor/step_trail.h"

#include <algorithm>

namespace pf {

struct StepTrail::Node {
    RecordedStep step;
    std::shared_ptr<Node> before;

    Node(RecordedStep s, std::shared_ptr<Node> b) : step(std::move(s)), before(std::move(b)) {}
    // A chain of many thousand steps is let go one node after another, not by a recursion as
    // deep as the chain.
    ~Node()
    {
        std::shared_ptr<Node> next = std::move(before);
        // Stops at the first node still held by another trail (use count above one); each node
        // freed inside the loop had its `before` moved out first, so its destructor does no deep
        // work.
        while (next && next.use_count() == 1)
            next = std::move(next->before);
    }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

std::vector<std::string> StepLines(const std::vector<RecordedStep>& steps)
{
    std::vector<std::string> lines;
    for (const RecordedStep& s : steps) {
        size_t from = 0;
        for (size_t end; (end = s.text.find('\n', from)) != std::string::npos; from = end + 1)
            lines.push_back(s.text.substr(from, end - from));
        // The text after the last newline, so "a\nb" gives "a" and "b" and a text without one
        // gives itself.
        lines.push_back(s.text.substr(from));
    }
    return lines;
}

int FirstMarker(const std::vector<RecordedStep>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].writable)
            return int(i);
    return -1;
}

StepTrail StepTrail::then(RecordedStep step) const
{
    StepTrail t;
    t.last_ = std::make_shared<Node>(std::move(step), last_);
    return t;
}

std::vector<RecordedStep> StepTrail::steps() const
{
    std::vector<RecordedStep> out;
    for (const Node* n = last_.get(); n; n = n->before.get())
        out.push_back(n->step);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace pf
