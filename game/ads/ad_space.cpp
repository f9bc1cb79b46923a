/*
 * Enabled spaces form a list; disabling the newest makes the previous one current again.
 */
#include "game/ads/ad_space.h"

#include <algorithm>

void AdSpace::onEnable() { shown_.push_back(this); }

void AdSpace::onDisable() { shown_.erase(std::remove(shown_.begin(), shown_.end(), this), shown_.end()); }

AdSpace* AdSpace::current() { return shown_.empty() ? nullptr : shown_.back(); }
