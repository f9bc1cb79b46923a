#pragma once
// A text label: the string drawn in its rectangle with a font, size, colour and alignment. Lines
// break at '\n' and, with wrap on, at the rectangle's width; text that does not fit spills over
// the rectangle's edges (nothing is cut off).

#include <array>
#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/ui/graphic.h"

namespace bp {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight",
                                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                         "LowerLeft", "LowerCenter", "LowerRight"};
};

class Text : public Graphic {
  BP_COMPONENT(Text)
 public:
  std::string text;
  std::string font = "DejaVuSans";  // fonts/NAME.ttf, or a DejaVu font of the system
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;

  void setText(std::string s) { text = std::move(s); }

  void draw(Overlay& out) override;
  static void describe(TypeBuilder& t);
};

}  // namespace bp
