/*
 * Builds a shell command for the headless runner, reads its standard output line by line into the
 * trace and returns that with the exit code. An input script goes through a temporary file that
 * must exist before the child starts and stay until it has ended. The search function then works
 * on the collected lines alone.
 */
#include "support/headless_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quobble::test {

namespace {

// Single quotes stop the shell from interpreting anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string temporary_path(const char* suffix) {
    static int made = 0;  // several runs per test process; tests run as separate processes
    auto dir = std::filesystem::temp_directory_path();
    const std::string name = "quobble-input-" + std::to_string(getpid()) + "-" + std::to_string(made++) + suffix;
    return (dir / name).string();
}

}  // namespace

HeadlessResult run_headless(const std::vector<std::string>& arguments, const std::string& input_script) {
    std::string command = quote(QUOBBLE_HEADLESS_PATH) + " --trace";
    std::string input_path;
    if (!input_script.empty()) {
        input_path = temporary_path(".txt");
        // The unnamed stream is closed at the end of this statement, so the script is fully
        // written before the child opens it.
        std::ofstream(input_path) << input_script;
        command += " --input ";  // appended in two steps: see below
        command += quote(input_path);
    }
    // Appended in two steps: " " + quote(...) sets off GCC 12's false -Wrestrict at -O3.
    for (const std::string& argument : arguments) {
        command += ' ';
        command += quote(argument);
    }
    command += " 2>/dev/null";
    HeadlessResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::string line;
    // Kept as an int, since a char could not tell the byte 0xFF from EOF.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            result.trace.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Waits for the child to end, which is why the input file is removed only afterwards.
    const int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!input_path.empty()) std::filesystem::remove(input_path);
    return result;
}

long first_tick_of(const HeadlessResult& result, const std::string& text, long from_tick) {
    for (const std::string& line : result.trace) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const long tick = std::strtol(line.c_str(), nullptr, 10);
        // Everything after the first space must equal the text: "12 key 5" is found by "key 5" but
        // not by "5".
        if (tick >= from_tick && line.compare(space + 1, std::string::npos, text) == 0) return tick;
    }
    return -1;
}

}  // namespace quobble::test
