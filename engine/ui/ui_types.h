#pragma once
// Registers the UI's component types (RectTransform, Canvas, Image, Text, Button, Toggle, Slider,
// EventTrigger) for scene files.

namespace bp {
class TypeRegistry;
void registerUiTypes(TypeRegistry& types);
}  // namespace bp
