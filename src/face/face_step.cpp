/*
 * Turns the NAME=VALUE words of a face step into a FaceStep and picks the faces it applies to.
 * ReadFaceStep splits each word at its first '=': "face" takes 'all' (stored as 0) or a number
 * from 1, and any other name is matched against FaceSettingList, range-checked and stored into
 * step.settings through that entry's member pointer. ChosenFaces then narrows the picture's faces,
 * left to right, by step.face. FaceStepNames builds the name list that help and error messages
 * quote.
 */
#include "face/face_step.h"

#include <algorithm>
#include <stdexcept>

namespace pf {

namespace {

// A whole number of at most 6 digits, with an optional sign.
bool ReadNumber(const std::string& s, int& value)
{
    // k skips one leading sign, so "-20" and "+5" are read with their digits checked from index 1.
    size_t k = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // An empty or sign-only text is refused, and capping the digits at six keeps std::stoi below
    // int overflow: "+999999" is the largest accepted.
    if (k == s.size() || s.size() - k > 6)
        return false;
    for (size_t i = k; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    value = std::stoi(s);
    return true;
}

}  // namespace

bool IsFaceStepWord(const std::string& word)
{
    const size_t eq = word.find('=');
    // A word with no '=', with '=' first ("=5") or starting with '-' (such as "-x=1") is not taken
    // as a step word.
    return eq != std::string::npos && eq > 0 && word[0] != '-';
}

std::string FaceStepNames()
{
    std::string names;
    for (const FaceSetting& s : FaceSettingList())
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    // "face" is added last because it is not one of the settings in FaceSettingList.
    return names + ", face";
}

FaceStep ReadFaceStep(const std::vector<std::string>& words)
{
    if (words.empty())
        throw std::invalid_argument("face: missing NAME=VALUE (names: " + FaceStepNames() + ")");
    FaceStep step;
    std::vector<std::string> seen;
    for (const std::string& w : words) {
        const size_t eq = w.find('=');
        const std::string name = eq == std::string::npos ? w : w.substr(0, eq);
        const std::string text = eq == std::string::npos ? std::string() : w.substr(eq + 1);
        // "eye-size" (no '=') and "=40" (empty name) fail here; "eye-size=" passes with empty text
        // and fails later, in ReadNumber.
        if (eq == std::string::npos || name.empty())
            throw std::invalid_argument("face: '" + w + "' is not NAME=VALUE");
        // Duplicates are checked by name before any value is read, so "face=1 face=2" fails even
        // though both values are valid.
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            throw std::invalid_argument("face: " + name + " is given twice");
        seen.push_back(name);
        if (name == "face") {
            int n = 0;
            if (text == "all")
                step.face = 0;
            else if (ReadNumber(text, n) && n >= 1)
                step.face = n;
            else
                throw std::invalid_argument("face: face must be 'all' or a face's number from 1 (left to right), not '" + text + "'");
            continue;
        }
        const auto& list = FaceSettingList();
        const auto it = std::find_if(list.begin(), list.end(), [&](const FaceSetting& s) { return name == s.name; });
        if (it == list.end())
            throw std::invalid_argument("face: unknown name '" + name + "' (names: " + FaceStepNames() + ")");
        int v = 0;
        if (!ReadNumber(text, v) || v < it->min || v > it->max)
            throw std::invalid_argument("face: " + name + " must be a whole number from " + std::to_string(it->min) + " to "
                                        + std::to_string(it->max) + ", not '" + text + "'");
        // Only named settings are written; the others keep the defaults FaceStep's FaceSettings
        // starts with.
        step.settings.*(it->member) = v;
    }
    return step;
}

std::vector<FaceLandmarks> ChosenFaces(const FaceStep& step, const std::vector<FaceLandmarks>& faces)
{
    if (faces.empty())
        throw std::invalid_argument("face: " + NoFaceMessage());
    if (step.face == 0)
        return faces;
    // With two faces, face=3 throws here, while face=2 returns faces[1].
    if (size_t(step.face) > faces.size())
        throw std::invalid_argument("face: face=" + std::to_string(step.face) + " but the picture has "
                                    + std::to_string(faces.size()) + (faces.size() == 1 ? " face" : " faces"));
    return {faces[size_t(step.face) - 1]};
}

}  // namespace pf
