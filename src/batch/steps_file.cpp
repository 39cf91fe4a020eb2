/*
 * Turns a steps file into checked steps, and builds the text of a steps file. ReadStepsFile reads
 * the whole file into memory and cuts it at each '\n'. It splits each line into words with Words
 * and hands them to ReadStep. The zoom passed to ReadStep carries from line to line, so a zoom
 * step governs the checks on the lines after it. Every error, whether from reading or from a step,
 * becomes a UsageError that starts with the file's shown name. StepsFileText goes the other way:
 * '#' lines for the comment, then one step a line.
 */
#include "batch/steps_file.h"

#include "batch/file_names.h"
#include "batch/steps.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pf::batch {

namespace {

// Longer than any steps file a person or the editor writes; a larger file is a mistake.
constexpr long kMostBytes = 16 << 20;

// Splits at spaces, tabs, '\r', '\v' and '\f' but not at '\n', which the caller has already cut
// at; this also drops the '\r' that ends a CRLF line.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    for (;;) {
        i = line.find_first_not_of(" \t\r\v\f", i);
        if (i == std::string::npos)
            return words;
        const size_t end = line.find_first_of(" \t\r\v\f", i);
        words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos)
            return words;
        i = end;
    }
}

}  // namespace

std::vector<std::vector<std::string>> ReadStepsFile(const std::string& path, double zoom)
{
    const std::string shown = ShownName(path).toStdString();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        throw UsageError(shown + ": the steps file cannot be read (" + std::strerror(errno) + ")");
    std::string text;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        text.append(buf, n);
        // The size is checked after each 64 KiB chunk, so reading stops at the first chunk past
        // the limit instead of reading the whole file first.
        if (long(text.size()) > kMostBytes)
            throw UsageError(shown + ": the steps file is too large (more than 16 MB)");
    }
    if (std::ferror(file.get()))
        throw UsageError(shown + ": the steps file cannot be read (" + std::strerror(errno) + ")");
    std::vector<std::vector<std::string>> steps;
    size_t start = 0;
    // When the last line has no '\n', end is text.size() and start becomes size + 1, which ends
    // the loop; a final '\n' adds no empty extra line.
    for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::vector<std::string> words = Words(text.substr(start, end - start));
        start = end + 1;
        if (words.empty() || words[0][0] == '#')
            continue;
        try {
            Args args(words);
            steps.push_back(ReadStep(args, zoom));
            // If a step reads fewer words than the line holds, words are left over, and the error
            // names the first of them.
            if (!args.done())
                throw UsageError(words[0] + ": one argument too many, '" + args.next("") + "'");
        } catch (const UsageError& e) {
            // Rethrown so the message reads "FILE:LINE: step: ...", with line counting blank and
            // '#' lines too.
            throw UsageError(shown + ":" + std::to_string(line) + ": " + e.what());
        }
    }
    return steps;
}

std::string StepsFileText(const std::vector<std::string>& lines, const std::string& comment)
{
    std::string text;
    size_t start = 0;
    // The loop runs up to start == comment.size(), so the piece after a final '\n' is written too:
    // "a\n" gives "# a" and a bare "#" line, while an empty comment gives none.
    while (!comment.empty() && start <= comment.size()) {
        size_t end = comment.find('\n', start);
        if (end == std::string::npos)
            end = comment.size();
        const std::string line = comment.substr(start, end - start);
        text += line.empty() ? "#\n" : "# " + line + "\n";
        start = end + 1;
    }
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace pf::batch
