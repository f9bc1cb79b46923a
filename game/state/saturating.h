#pragma once
// Counters that never wrap: coins, cash, level indices and counts stop at the ends of the int
// range instead of turning over (2147483647 coins plus a win stay 2147483647).

#include <algorithm>
#include <climits>

constexpr int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

constexpr int saturatingSub(int a, int b) {
  const long long diff = static_cast<long long>(a) - b;
  return static_cast<int>(std::clamp<long long>(diff, INT_MIN, INT_MAX));
}
