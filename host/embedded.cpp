/*
 * Turns a request path into a file held in a Brotli-compressed table built into the program. A
 * request is first normalised to a decoded path with a leading slash, then tried under a few
 * candidate names, each looked up by binary search and decompressed into a fresh buffer. The
 * content type comes from the name that matched, not from the one requested. Nothing is cached, so
 * repeated requests decompress again.
 */
#include "embedded.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace nuv {
namespace {

const EmbeddedEntry* find_entry(std::string_view path) {
  const EmbeddedEntry* begin = generated::kEmbeddedEntries;
  const EmbeddedEntry* end = begin + generated::kEmbeddedCount;
  // The generator writes the table sorted by path.
  const EmbeddedEntry* it = std::lower_bound(
      begin, end, path, [](const EmbeddedEntry& entry, std::string_view key) { return std::string_view(entry.path) < key; });
  // lower_bound gives the first entry not less than the path, which may be a different file, so
  // equality still has to be checked.
  if (it == end || std::string_view(it->path) != path) return nullptr;
  return it;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Turns "/a%20b?x=1" into "/a b". The query is cut before decoding, so an encoded "%3F" stays part
// of the name. Decoding is a single pass: "%2541" becomes "%41", and a malformed escape such as
// "%zz" is kept as written.
std::string normalise_request_path(std::string_view path) {
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  std::string out;
  out.reserve(path.size() + 1);
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '%' && i + 2 < path.size()) {
      const int hi = hex_value(path[i + 1]);
      const int lo = hex_value(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += c == '\\' ? '/' : c;
  }
  if (out.empty() || out.front() != '/') out.insert(out.begin(), '/');
  return out;
}

std::optional<Bytes> embedded_file(std::string_view path) {
  const EmbeddedEntry* entry = find_entry(path);
  if (entry == nullptr) return std::nullopt;
  Bytes out(entry->size);
  // On input this is the buffer's capacity, on return the number of bytes written; a count other
  // than the table's size is treated as failure.
  size_t decoded = out.size();
  const auto result = BrotliDecoderDecompress(entry->compressed_size, generated::kEmbeddedBlob + entry->offset,
                                              &decoded, out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry->size) return std::nullopt;
  return out;
}

std::string mime_for_path(std::string_view path) {
  struct Kind {
    std::string_view ext;
    std::string_view mime;
  };
  static constexpr Kind kinds[] = {
      {".html", "text/html; charset=utf-8"},  {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},           {".svg", "image/svg+xml"},
      {".png", "image/png"},                   {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},                 {".webp", "image/webp"},
      {".gif", "image/gif"},                   {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},                {".woff", "font/woff"},
      {".ttf", "font/ttf"},                    {".otf", "font/otf"},
      {".wasm", "application/wasm"},           {".txt", "text/plain; charset=utf-8"},
      {".mp4", "video/mp4"},                   {".map", "application/json"},
  };
  const auto dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a folder: "/v1.2/readme" has no extension
  // and gets the generic type.
  if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
    std::string ext(path.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Kind& kind : kinds)
      if (kind.ext == ext) return std::string(kind.mime);
  }
  return "application/octet-stream";
}

std::optional<ServedFile> serve_embedded(std::string_view request_path) {
  const std::string path = normalise_request_path(request_path);
  // Order matters: the exact name wins, then "/about" finds "/about.html", and anything else falls
  // back to the index page. The result is therefore empty only when the index cannot be produced
  // either.
  const std::string candidates[] = {path == "/" ? std::string("/index.html") : path, path + ".html", "/index.html"};
  for (const std::string& candidate : candidates) {
    if (auto bytes = embedded_file(candidate)) return ServedFile{std::move(*bytes), mime_for_path(candidate), candidate};
  }
  return std::nullopt;
}

}  // namespace nuv
