#pragma once
// Phone photos arrive as HEIC/HEIF, which the web view cannot decode. The host
// turns them into JPEG so that every picture flow treats them like any photo.
#include <string>

#include "../result.hpp"
#include "../support/bytes.hpp"

namespace nuv {

struct HeicToJpegArgs { std::string b64; };

/** Whether the bytes start like a HEIF file (HEIC, HEIF, AVIF containers). */
bool looks_like_heif(const Bytes& bytes);

/** The primary image of a HEIF file as a JPEG, turned upright, transparency on white. */
Result<Bytes> heif_to_jpeg(const Bytes& heif);

/** The command: `b64` holds the HEIF file; answers the JPEG bytes. */
Result<Bytes> heic_to_jpeg(const HeicToJpegArgs& args);

}  // namespace nuv
