#pragma once
// Graphics quality levels 0 (fastest) to 5 (best). What each turns on:
//
//   level  shadows   shadow map  MSAA  render scale  point/spot lights  shadow distance
//     0    off          -         1x      0.75            1                  -
//     1    off          -         1x      0.85            2                  -
//     2    off          -         1x      1.0             4                  -
//     3    hard       1024        1x      1.0             4                 40 m
//     4    soft (PCF) 2048        2x      1.0             8                 60 m
//     5    soft (PCF) 4096        4x      1.0             8                 80 m
//
// Shadows, lights and shadow distance are cheap and follow a level change at once; MSAA, render
// scale and shadow-map size rebuild render targets and wait for the next resolution change when
// the level was set without applying expensive changes (Screen::setQualityLevel).

namespace bp {

struct QualityLevel {
  const char* name;
  bool shadows;
  bool softShadows;
  int shadowResolution;
  int msaa;
  float renderScale;
  int pixelLights;
  float shadowDistance;
};

inline constexpr int kQualityLevels = 6;
// The level's settings; levels outside 0..5 are clamped.
const QualityLevel& qualityLevel(int level);

}  // namespace bp
