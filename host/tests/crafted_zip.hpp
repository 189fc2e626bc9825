/*
 * Turns a list of entries into a complete ZIP archive held in a string. craft_zip appends each
 * local header with its data to the archive and collects the matching central directory record in
 * a second string, then joins the two and closes with the end record. Names, flags, methods and
 * checksums go in as given, without any check.
 */
#pragma once
// Builds ZIP archives byte by byte, so tests can make the malformed and hostile
// packages that no ordinary writer would produce.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nuv::testing {

// The name is written unchanged, so duplicates and paths such as "../x" are possible. Sizes cannot
// be set: they are taken from the data.
struct CraftedEntry {
  std::string name;
  std::string data;
  std::uint16_t method = 0;                 ///< 0 stored, 8 deflated (compressed here), anything else as is
  std::uint16_t flags = 0;
  std::optional<std::uint32_t> crc;         ///< the true CRC-32 when not given
  std::uint16_t made_by = 20;
  // Readers take a Unix file mode from the upper 16 bits when the high byte of made_by is 3.
  std::uint32_t external_attributes = 0;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
};

// Low byte first, as ZIP requires. Bits above the lower 16 are dropped: 70000 (0x11170) is written
// as 70 11.
inline void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
inline void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

inline std::string raw_deflate(const std::string& data) {
  z_stream stream{};
  // Negative window bits give a bare deflate stream without the zlib header and checksum, which is
  // the form ZIP stores.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound is an upper limit for this stream, so the single Z_FINISH call has room to
  // complete; the string is cut to the real length afterwards.
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline std::uint32_t crc_of(const std::string& data) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline std::string craft_zip(const std::vector<CraftedEntry>& entries) {
  std::string archive, directory;
  for (const auto& entry : entries) {
    // Only method 8 compresses. Another number is written into the headers while the data stays as
    // it is.
    const std::string stored = entry.method == 8 ? raw_deflate(entry.data) : entry.data;
    // The checksum covers the uncompressed data, and the same value goes into both headers.
    const std::uint32_t crc = entry.crc.value_or(crc_of(entry.data));
    // Must be read before the header is appended, since the directory record points at the
    // header's first byte.
    const auto offset = static_cast<std::uint32_t>(archive.size());

    // The fixed part is 30 bytes, so after a stored entry with a 1-byte name and 3 bytes of data
    // the next one starts at 34.
    put32(archive, 0x04034b50);
    put16(archive, 20);
    put16(archive, entry.flags);
    put16(archive, entry.method);
    put16(archive, entry.dos_time);
    put16(archive, entry.dos_date);
    put32(archive, crc);
    put32(archive, static_cast<std::uint32_t>(stored.size()));
    put32(archive, static_cast<std::uint32_t>(entry.data.size()));
    put16(archive, static_cast<std::uint32_t>(entry.name.size()));
    put16(archive, 0);
    archive += entry.name;
    archive += stored;

    put32(directory, 0x02014b50);
    put16(directory, entry.made_by);
    put16(directory, 20);
    put16(directory, entry.flags);
    put16(directory, entry.method);
    put16(directory, entry.dos_time);
    put16(directory, entry.dos_date);
    put32(directory, crc);
    put32(directory, static_cast<std::uint32_t>(stored.size()));
    put32(directory, static_cast<std::uint32_t>(entry.data.size()));
    put16(directory, static_cast<std::uint32_t>(entry.name.size()));
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, entry.external_attributes);
    put32(directory, offset);
    directory += entry.name;
  }
  // Taken before the directory is appended, so it marks where the directory begins.
  const auto directory_offset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  put32(archive, 0x06054b50);
  put16(archive, 0);
  put16(archive, 0);
  put16(archive, static_cast<std::uint32_t>(entries.size()));
  put16(archive, static_cast<std::uint32_t>(entries.size()));
  put32(archive, static_cast<std::uint32_t>(directory.size()));
  put32(archive, directory_offset);
  put16(archive, 0);
  return archive;
}

}  // namespace nuv::testing
