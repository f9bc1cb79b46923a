#pragma once
// Names of the control-layout keys: a prefix and the control's digit ("ButtonX3"), its flag the
// prefix and the digit twice ("ButtonX33").

#include <string>

namespace layout_keys {

inline constexpr const char* kX = "ButtonX";
inline constexpr const char* kY = "ButtonY";
inline constexpr const char* kZ = "ButtonZ";
inline constexpr const char* kRX = "ButtonRX";
inline constexpr const char* kRY = "ButtonRY";
inline constexpr const char* kRZ = "ButtonRZ";
inline constexpr const char* kScale = "s";
inline constexpr const char* kAlpha = "t";
inline constexpr const char* kChoice = "Choice";
inline constexpr const char* kReset = "Reset";

inline std::string value(const char* prefix, int k) { return prefix + std::to_string(k); }
inline std::string flag(const char* prefix, int k) { return prefix + std::to_string(k) + std::to_string(k); }

}  // namespace layout_keys
