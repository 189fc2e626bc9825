/*
 * Checks the conversion of HEIC bytes to JPEG bytes end to end, without any stored sample picture.
 * A test describes its picture as a function from pixel position to colour; that becomes a
 * hand-built PNG, then a HEIC made by running heif-enc in a scratch folder, then the input of
 * heif_to_jpeg. The JPEG that comes back is decoded with libjpeg and sampled at a few points, with
 * a tolerance for what the lossy encodings change. The last test sends its picture through the
 * command table as base64 instead, which covers dispatch and argument decoding too.
 */
#include "commands/heif_image.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bridge/dispatcher.hpp"
#include "scratch_folder.hpp"

namespace nuv {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

struct Rgba {
  std::uint8_t r, g, b, a;
};

// Highest byte first, the order PNG requires for its lengths, sizes and checksums: 96 becomes 00
// 00 00 60.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Appends length, type, data and checksum. The length counts the data alone, but the CRC covers
// type and data, so those two are joined first. `type` must hold at least four characters, because
// four are read from it.
void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A small RGBA PNG, written here so the test needs no image tool to make its source.
std::string png_of(int width, int height, const std::function<Rgba(int, int)>& pixel) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each row begins with its filter number, and 0 means that the pixels follow unfiltered. A 96
    // by 64 picture therefore takes 64 * (1 + 96 * 4) = 24,640 bytes before compression.
    raw += '\0';
    for (int x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b), static_cast<char>(p.a)};
    }
  }
  // compressBound gives the worst case. compress then overwrites `size` with the length really
  // used, and the resize drops the tail, which would otherwise end up in the IDAT chunk.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(size);
  std::string header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  // The three zeros select the standard compression and filter methods and no interlacing.
  header += {8, 6, 0, 0, 0};  // 8 bits, RGBA
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

// A real HEIC made by libheif's own encoder from the picture.
Bytes heic_of(const ScratchFolder& scratch, const std::string& png, const std::string& options = "") {
  write_text(scratch / "source.png", png);
  // The paths stand in single quotes, so spaces in them do no harm; `options` stays unquoted
  // because it may carry several words.
  const std::string command = "heif-enc -q 90 " + options + " -o '" + (scratch / "photo.heic").string() + "' '" +
                              (scratch / "source.png").string() + "' > /dev/null 2>&1";
  // A missing encoder also ends here, since the shell then answers a non-zero status. Callers must
  // check for an empty result before using it.
  if (std::system(command.c_str()) != 0) return {};
  const std::string heic = read_text(scratch / "photo.heic");
  return Bytes(heic.begin(), heic.end());
}

// Rows of three bytes per pixel without padding, so (12, 32) in a picture 96 wide starts at (32 *
// 96 + 12) * 3 = 9252. Nothing checks the position given to `at`, which must lie inside the
// picture.
struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgba at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2], 255};
  }
};

Decoded decode_jpeg(const Bytes& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), jpeg.size());
  Decoded out;
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    // This has to come after the header is read, which sets the defaults, and before decompression
    // starts. It ensures three bytes per pixel, which the buffer size and `at` count on.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    // libjpeg advances output_scanline itself, so the row address is worked out again from it on
    // each pass.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = out.rgb.data() + static_cast<std::size_t>(info.output_scanline) * out.width * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return out;
}

// Alpha is left out because a JPEG has none. A wanted value of 220 accepts 196 to 244.
void expect_near(const Rgba& got, const Rgba& want, const std::string& where) {
  constexpr int kTolerance = 24;  // two lossy encodings in a row
  EXPECT_NEAR(got.r, want.r, kTolerance) << where;
  EXPECT_NEAR(got.g, want.g, kTolerance) << where;
  EXPECT_NEAR(got.b, want.b, kTolerance) << where;
}

TEST(HeifToJpeg, APhonePhotoBecomesAJpegOfTheSamePicture) {
  ScratchFolder scratch;
  // Red on the left, blue on the right: a picture with a place for each colour.
  const Bytes heic = heic_of(scratch, png_of(96, 64, [](int x, int) { return x < 48 ? Rgba{220, 30, 30, 255} : Rgba{30, 40, 210, 255}; }));
  ASSERT_FALSE(heic.empty()) << "heif-enc (libheif-examples) could not make a HEIC";
  ASSERT_TRUE(looks_like_heif(heic));

  const auto jpeg = heif_to_jpeg(heic);
  ASSERT_TRUE(jpeg.ok()) << jpeg.error();
  // The length is checked first so that the two marker bytes can be indexed; FF D8 opens every
  // JPEG.
  ASSERT_GE(jpeg->size(), 3u);
  EXPECT_EQ((*jpeg)[0], 0xFF);
  EXPECT_EQ((*jpeg)[1], 0xD8);
  const Decoded picture = decode_jpeg(*jpeg);
  ASSERT_EQ(picture.width, 96);
  ASSERT_EQ(picture.height, 64);
  // Both samples lie 36 pixels from the colour edge at x = 48, away from the blur that lossy
  // coding leaves there. A mirrored picture or swapped red and blue would fail.
  expect_near(picture.at(12, 32), {220, 30, 30, 255}, "left");
  expect_near(picture.at(84, 32), {30, 40, 210, 255}, "right");
}

