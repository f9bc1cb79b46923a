#pragma once
// A trail: a ribbon drawn along the path its object moves. While `emitting`, the object leaves a
// point behind whenever it has moved `minVertexDistance` from the last one; the ribbon is `width`
// wide across the path, lying in the plane the surface normal gives (up unless told otherwise),
// raised `lift` along it so that it sits on the surface rather than in it. A point stays at full
// strength for `time` seconds of game time, then fades out over `fadeTime` and goes.
//
// The ribbon is built in world space each frame and drawn by a MeshRenderer on an object of its
// own ("Trail", at the origin), which goes when the trail does. Where nothing draws (no GPU) it is
// built only when asked for (ribbon()), as the last frame would have built it.

#include <deque>
#include <memory>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object_ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace bp {

class TypeBuilder;
class SceneObject;

class TrailRenderer : public Component {
  BP_COMPONENT(TrailRenderer)
 public:
  float width = 0.2f;
  float time = 5;
  float fadeTime = 1;
  float minVertexDistance = 0.1f;
  float lift = 0.01f;
  int maxPoints = 1000;  // the oldest go first past this
  bool emitting = true;
  Color color = Color::white();
  AssetRef<Material> material;  // none: "materials/trail.json"

  struct Point {
    Vec3 position;
    Vec3 normal;
    float born;  // game time
  };

  // The normal that points laid from now on take (normalised; a zero vector is ignored).
  void setSurfaceNormal(const Vec3& n);
  // Forgets the path so far (a trail moved somewhere else starts afresh).
  void clear();
  const std::deque<Point>& points() const { return points_; }
  // The ribbon as of the last frame (world space); null before the first frame.
  const Mesh* ribbon() const;
  // Opacity of a point of age `age` seconds: 1, then down to 0 over the fade.
  float strengthAt(float age) const { return strength(age, time, fadeTime); }

  void lateUpdate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void describe(TypeBuilder& t);

 private:
  // What the ribbon is built from besides the points, as the frame saw it.
  struct Look {
    float width, lift, alpha, time, fadeTime, now;
  };
  static float strength(float age, float time, float fadeTime);
  Look lookNow() const;
  void build(const Look& look) const;
  SceneObject* drawing();

  std::deque<Point> points_;
  // With nothing to draw it (no GPU), the ribbon is only built when it is asked for, from the
  // points and the look of the frame that last changed them.
  Look stale_{};
  mutable bool isStale_ = false;
  Vec3 normal_{0, 1, 0};
  Ref<SceneObject> drawing_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace bp
