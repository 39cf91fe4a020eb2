// pullface-cli's `face` step: named values ("eye-size=40 smile=-20 face=2") read into face
// settings, and the faces they apply to.
#pragma once

#include "face/face_plan.h"

#include <string>
#include <vector>

namespace pf {

struct FaceStep {
    FaceSettings settings;
    int face = 0;   // 1-based, left to right; 0: every face
};

// Whether a word is one of the step's NAME=VALUE words.
bool IsFaceStepWord(const std::string& word);

// Reads the words. Throws std::invalid_argument naming the word for an unknown name, a value
// that is not a whole number or is out of range, a name given twice or no word at all.
FaceStep ReadFaceStep(const std::vector<std::string>& words);

// The faces the step applies to, from all the picture's faces (left to right). Throws
// std::invalid_argument when there is no face or no face of that number.
std::vector<FaceLandmarks> ChosenFaces(const FaceStep& step, const std::vector<FaceLandmarks>& faces);

// "eye-size, eye-distance, ...": the names the step takes, for help and messages.
std::string FaceStepNames();

}  // namespace pf
