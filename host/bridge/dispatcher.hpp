#pragma once
// The product's command table. Shell-independent: the GTK window, the test
// bridge and `nuv invoke` all come through here, so tests of one test the others.
#include <string>
#include <string_view>

#include "command_table.hpp"
#include "platform/opener.hpp"

namespace nuv {

/** Every command the page may invoke; the ones that hand files to other applications use `opener`. */
CommandTable command_table(Opener& opener);

/** The text for a name that is in no table. */
std::string command_not_found(std::string_view name);

}  // namespace nuv
