#pragma once
#include <filesystem>
#include <string>

namespace Engine {

// What the machine says about itself, for reports. Each value is 0 or "" when its source cannot
// be read; reading never fails.
struct HardwareInfo {
    std::string model;     // the board's product name, else the machine kind ("x86_64")
    std::string osVersion; // the distribution's pretty name and the kernel ("Debian 12 (Linux 6.1.0)")
    int memoryMb = 0;
    int processorCount = 0;
    int processorFrequencyMhz = 0; // the highest the first core reaches, else its current one
    std::string processorType;

    // Read from /etc/os-release, uname, /proc/meminfo, /proc/cpuinfo and /sys. root prefixes the
    // file paths (tests give a folder of sample files); uname is only asked when root is "/".
    static HardwareInfo Read(const std::filesystem::path& root = "/");
};

} // namespace Engine
