// The record of the first frame's draw states (first_frame_record.h): written and read back the
// same; a file for another driver or of another shape is refused whole, and a draw line with a
// value the warm-up could not draw exactly is left out, never trusted.

#include "engine/render/first_frame_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bp::test {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kDriver = 0x1234abcd5678ef00ull;

// A lit, textured, instanced draw into the multisampled scene buffer, and an overlay's blended
// draw without depth: between them every kind of value a line holds.
FirstFrameRecord sample() {
  FirstFrameRecord r;
  r.driver = kDriver;
  r.targets = {1280, 720, 0, 3};
  DrawnState lit;
  lit.source = 0x3d3264e877a8dc62ull;
  lit.drawState = 0x0c894b00981ab9dfull;
  lit.kind = DrawKind::ElementsInstanced;
  lit.red = lit.green = lit.blue = lit.alpha = 8;
  lit.depth = 24;
  lit.samples = 4;
  lit.blendSrcRgb = lit.blendSrcAlpha = GL_ONE;
  lit.blendDstRgb = lit.blendDstAlpha = GL_ZERO;
  lit.blendEqRgb = lit.blendEqAlpha = GL_FUNC_ADD;
  lit.colorMask = 15;
  lit.depthTest = 1;
  lit.depthFunc = GL_LEQUAL;
  lit.depthMask = 1;
  lit.cull = 1;
  lit.cullMode = GL_BACK;
  lit.frontFace = GL_CW;
  lit.dither = 1;
  lit.polygonOffset = 1;
  lit.offsetFactor = 1.5f;
  lit.offsetUnits = -0.25f;
  lit.attribs = {{0, 3, GL_FLOAT, 0, 48, 0, 0}, {2, 2, GL_FLOAT, 0, 48, 24, 0}, {4, 4, GL_FLOAT, 0, 116, 0, 1}};
  lit.textures = {{"_MainTex", 0, GL_RGBA8, 512, 256, 10, GL_REPEAT, GL_MIRRORED_REPEAT, GL_LINEAR_MIPMAP_NEAREST,
                   GL_LINEAR, GL_NONE, GL_LEQUAL},
                  {"u_shadowMap", 7, GL_DEPTH_COMPONENT24, 1024, 1024, 1, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE,
                   GL_LINEAR, GL_LINEAR, GL_COMPARE_REF_TO_TEXTURE, GL_LEQUAL},
                  {"u_unbound", 3}};
  DrawnState overlay;
  overlay.source = 0x27d70bb34a61fcb4ull;
  overlay.drawState = 0x12;
  overlay.kind = DrawKind::Elements;
  overlay.red = overlay.green = overlay.blue = overlay.alpha = 8;
  overlay.blend = 1;
  overlay.blendSrcRgb = overlay.blendSrcAlpha = GL_SRC_ALPHA;
  overlay.blendDstRgb = overlay.blendDstAlpha = GL_ONE_MINUS_SRC_ALPHA;
  overlay.blendEqRgb = overlay.blendEqAlpha = GL_FUNC_ADD;
  overlay.colorMask = 7;
  overlay.depthFunc = GL_LESS;
  overlay.cullMode = GL_BACK;
  overlay.frontFace = GL_CCW;
  overlay.attribs = {{0, 2, GL_FLOAT, 0, 32, 0, 0}};
  overlay.textures = {{"u_tex", 0, GL_RGBA8, 900, 47, 10, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NEAREST,
                       GL_NEAREST, GL_NONE, GL_LEQUAL}};
  r.draws = {lit, overlay};
  return r;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string joined(const std::vector<std::string>& ls) {
  std::string out;
  for (const std::string& l : ls) out += l + "\n";
  return out;
}

// The sample's first draw line with words replaced (by their place, 0 being "draw"); a place
// past the end adds a word.
std::string edited(const std::vector<std::pair<size_t, std::string>>& changes) {
  std::istringstream in(lines(sample().text())[3]);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  for (const auto& [at, value] : changes) {
    if (at < words.size()) words[at] = value;
    else words.push_back(value);
  }
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}
std::string withWord(size_t at, const std::string& value) { return edited({{at, value}}); }

TEST(FirstFrameRecord, ReadsBackWhatItWrote) {
  const FirstFrameRecord r = sample();
  const auto back = FirstFrameRecord::parse(r.text(), kDriver);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->driver, r.driver);
  EXPECT_EQ(back->targets, r.targets);
  EXPECT_EQ(back->draws, r.draws);

  // Through a file: whole, under its own name, with nothing left beside it.
  const fs::path dir = fs::temp_directory_path() / ("bp_first_frame_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path file = dir / "programs" / "first-frame";
  ASSERT_TRUE(r.write(file));
  const auto read = FirstFrameRecord::read(file, kDriver);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->draws, r.draws);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(FirstFrameRecord::read(dir / "none", kDriver));
  fs::remove_all(dir);
}

