// pullface-cli --print-faces INPUT: the faces of a picture and their 68 landmarks, one JSON object
// a line, for scripts that place steps on faces themselves.
#pragma once

#include <string>
#include <vector>

namespace pf::cli {

// The words after "--print-faces": "[--] INPUT". Prints one line per face, left to right:
//   {"box": [x, y, w, h], "landmarks": [[x, y], ... 68 points]}
// in picture pixels (the box in whole pixels, the points rounded to one decimal; pixel (i, j)'s
// centre is (i, j)). Returns the exit status; throws UsageError for bad words and
// std::runtime_error when the picture can't be read, the model can't be read, or no face is found.
int PrintFaces(const std::vector<std::string>& words);

}  // namespace pf::cli
