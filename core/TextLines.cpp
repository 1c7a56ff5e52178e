/*
 * Trims spaces, tabs and carriage returns at both ends; a line made only of them, such as " \t\r",
 * becomes empty.
 */
#include "core/TextLines.h"

namespace navlore {

std::string_view trimmedLine(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace navlore
