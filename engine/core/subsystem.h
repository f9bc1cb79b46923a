#pragma once
// A subsystem plugs one part of the engine (the platform, input, physics, rendering, audio, UI,
// the store) into the frame. Each hook is named for its place in Engine::frame() (the order is in
// engine.h) and is called for the subsystems in the order they were added.

namespace bp {

class Engine;
class Scene;

class Subsystem {
 public:
  virtual ~Subsystem() = default;

  // Frame step 1: the event pump (the platform's events, the script), then the input state...
  virtual void pollEvents(Engine&) {}
  // ...then deliver pointer events to UI elements.
  virtual void dispatchPointerEvents(Engine&) {}
  // Frame step 3, once per fixed step after the components' fixedUpdate: step the simulation and
  // deliver its buffered events.
  virtual void fixedStep(Engine&, float dt) {}
  // End of frame step 3, once per frame whether a step ran or not (not while the application is
  // paused): the bodies' poses interpolated between the last two steps.
  virtual void afterPhysics(Engine&) {}
  // End of frame step 6, when every object has its final pose of the frame: the audio update.
  virtual void afterLateUpdate(Engine&) {}
  // Frame step 7: draw (cameras, visibility, image effects, then the UI layer).
  virtual void render(Engine&) {}
  // Frame step 10, after deferred destruction and scene changes.
  virtual void endFrame(Engine&) {}

  // A scene is about to be torn down / has just been built (objects alive, nothing started).
  virtual void sceneUnloading(Engine&, Scene&) {}
  virtual void sceneLoaded(Engine&, Scene&) {}
  // The application was covered or uncovered by the system (or a full-screen overlay).
  virtual void applicationPaused(Engine&, bool paused) {}
  // The engine is shutting down (before the scenes are torn down).
  virtual void shutdown(Engine&) {}
};

}  // namespace bp