TEST(HeifToJpeg, TransparencyLandsOnWhite) {
  ScratchFolder scratch;
  // A dark line drawing on a transparent background.
  const Bytes heic = heic_of(scratch, png_of(64, 64, [](int x, int) { return x >= 28 && x < 36 ? Rgba{0, 0, 0, 255} : Rgba{0, 0, 0, 0}; }));
  ASSERT_FALSE(heic.empty());
  const auto jpeg = heif_to_jpeg(heic);
  ASSERT_TRUE(jpeg.ok()) << jpeg.error();
  const Decoded picture = decode_jpeg(*jpeg);
  ASSERT_EQ(picture.width, 64);
  // The transparent pixels are stored as black with zero alpha. Dropping the alpha channel instead
  // of blending it would therefore turn this background black.
  expect_near(picture.at(6, 32), {255, 255, 255, 255}, "background");
  expect_near(picture.at(32, 32), {0, 0, 0, 255}, "line");
}

TEST(HeifToJpeg, WhatIsNotAHeifFileIsRefusedWithAReason) {
  ScratchFolder scratch;
  const Bytes heic = heic_of(scratch, png_of(32, 32, [](int, int) { return Rgba{9, 9, 9, 255}; }));
  ASSERT_FALSE(heic.empty());
  // The last case begins just as a real HEIC does, so it has to be refused for something other
  // than its first bytes.
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1}},
      {"cut short", Bytes(heic.begin(), heic.begin() + static_cast<std::ptrdiff_t>(heic.size() / 3))},
  };
  for (const auto& [label, bytes] : cases) {
    const auto jpeg = heif_to_jpeg(bytes);
    ASSERT_FALSE(jpeg.ok()) << label;
    // rfind from position 0 is a starts-with test; what follows the prefix may differ from case to
    // case.
    EXPECT_EQ(jpeg.error().rfind("HEIC 轉換失敗：", 0), 0u) << label << ": " << jpeg.error();
  }
}

TEST(HeifToJpeg, TheCommandTakesBase64AndAnswersBytes) {
  ScratchFolder scratch;
  const Bytes heic = heic_of(scratch, png_of(16, 16, [](int, int) { return Rgba{0, 200, 0, 255}; }));
  ASSERT_FALSE(heic.empty());
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  // Three bytes form 24 bits, sent as four digits of 6 bits. Missing bytes count as zero and '='
  // takes the place of their digits: one byte left over gives two digits and "==", two give three
  // digits and "=".
  for (std::size_t i = 0; i < heic.size(); i += 3) {
    const std::uint32_t n = heic[i] << 16 | (i + 1 < heic.size() ? heic[i + 1] << 8 : 0) | (i + 2 < heic.size() ? heic[i + 2] : 0);
    b64 += kAlphabet[n >> 18 & 63];
    b64 += kAlphabet[n >> 12 & 63];
    b64 += i + 1 < heic.size() ? kAlphabet[n >> 6 & 63] : '=';
    b64 += i + 2 < heic.size() ? kAlphabet[n & 63] : '=';
  }
  // The table cannot be built without an opener. Both calls fail, so a conversion that depended on
  // one would not succeed.
  struct NoOpener final : Opener {
    Status open(const std::string&) override { return fail("not in tests"); }
    Status reveal(const std::string&) override { return fail("not in tests"); }
  } opener;
  InlineTaskRunner runner;
  std::optional<Outcome> outcome;
  ASSERT_TRUE(command_table(opener).dispatch("heic_to_jpeg", Json{{"b64", b64}}, [&](Outcome o) { outcome = std::move(o); }, runner));
  // There is no waiting here: the test relies on the inline runner having delivered the outcome
  // before dispatch returns.
  ASSERT_TRUE(outcome.has_value());
  const auto* answer = std::get_if<Answer>(&*outcome);
  ASSERT_NE(answer, nullptr) << std::get<Failure>(*outcome).text;
  const auto* bytes = std::get_if<Bytes>(answer);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(decode_jpeg(*bytes).width, 16);
}

}  // namespace
}  // namespace nuv
