#pragma once
// The minutes-and-seconds countdown that the level manager and the stand-alone TimeDown share,
// and its texts.

#include <string>

// What a countdown step leaves to show.
enum class CountdownShow {
  Nothing,  // a minute was borrowed: the display keeps last frame's text
  Expired,  // held at zero: "0:00"
  Running,  // show the new time
};

// One frame of `dt` seconds. At zero seconds a minute is borrowed as 59 (not 60) seconds; with
// no minute left both stay at 0.
CountdownShow stepCountdown(float& minutes, float& seconds, float dt);
// Both parts at or below zero: the time is up.
inline bool countdownOver(float minutes, float seconds) { return minutes <= 0 && seconds <= 0; }

// "0:00", written when the countdown is held at zero.
std::string expiredText();
// Minutes in general form and whole seconds, each padded to two digits: 1 min 5.7 s is "01:05".
std::string paddedTime(float minutes, float seconds);
// The same without padding: "1:5".
std::string plainTime(float minutes, float seconds);
// A number in general decimal form: whole numbers without decimals, else up to 7 digits.
std::string generalNumber(float v);
