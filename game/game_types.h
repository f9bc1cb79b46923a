#pragma once
// Registers every game component type, so that scene files can name them.

namespace bp {
class TypeRegistry;
}

void registerGameTypes(bp::TypeRegistry& types);
