/*
 * Builds a description of the machine from Linux text files under a given root, adding uname's
 * answers for the real root. Read fills the result field by field, while small helpers trim lines,
 * find named fields and parse numbers. A file that cannot be opened simply reads as empty text or
 * a missing field, which leads to a fallback source or leaves the value empty or 0.
 */
#include "Engine/Device/HardwareInfo.h"

#include <sys/utsname.h>

#include <charconv>
#include <fstream>
#include <optional>

namespace Engine {
namespace {

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string FirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// "Name<sep>value" lines: the value of the first line whose name is name.
std::optional<std::string> Field(const std::filesystem::path& file, const std::string& name, char separator) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Only the first separator splits the line, so the value may contain further ones.
        const auto at = line.find(separator);
        if (at != std::string::npos && Trim(line.substr(0, at)) == name) return Trim(line.substr(at + 1));
    }
    return std::nullopt;
}

// The leading number of text (digits, optionally a fraction), truncated; 0 when none.
long long Leading(const std::string& text) {
    double value = 0;
    // Parsing stops at the first character that is not part of the number, so "8192000 kB" gives
    // 8192000 and "2893.202" ends up as 2893.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() && value > 0 ? static_cast<long long>(value) : 0;
}

std::string Unquoted(std::string text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

} // namespace

HardwareInfo HardwareInfo::Read(const std::filesystem::path& root) {
    HardwareInfo info;
    // The paths passed in have no leading slash: an absolute right-hand side would replace root
    // instead of extending it.
    const auto at = [&](const char* path) { return root / path; };
    std::string machine, kernel, system;
    if (root == "/") {
        utsname names{};
        if (uname(&names) == 0) {
            machine = names.machine;
            kernel = names.release;
            system = names.sysname;
        }
    }

    info.model = FirstLine(at("sys/devices/virtual/dmi/id/product_name"));
    if (info.model.empty()) info.model = machine;

    std::string os = Unquoted(Field(at("etc/os-release"), "PRETTY_NAME", '=').value_or(""));
    // The space is added only after a distribution name, so without one the text is just "(Linux
    // 6.1.0)".
    if (!kernel.empty()) os += (os.empty() ? "" : " ") + std::string("(") + system + " " + kernel + ")";
    info.osVersion = os;

    // The file counts in kB: 8192000 becomes 8000 MB.
    if (auto total = Field(at("proc/meminfo"), "MemTotal", ':'))
        info.memoryMb = static_cast<int>(Leading(*total) / 1024);

    std::ifstream cpus(at("proc/cpuinfo"));
    // Each logical processor has its own "processor" line, so counting those lines counts the
    // processors.
    for (std::string line; std::getline(cpus, line);)
        if (Trim(line.substr(0, line.find(':'))) == "processor") ++info.processorCount;
    info.processorType = Field(at("proc/cpuinfo"), "model name", ':').value_or("");
    if (info.processorType.empty())
        info.processorType = Field(at("proc/cpuinfo"), "Hardware", ':').value_or("");
    // This file is in kHz, so 4200000 becomes 4200 MHz; the fallback field is already in MHz.
    const long long maxKhz = Leading(FirstLine(at("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
    info.processorFrequencyMhz =
        maxKhz > 0 ? static_cast<int>(maxKhz / 1000)
                   : static_cast<int>(Leading(Field(at("proc/cpuinfo"), "cpu MHz", ':').value_or("")));
    return info;
}

} // namespace Engine
