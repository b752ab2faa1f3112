// The error log: one line per message, to stderr unless a test installs its own sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    Log();
    explicit Log(Sink sink) : _sink(std::move(sink)) {}

    void Error(std::string_view message);
    /// A log that keeps its lines, for tests.
    static Log Capturing(std::vector<std::string>& lines);

private:
    Sink _sink;
};

} // namespace host
