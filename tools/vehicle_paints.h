#pragma once
// Paint 0 to 7 of each vehicle family: the vehicles' ColorLoader and the garages' colour buttons
// read the same table (a test checks the loaded templates and garages agree). Paint 0 is what a
// vehicle never painted shows.

#include <stdexcept>
#include <string>

#include "tools/scene_json.h"

inline Json paintTable(const std::string& family) {
  if (family == "Car")
    return Json::array(
        {"#D8352A", "#2A5FD8", "#3C4A3A", "#E6E6E6", "#1C1C1C", "#A8ADB3", "#E8B21E", "#E8731E"});
  if (family == "Bus")
    return Json::array(
        {"#E8B21E", "#E6E6E6", "#D8352A", "#2A5FD8", "#2E8B57", "#1C1C1C", "#E8731E", "#8E44AD"});
  if (family == "Truck")
    return Json::array(
        {"#F0F0F0", "#1F6FB2", "#D8352A", "#2E8B57", "#1C1C1C", "#E8B21E", "#A8ADB3", "#E8731E"});
  throw std::logic_error("no paints for the family " + family);
}
