/*
 * Turns a HEIC/HEIF picture into a JPEG in memory: base64 text is decoded to bytes, libheif
 * decodes the primary image, its pixels are flattened onto white as packed RGB, and libjpeg
 * compresses the rows. libheif objects are owned by unique_ptrs, so an early return releases them.
 * libjpeg reports errors by a long jump instead, which is why encode_jpeg stands apart and works
 * only on finished pixels.
 */
#include "heif_image.hpp"

#include <libheif/heif.h>

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <vector>

#include "../support/base64.hpp"

namespace nuv {
namespace {

constexpr char kFailed[] = "HEIC 轉換失敗：";
// A phone's largest photos are around 50 megapixels; far beyond that is a
// hostile file asking for gigabytes.
constexpr std::uint64_t kMaxPixels = 200ull * 1000 * 1000;
constexpr int kQuality = 92;

// libheif objects must go back through their own release functions, so each type gets a deleter
// for unique_ptr.
struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

Error heif_failure(const heif_error& error) {
  return fail(std::string(kFailed) + (error.message != nullptr && *error.message ? error.message : "unknown error"));
}

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
  // Must stay the first member: libjpeg only knows the address of `manager`, and jpeg_fail casts
  // it back to the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Writes the message while the compressor is still intact, then jumps to the setjmp in
// encode_jpeg, which sees the value 1.
void jpeg_fail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

Result<Bytes> encode_jpeg(const std::vector<std::uint8_t>& rgb, int width, int height) {
  jpeg_compress_struct compress{};
  JpegError error{};
  compress.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpeg_fail;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Set before the compressor is created, since the libjpeg calls below may jump back here. A jump
  // skips C++ destructors, so create no object that owns memory between this point and the last
  // libjpeg call.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_compress(&compress);
    std::free(buffer);
    return fail(std::string(kFailed) + error.message);
  }
  jpeg_create_compress(&compress);
  jpeg_mem_dest(&compress, &buffer, &size);
  // libjpeg has its own limit per side, so a picture 70000 wide and 1000 high passes the pixel
  // check but fails at jpeg_start_compress and returns its message.
  compress.image_width = static_cast<JDIMENSION>(width);
  compress.image_height = static_cast<JDIMENSION>(height);
  compress.input_components = 3;
  compress.in_color_space = JCS_RGB;
  jpeg_set_defaults(&compress);
  jpeg_set_quality(&compress, kQuality, TRUE);
  jpeg_start_compress(&compress, TRUE);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  while (compress.next_scanline < compress.image_height) {
    JSAMPROW line = const_cast<JSAMPROW>(rgb.data() + compress.next_scanline * row);
    jpeg_write_scanlines(&compress, &line, 1);
  }
  jpeg_finish_compress(&compress);
  jpeg_destroy_compress(&compress);
  // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller, so it outlives the
  // compressor and is copied, then freed here.
  Bytes jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

}  // namespace

bool looks_like_heif(const Bytes& bytes) {
  if (bytes.size() < 12) return false;
  // The type is told from the start of the file, and the cap also keeps the cast to int in range.
  // Unsupported kinds count as HEIF, so that decoding can fail with libheif's own reason.
  const heif_filetype_result type = heif_check_filetype(bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 64)));
  return type == heif_filetype_yes_supported || type == heif_filetype_yes_unsupported;
}

Result<Bytes> heif_to_jpeg(const Bytes& heif) {
  if (!looks_like_heif(heif)) return fail(std::string(kFailed) + "not a HEIC/HEIF file");
  std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
  if (!context) return fail(std::string(kFailed) + "out of memory");
  // The context reads straight from `heif`, so those bytes must stay alive and unchanged until
  // decoding is done.
  heif_error error = heif_context_read_from_memory_without_copy(context.get(), heif.data(), heif.size(), nullptr);
  if (error.code != heif_error_Ok) return heif_failure(error);

  heif_image_handle* raw_handle = nullptr;
  error = heif_context_get_primary_image_handle(context.get(), &raw_handle);
  if (error.code != heif_error_Ok) return heif_failure(error);
  std::unique_ptr<heif_image_handle, HandleFree> handle(raw_handle);
  // Widened before multiplying: 50000 by 50000 is 2.5 billion, more than a 32-bit int holds. The
  // check comes before heif_decode_image, so an oversized picture is refused before its pixels are
  // decoded.
  const std::uint64_t pixels = static_cast<std::uint64_t>(heif_image_handle_get_width(handle.get())) *
                               static_cast<std::uint64_t>(heif_image_handle_get_height(handle.get()));
  if (pixels == 0 || pixels > kMaxPixels) return fail(std::string(kFailed) + "the picture is too large");

  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  // The default options turn the picture the way the camera held it.
  std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
  heif_image* raw_image = nullptr;
  error = heif_decode_image(handle.get(), &raw_image, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  if (error.code != heif_error_Ok) return heif_failure(error);
  std::unique_ptr<heif_image, ImageFree> image(raw_image);

  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  if (plane == nullptr || width <= 0 || height <= 0) return fail(std::string(kFailed) + "no picture data");

  // A transparent background becomes white, as on a page.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const int step = alpha ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    // Rows in the plane may be padded, so they are found by stride, while `rgb` is packed. For RGB
    // 5 wide with a stride of 16, row 2 starts at byte 32 in the plane and byte 30 in `rgb`.
    const std::uint8_t* in = plane + static_cast<std::ptrdiff_t>(y) * stride;
    std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x, in += step, out += 3) {
      const unsigned a = alpha ? in[3] : 255;
      // Blends with white by alpha, and 127 rounds to the nearest value. A channel of 100 at alpha
      // 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 255 keeps the channel as it is and
      // alpha 0 gives 255.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((in[c] * a + 255 * (255 - a) + 127) / 255);
    }
  }
  return encode_jpeg(rgb, width, height);
}

// Bad base64 gets its own error text, apart from conversion failures. `bytes` holds the decoded
// file until the conversion returns, as the uncopied read needs.
Result<Bytes> heic_to_jpeg(const HeicToJpegArgs& args) {
  auto bytes = decode_base64(args.b64);
  if (!bytes) return fail("檔案解碼失敗：" + bytes.error());
  return heif_to_jpeg(*bytes);
}

}  // namespace nuv
