#pragma once
// What the game may know of the screen: its size in pixels and the graphics quality level.
// The platform backend keeps it current; the headless backend reports a fixed size.

namespace bp {

struct Screen {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  float dpi = 96.0f;
  int qualityLevel = 3;  // 0..5 (engine/render/quality.h says what each level does)
  // Whether the renderer rebuilds its targets (MSAA, render scale) for a new level at once, or at
  // the next resolution change.
  bool applyExpensiveQualityChanges = true;
  // The last resolution the game asked for, which the backend applies when it can.
  int requestedWidth = 0;
  int requestedHeight = 0;
  bool requestedFullScreen = false;
  bool resolutionRequested = false;
  // The height the 3D view is rendered at, its width following the window's shape; the frame is
  // then scaled to the window, while the UI is drawn at the window's own size. 0: the window's
  // height (times the quality level's render scale). The window itself is left alone.
  int renderHeight = 0;

  void setResolution(int w, int h, bool full) {
    requestedWidth = w;
    requestedHeight = h;
    requestedFullScreen = full;
    resolutionRequested = true;
  }
  void setRenderHeight(int h) { renderHeight = h > 0 ? h : 0; }
  void setQualityLevel(int level, bool applyExpensiveChanges = true) {
    qualityLevel = level < 0 ? 0 : level > 5 ? 5 : level;
    applyExpensiveQualityChanges = applyExpensiveChanges;
  }
};

}  // namespace bp
