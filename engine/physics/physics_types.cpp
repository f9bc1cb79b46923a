#include "engine/physics/physics_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace bp {

void registerPhysicsTypes(TypeRegistry& types) {
  types.add<Rigidbody>();
  types.add<BoxCollider>();
  types.add<SphereCollider>();
  types.add<CapsuleCollider>();
  types.add<MeshCollider>();
  types.add<WheelCollider>();
  // A body's colliders are capped per body when a scene or template is built.
  types.setLoadRole("Rigidbody", TypeInfo::LoadRole::Body);
  for (const char* shape : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"})
    types.setLoadRole(shape, TypeInfo::LoadRole::Collider);
}

}  // namespace bp
