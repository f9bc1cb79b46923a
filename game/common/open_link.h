#pragma once
// Links out of the game (rating page, developer page, privacy policy, another game). Their
// addresses are settings of the game, all in one asset file, settings/links.json. Only http and
// https addresses ever reach the platform's opener: a scene or a settings file is data, and a
// file:, intent: or javascript: address must not be able to run anything.

#include <string>
#include <string_view>

#include "engine/core/engine.h"

// An absolute http(s) address with a host and no spaces or control characters.
bool isWebAddress(std::string_view address);

// Opens `address` in the system browser; anything but a web address is refused with the log line
// "refused to open URL ADDRESS". Returns whether it was handed to the platform.
bool openLink(bp::Engine& engine, std::string_view address);

// The address named `name` in settings/links.json ("rateus", "privacy", "moregame",
// "gamelink"); empty, with a log line, when the file or the name is missing.
std::string linkAddress(bp::Engine& engine, std::string_view name);
