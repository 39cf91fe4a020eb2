/*
 * Prints the faces found in one picture as JSON lines. PrintFaces checks its words, loads the
 * picture and finds the faces and their landmarks. It formats every face into one string and
 * prints that string with a single call at the end.
 */
#include "cli/print_faces.h"

#include "batch/file_names.h"
#include "batch/steps.h"
#include "face/landmarks.h"

#include <QImage>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace pf::cli {

using pf::batch::LoadPictureNamed;
using pf::batch::ShownName;
using pf::batch::UsageError;

namespace {

// A coordinate rounded to one decimal, without a trailing ".0": 261, 130.5, -2.
std::string Number(double v)
{
    // The value is rounded to a tenth first. For example, 130.46 becomes 1304.6, rounds to 1305
    // and gives 130.5, while -0.04 becomes -0.0, which the next line turns into 0, printed as
    // "0.0" and cut to "0".
    double r = std::round(v * 10) / 10;
    if (r == 0)
        r = 0;   // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", r);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s;
}

}  // namespace

int PrintFaces(const std::vector<std::string>& words)
{
    size_t i = 0;
    if (i < words.size() && words[i] == "--")
        ++i;
    if (i >= words.size())
        throw UsageError("missing INPUT after --print-faces (see --help)");
    const std::string name = words[i];
    // A leading "-" counts as an unknown option only when no "--" came first; after "--", such a
    // word is taken as a file name.
    if (i == 0 && name.size() > 1 && name[0] == '-')
        throw UsageError("unknown option '" + name + "' (see --help)");
    // Exactly one word must follow the optional "--"; the first extra word is named in the error.
    if (i + 1 != words.size())
        throw UsageError("--print-faces takes one INPUT and nothing after it, not '" + words[i + 1] + "'");
    // The model is read once the picture is: a picture that can't be read costs no model.
    const QImage picture = LoadPictureNamed(name);
    const std::vector<FaceLandmarks> faces = FindFaceLandmarks(picture);
    if (faces.empty())
        throw std::runtime_error("no face was found in " + ShownName(name).toStdString());
    std::string out;
    for (const FaceLandmarks& f : faces) {
        out += "{\"box\": [" + std::to_string(f.box.x()) + ", " + std::to_string(f.box.y()) + ", "
               + std::to_string(f.box.width()) + ", " + std::to_string(f.box.height()) + "], \"landmarks\": [";
        for (size_t k = 0; k < f.points.size(); ++k)
            out += (k ? ", [" : "[") + Number(f.points[k].x()) + ", " + Number(f.points[k].y()) + "]";
        out += "]}\n";
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

}  // namespace pf::cli
