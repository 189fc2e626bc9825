/*
 * Decodes a command's JSON arguments one key at a time and remembers what went wrong. The readers
 * do not throw on a missing or mistyped key: they set error_ and return an empty or zero
 * placeholder. Once an error is set, find yields nothing, so later reads change nothing and the
 * first error is the one kept. Values are therefore meaningful only if error_ is still unset after
 * the last read.
 */
#include "args.hpp"

namespace nuv {

ArgReader::ArgReader(std::string_view command, const Json& args) : command_(command), args_(args) {
  if (!args_.is_object()) error_ = "invalid args for command `" + command_ + "`: expected a JSON object";
}

const Json* ArgReader::find(const char* key, bool required) {
  if (error_) return nullptr;
  auto it = args_.find(key);
  if (it == args_.end()) {
    if (required) error_ = "command `" + command_ + "` missing required key `" + key + "`";
    return nullptr;
  }
  return &*it;
}

// Overwrites error_ without a check, so callers must reach it only while no error is set; a
// non-null result from find ensures that.
void ArgReader::reject(const char* key, std::string_view expected) {
  error_ = "invalid args `" + std::string(key) + "` for command `" + command_ + "`: expected " +
           std::string(expected);
}

std::string ArgReader::text(const char* key) {
  const Json* value = find(key, true);
  if (value == nullptr) return {};
  if (!value->is_string()) {
    reject(key, "a string");
    return {};
  }
  return value->get<std::string>();
}

std::optional<std::string> ArgReader::optional_text(const char* key) {
  const Json* value = find(key, false);
  // An explicit null counts the same as a missing key, whereas text() refuses null.
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    reject(key, "a string or null");
    return std::nullopt;
  }
  return value->get<std::string>();
}

// The operating system reads a path only up to its first NUL: "a.json\0.png"
// would quietly name another file than the one asked for.
std::string ArgReader::path(const char* key) {
  std::string value = text(key);
  // Tests error_ first so that a missing key or wrong type keeps its own message.
  if (!error_ && value.find('\0') != std::string::npos) reject(key, "a path without NUL characters");
  return value;
}

std::optional<std::string> ArgReader::optional_path(const char* key) {
  auto value = optional_text(key);
  if (!error_ && value && value->find('\0') != std::string::npos) reject(key, "a path without NUL characters");
  return value;
}

std::uint64_t ArgReader::whole(const char* key) {
  const Json* value = find(key, true);
  if (value == nullptr) return 0;
  // 60.5 and -1 are refused here: the command never sees a number it cannot hold.
  const bool whole_and_not_negative =
      value->is_number_unsigned() || (value->is_number_integer() && value->get<std::int64_t>() >= 0);
  // The test is on the stored number type, so 60.0 is refused like 60.5, because JSON parses both
  // as floating point.
  if (!whole_and_not_negative) {
    reject(key, "a non-negative whole number");
    return 0;
  }
  return value->get<std::uint64_t>();
}

std::optional<double> ArgReader::optional_real(const char* key) {
  const Json* value = find(key, false);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_number()) {
    reject(key, "a number or null");
    return std::nullopt;
  }
  return value->get<double>();
}

Json ArgReader::optional_object(const char* key) {
  const Json* value = find(key, false);
  // Callers get an empty object here, so they can look up keys without testing for absence.
  if (value == nullptr || value->is_null()) return Json::object();
  if (!value->is_object()) {
    reject(key, "an object or null");
    return Json::object();
  }
  return *value;
}

}  // namespace nuv
