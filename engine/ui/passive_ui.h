#pragma once

namespace bp {

// Marks the UI's layout and drawing components (RectTransform, Canvas, Image, Text), which never
// handle pointer events themselves: a hit on an object with only these goes on to its parent.
class PassiveUi {
 public:
  virtual ~PassiveUi() = default;
};

}  // namespace bp
