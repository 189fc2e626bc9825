#pragma once
// The page's files, compiled into the executable and decompressed on request.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/bytes.hpp"

namespace nuv {

struct EmbeddedEntry {
  const char* path;  // normalised: leading "/", "/" separators
  std::uint64_t offset;
  std::uint64_t compressed_size;
  std::uint64_t size;
};

namespace generated {
extern const EmbeddedEntry kEmbeddedEntries[];
extern const std::size_t kEmbeddedCount;
extern const unsigned char* const kEmbeddedBlob;
}  // namespace generated

/** The decompressed bytes of one embedded file, or nothing when the path is not in the table. */
std::optional<Bytes> embedded_file(std::string_view path);

struct ServedFile {
  Bytes data;
  std::string mime;
  std::string path;  // the table entry that answered
};

/**
 * Answers a request path: the file itself, else the path with ".html", else the
 * page document, so deep links and missing samples both land on the page.
 */
std::optional<ServedFile> serve_embedded(std::string_view request_path);

std::string mime_for_path(std::string_view path);

/** Leading "/", "\" turned to "/", percent escapes decoded, query and fragment dropped. */
std::string normalise_request_path(std::string_view path);

}  // namespace nuv
