// Steps files: the steps pullface-cli applies, kept in a text file to apply again to other
// pictures. One step a line, its name then its arguments as on the command line ("expand 300 200
// 50 15"); "zoom P" sets the zoom for the steps after it; blank lines and lines starting with '#'
// are skipped. What --print-steps prints, and what the editor saves, is such a file.
#pragma once

#include <string>
#include <vector>

namespace pf::batch {

// Reads the steps of the file named by the bytes `path`, one step's words each. Every line is
// checked (step name, argument count and ranges, at the zoom in force: `zoom` until a zoom step)
// before it returns; an error is a UsageError "FILE:LINE: what", and nothing is read then.
std::vector<std::vector<std::string>> ReadStepsFile(const std::string& path, double zoom = 100);

// The text of a steps file of these lines (one step each), after `comment` (any number of lines,
// each written as a '#' line; none when empty).
std::string StepsFileText(const std::vector<std::string>& lines, const std::string& comment);

}  // namespace pf::batch
