// Runs quobble-headless as a child process and collects its trace.
#pragma once

#include <string>
#include <vector>

namespace quobble::test {

struct HeadlessResult {
    int exit_code = -1;
    std::vector<std::string> trace;  // stdout, one entry per line
};

// `arguments` are appended to the runner's path; `--trace` is always passed.
HeadlessResult run_headless(const std::vector<std::string>& arguments, const std::string& input_script = "");

// The tick number of the first trace line that ends with `text` (after the
// tick), or -1.
long first_tick_of(const HeadlessResult& result, const std::string& text, long from_tick = 0);

}  // namespace quobble::test
