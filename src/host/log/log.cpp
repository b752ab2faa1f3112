// Writing log lines to stderr or to a sink a test installs.
#include "host/log/log.hpp"

#include <cstdio>

namespace host {

Log::Log()
    : _sink([](std::string_view line) {
          std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
          std::fflush(stderr);
      }) {}

void Log::Error(std::string_view message) {
    if (_sink)
        _sink(message);
}

Log Log::Capturing(std::vector<std::string>& lines) {
    return Log([&lines](std::string_view line) { lines.emplace_back(line); });
}

} // namespace host
