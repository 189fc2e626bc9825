#pragma once
// Decodes a command's arguments by key, with exact JSON types. The first
// problem stops decoding; later reads then return empty values that are
// never used, because the command does not run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "outcome.hpp"

namespace nuv {

class ArgReader {
 public:
  ArgReader(std::string_view command, const Json& args);

  std::string text(const char* key);
  std::optional<std::string> optional_text(const char* key);
  /** Text that names a file or folder: refused when it holds a NUL. */
  std::string path(const char* key);
  std::optional<std::string> optional_path(const char* key);
  std::uint64_t whole(const char* key);
  std::optional<double> optional_real(const char* key);
  /** An object of options read by the caller; absent or null is an empty object. */
  Json optional_object(const char* key);

  /** The argument error, when one was met. */
  const std::optional<std::string>& error() const { return error_; }

 private:
  const Json* find(const char* key, bool required);
  void reject(const char* key, std::string_view expected);

  std::string command_;
  const Json& args_;
  std::optional<std::string> error_;
};

}  // namespace nuv
