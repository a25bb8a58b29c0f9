// Where the running program file lies, and a standard output that writes
// bytes as they are: what the programs need to find their data folder and to
// write traces that compare byte for byte between systems.
#pragma once

#include <string>

namespace quobble {

// The folder of the program file, in UTF-8, with its trailing '/' (or '\' on
// Windows); empty when the system cannot say.
std::string program_folder();

// On Windows, standard output would turn every "\n" into "\r\n"; this switches
// it to bytes as written. Elsewhere there is nothing to do.
void use_binary_stdout();

}  // namespace quobble
