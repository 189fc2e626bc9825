#pragma once
// Packing a project folder into one ".nuv" package (a ZIP archive) and unpacking
// a package into a project folder.
#include <string>

#include "../result.hpp"

namespace nuv {

struct PackProjectArgs {
  std::string dir;
  std::string dst;
};
struct UnpackProjectArgs {
  std::string src;
  std::string dstDir;
};

Status pack_project(const PackProjectArgs&);
Status unpack_project(const UnpackProjectArgs&);

}  // namespace nuv
