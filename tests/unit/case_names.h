// Readable names for parameterised tests: a case is named after what it is (a file, a description),
// so that a failure and ctest's list say which one.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace pf::test {

// Letters and digits of `text`, everything else as one underscore; for texts that may repeat (a
// description), the case's number in front keeps two cases apart.
inline std::string CaseName(const std::string& text, size_t index, bool numbered = true)
{
    std::string name = numbered ? std::to_string(index) + "_" : std::string();
    for (unsigned char c : text) {
        if (std::isalnum(c))
            name += static_cast<char>(c);
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// Names the cases of a table by one of their text members: INSTANTIATE_TEST_SUITE_P(..., NameBy<&Case::what>()).
template <auto Member>
auto NameBy()
{
    return [](const auto& info) { return CaseName(info.param.*Member, info.index); };
}

// The same for a member that is unique in its table, such as a file's path: no number in front.
template <auto Member>
auto NameByUnique()
{
    return [](const auto& info) { return CaseName(info.param.*Member, info.index, false); };
}

}  // namespace pf::test
