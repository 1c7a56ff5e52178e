#pragma once

// Every text the program can put into each control of each window: the template texts, every
// entry of every list and combo box as the editors fill them, the labels and captions each mode
// sets, the largest value each edit accepts or shows after a maximum, and every advice of the coin
// game. Each host's fit test checks that these fit the controls as that host draws them.

#include <map>
#include <set>
#include <string>

namespace navlore::test {

// template id -> control index -> texts
using FitTexts = std::map<int, std::map<int, std::set<std::string>>>;

FitTexts everyControlText();

} // namespace navlore::test