TEST(FirstFrameRecord, AFileForAnotherDriverOrOfAnotherShapeIsRefusedWhole) {
  const std::vector<std::string> good = lines(sample().text());
  struct Case {
    const char* what;
    size_t line;
    std::string text;
  };
  const Case cases[] = {
      {"another version", 0, "first-frame 2"},
      {"no header", 0, ""},
      {"a binary's header", 0, "BPPROG1"},
      {"another driver", 1, "driver 1234abcd5678ef01"},
      {"a short driver", 1, "driver 1234abcd"},
      {"targets missing", 2, "draw"},
      {"targets short", 2, "targets 1280 720 0"},
      {"a zero width", 2, "targets 0 720 0 3"},
      {"a vast height", 2, "targets 1280 99999 0 3"},
      {"a level beyond the last", 2, "targets 1280 720 0 9"},
      {"a negative render height", 2, "targets 1280 720 -1 3"},
      {"words for numbers", 2, "targets wide high 0 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> damaged = good;
    damaged[c.line] = c.text;
    EXPECT_FALSE(FirstFrameRecord::parse(joined(damaged), kDriver));
  }
  EXPECT_FALSE(FirstFrameRecord::parse("", kDriver));
  EXPECT_FALSE(FirstFrameRecord::parse(sample().text(), kDriver + 1));
}

TEST(FirstFrameRecord, ADrawLineThatDoesNotReadAsADrawableStateIsLeftOut) {
  // Words of the first draw line: 0 "draw", 1 source, 2 draw state, 3 kind, 4-7 colour bits,
  // 8 depth bits, 9 samples, 10 blend, 11-14 blend factors, 15-16 equations, 17 colour mask,
  // 18 depth test, 19 depth func, 20 depth mask, 21 cull, 22 cull mode, 23 front face, 24 dither,
  // 25 polygon offset, 26-27 its factor and units, 28 "attribs", 29 their count, then seven
  // numbers each (30-36 the first), and after them the textures.
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"another word", withWord(0, "drew")},
      {"a short source", withWord(1, "3d3264e8")},
      {"a source that is not hex", withWord(1, "3d3264e877a8dc6z")},
      {"an unknown kind", withWord(3, "3")},
      {"a colour format the renderer has not", withWord(5, "6")},
      {"depth bits it has not", withWord(8, "16")},
      {"neither colour nor depth", edited({{4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"}})},
      {"too many samples", withWord(9, "64")},
      {"blend neither on nor off", withWord(10, "2")},
      {"a blend factor that is none", withWord(11, "12345")},
      {"an equation that is none", withWord(15, "0")},
      {"a colour mask of five bits", withWord(17, "31")},
      {"a depth func that is none", withWord(19, "7")},
      {"a cull mode that is none", withWord(22, "1")},
      {"a front face that is none", withWord(23, "0")},
      {"an offset that is not a number", withWord(26, "nan")},
      {"an offset beyond reason", withWord(27, "1e30")},
      {"attribs misnamed", withWord(28, "attributes")},
      {"more attribs than there are", withWord(29, "17")},
      {"an attrib slot beyond the last", withWord(30, "16")},
      {"an attrib of five floats", withWord(31, "5")},
      {"an attrib of bytes", withWord(32, "5121")},
      {"a stride beyond any vertex", withWord(34, "4096")},
      {"a divisor of two", withWord(36, "2")},
      {"textures misnamed", withWord(51, "images")},
      {"a uniform that is no name", withWord(53, "_Main;Tex")},
      {"a unit beyond the last", withWord(54, "16")},
      {"a texture format the renderer has not", withWord(55, "6408")},
      {"a zero width", withWord(56, "0")},
      {"levels beyond any texture", withWord(58, "17")},
      {"a wrap that is none", withWord(59, "1")},
      {"a filter that is none", withWord(61, "0")},
      {"a mip filter for magnifying", withWord(62, "9987")},
      {"a compare mode that is none", withWord(63, "1")},
      {"a word too many", withWord(200, "7")},
      {"cut short", lines(sample().text())[3].substr(0, 80)},
      {"empty", ""},
  };
  const std::vector<std::string> good = lines(sample().text());
  ASSERT_EQ(good.size(), 5u);
  ASSERT_EQ(withWord(51, "textures"), good[3]) << "the word numbers above no longer fit the line";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.line, good[3]);
    std::vector<std::string> damaged = good;
    damaged[3] = c.line;
    const auto r = FirstFrameRecord::parse(joined(damaged), kDriver);
    ASSERT_TRUE(r);
    // The line is left out, the good one kept.
    ASSERT_EQ(r->draws.size(), 1u);
    EXPECT_EQ(r->draws[0], sample().draws[1]);
  }
}

}  // namespace
}  // namespace bp::test
