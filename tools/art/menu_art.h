#pragma once
// The menus' pictures: a night skyline that tiles side by side, scrolled behind the main menu.

#include <string>

namespace art {

// Writes the menu pictures into `dir` (ui/ under the asset root).
void makeMenuArt(const std::string& dir);

}  // namespace art
