#pragma once
// Small file-system helpers shared by the commands. Failures carry the
// operating system's own description of the fault ("No such file or directory").
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "../result.hpp"
#include "bytes.hpp"

namespace nuv {

/** The operating system's description of an errno value. */
std::string os_reason(int error_number);
inline std::string os_reason(const std::error_code& error) { return error.message(); }

/** A path as text: the bytes as they are, ill-formed UTF-8 replaced by U+FFFD. */
std::string path_text(const std::filesystem::path& path);

/** The whole file; the error is the bare reason. */
Result<Bytes> read_file_bytes(const std::filesystem::path& path);

/** Reads the whole file into `buffer`, reusing its storage. Answers 0 or an errno value. */
int read_file_into(const std::filesystem::path& path, std::string& buffer);
/** Up to `length` bytes of a regular file from `offset` into `out` (fewer at
 *  its end, none past it), and the file's whole size into `total`. */
int read_file_window(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length, Bytes& out,
                     std::uint64_t& total);

/**
 * Copies a regular file's bytes and permission bits to `to`, replacing a file
 * already there. Answers 0 or the errno value of the step that failed, so a
 * full disk says so rather than a generic input/output error.
 */
int copy_file_contents(const std::filesystem::path& from, const std::filesystem::path& to);

/** Modification time in milliseconds since 1970; anything earlier counts as 0. */
std::uint64_t mtime_ms(const struct stat& info);

/** Modification time of the file (links followed); the error is the bare reason. */
Result<std::uint64_t> file_mtime_ms(const std::filesystem::path& path);

/**
 * `folder` joined with `relative`, provided the result stays inside the folder:
 * absolute parts and ".." steps are refused, so a name taken from a document
 * can never reach a file elsewhere on the disk.
 */
std::optional<std::filesystem::path> join_inside(const std::filesystem::path& folder, const std::string& relative);

}  // namespace nuv
