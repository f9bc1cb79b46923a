#pragma once
// Graphics quality levels 0 (fastest) to 5 (best). Each level up looks better and costs more:
//
//   level  anti-aliasing  shadows   shadow map  render scale  point/spot lights  shadow distance
//     0    off            off          -           0.75            1                  -
//     1    off            off          -           0.85            2                  -
//     2    FXAA           off          -           1.0             4                  -
//     3    FXAA           hard       1024          1.0             4                 40 m
//     4    MSAA 2x        soft (PCF) 2048          1.0             8                 60 m
//     5    MSAA 4x        soft (PCF) 4096          1.0             8                 80 m
//
// Every level shades the same way (physically based, sky ambient and reflections, tone mapping);
// FXAA is a full-screen pass after the cameras' own image effects. Levels 0 and 1 only scale the
// picture to the screen: on a software renderer FXAA on a scaled picture costs a third of their
// frame. The shadow map covers the part of the main camera's view nearer than the shadow
// distance, so it is sharpest near the camera.
//
// Shadows, lights and shadow distance are cheap and follow a level change at once; MSAA, render
// scale and shadow-map size rebuild render targets and wait for the next resolution change when
// the level was set without applying expensive changes (Screen::setQualityLevel). FXAA follows
// at once.

namespace bp {

struct QualityLevel {
  const char* name;
  bool shadows;
  bool softShadows;
  int shadowResolution;
  int msaa;  // 1: no multisampling
  float renderScale;
  int pixelLights;
  float shadowDistance;
  bool fxaa;  // where the frame is not multisampled (also where the GPU cannot multisample)
};

inline constexpr int kQualityLevels = 6;
// The level's settings; levels outside 0..5 are clamped.
const QualityLevel& qualityLevel(int level);

}  // namespace bp
