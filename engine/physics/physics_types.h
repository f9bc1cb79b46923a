#pragma once
// Registers the physics components (Rigidbody, Box/Sphere/Capsule/MeshCollider, WheelCollider)
// so that scene files can name them.

namespace bp {
class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& types);
}  // namespace bp
