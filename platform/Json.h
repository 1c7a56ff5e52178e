#pragma once

#include <string>
#include <string_view>

namespace navlore {

// text as a JSON string literal, quotes included. UTF-8 passes through unchanged.
std::string jsonString(std::string_view text);

} // namespace navlore
