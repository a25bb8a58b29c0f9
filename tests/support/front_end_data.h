// A small but complete data folder for the intro and the menu: plain pictures,
// one-sample sounds and texts that name themselves.
#pragma once

#include "support/fixture_files.h"

namespace quobble::test {

void write_front_end_data(const TempFolder& folder);

}  // namespace quobble::test
