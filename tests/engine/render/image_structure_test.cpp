// Image files cut short or stitched wrong are refused before a decoder sees them; none hangs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/image_io.h"
#include "engine/render/image_structure.h"
#include "tests/support/test_engine.h"

namespace bp {
namespace {

std::string be32(uint32_t v) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  return s;
}

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small image with some variety, so its encoded form has real data in it.
Image sample() {
  Image img = solidImage(24, 16, 10, 20, 30);
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7 + i / 97);
  return img;
}

std::string encoded(bool jpeg) {
  const auto file = std::filesystem::path(testing::TempDir()) / ("bp_structure_" + std::to_string(::getpid()) + (jpeg ? ".jpg" : ".png"));
  Image img = sample();
  std::string err;
  EXPECT_TRUE(jpeg ? writeJpeg(img, file, 80, err) : writePng(img, file, err)) << err;
  std::string bytes = fileBytes(file);
  std::filesystem::remove(file);
  return bytes;
}

// The PNG signature, a good IHDR and the start of an ancillary chunk that promises more bytes
// than the file has: this once made decoding spin for ever.
std::string pngCutInsideAncillaryChunk(const char* type) {
  std::string ihdrData = be32(4) + be32(4) + std::string("\x08\x06\0\0\0", 5);
  std::string body = "IHDR" + ihdrData;
  // CRC over type and data, computed by a known-good PNG writer's table-free loop.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : body) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + body + be32(c ^ 0xFFFFFFFFu) + be32(100) + type + "abc";
}

TEST(ImageStructure, WholeFilesPassAndDecode) {
  for (bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "jpeg" : "png");
    const std::string bytes = encoded(jpeg);
    ImageStructure shape;
    std::string err;
    ASSERT_TRUE(checkImageStructure(bytes, shape, err)) << err;
    EXPECT_EQ(shape.format, jpeg ? ImageFormat::Jpeg : ImageFormat::Png);
    EXPECT_EQ(shape.width, 24);
    EXPECT_EQ(shape.height, 16);
    Image out;
    ASSERT_TRUE(decodeImage(bytes, out, err)) << err;
    EXPECT_EQ(out.width, 24);
    EXPECT_EQ(out.height, 16);
  }
}

TEST(ImageStructure, EveryTruncationIsRefusedWithoutDecoding) {
  for (bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "jpeg" : "png");
    const std::string bytes = encoded(jpeg);
    for (size_t cut = 0; cut + 1 < bytes.size(); ++cut) {
      Image out;
      std::string err;
      EXPECT_FALSE(decodeImage(std::string_view(bytes).substr(0, cut), out, err)) << "cut at " << cut;
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST(ImageStructure, BrokenContainersAreNamed) {
  const std::string png = encoded(false);
  std::string badCrc = png;
  badCrc[30] = static_cast<char>(badCrc[30] ^ 0x40);  // inside IHDR's data
  const std::string noIhdr = std::string("\x89PNG\r\n\x1a\n", 8) + be32(0) + "IEND" + be32(0xAE426082u);
  std::string noEnd = png.substr(0, png.size() - 12);
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"tEXt cut short", pngCutInsideAncillaryChunk("tEXt"), "cut short"},
      {"cHRM cut short", pngCutInsideAncillaryChunk("cHRM"), "cut short"},
      {"zTXt cut short", pngCutInsideAncillaryChunk("zTXt"), "cut short"},
      {"bad checksum", badCrc, "bad chunk checksum"},
      {"first chunk not IHDR", noIhdr, "first chunk is not IHDR"},
      {"no IEND", noEnd, "cut short"},
      {"JPEG start only", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "a truncated JPEG file"},
      {"JPEG without a frame", std::string("\xFF\xD8\xFF\xD9", 4), "without a readable frame header"},
      {"not an image", "GIF89a......", "not a PNG or JPEG file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image out;
    std::string err;
    EXPECT_FALSE(decodeImage(c.bytes, out, err));
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

// Found by the image harness: a JPEG-shaped file holding the text "<svg" went to SDL_image's SVG
// parser (which leaked). Only the decoder of the checked format ever sees the bytes.
TEST(ImageStructure, OnlyTheCheckedFormatsDecoderRuns) {
  const std::string bytes = fileBytes(std::filesystem::path(test::fixturesDir()) / "images" / "jpeg_with_svg_text.jpg");
  ASSERT_FALSE(bytes.empty());
  ASSERT_NE(bytes.find("<svg"), std::string::npos);
  Image out;
  std::string err;
  if (decodeImage(bytes, out, err)) {
    EXPECT_NE(out.width, 0);  // decoded as the JPEG it claims to be, if at all
  } else {
    EXPECT_EQ(err.find("svg"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace bp
