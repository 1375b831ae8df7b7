/*
 * Reads hardware descriptions from small fake file trees, so the expected values do not depend on
 * the machine. Each test writes the etc, proc and sys files it needs below a temporary root and
 * passes that root to HardwareInfo::Read. The last test reads the real system instead and can only
 * check loosely.
 */
#include "Engine/Device/HardwareInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class HardwareInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        root = fs::temp_directory_path() / ("velmora-hardware-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind, since a stray file
        // would change what is read.
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::map<std::string, std::string>& files) {
        for (const auto& [path, text] : files) {
            fs::create_directories((root / path).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before Read looks for it.
            std::ofstream(root / path) << text;
        }
    }
    fs::path root;
};

TEST_F(HardwareInfoTest, ReadsAPcDescription) {
    Write({{"etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"},
           {"proc/meminfo", "MemTotal:       16318412 kB\nMemFree:         1000 kB\n"},
           {"proc/cpuinfo", "processor\t: 0\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 2893.204\n\n"
                            "processor\t: 1\nmodel name\t: Example CPU 3000\ncpu MHz\t\t: 1200.000\n"},
           {"sys/devices/virtual/dmi/id/product_name", "Example Laptop 14\n"}});
    const Engine::HardwareInfo info = Engine::HardwareInfo::Read(root);
    EXPECT_EQ(info.model, "Example Laptop 14");
    EXPECT_EQ(info.osVersion, "Debian GNU/Linux 12 (bookworm)");
    // 16318412 kB / 1024 is 15935.9, and the fraction is dropped.
    EXPECT_EQ(info.memoryMb, 15935);
    EXPECT_EQ(info.processorCount, 2);
    EXPECT_EQ(info.processorType, "Example CPU 3000");
    // Taken from the first processor's 2893.204 MHz, not from the 1200 of the second.
    EXPECT_EQ(info.processorFrequencyMhz, 2893);
}

TEST_F(HardwareInfoTest, ReadsABoardWithoutModelNameOrMhzLines) {
    Write({{"proc/cpuinfo", "processor\t: 0\nBogoMIPS\t: 108.00\n\nprocessor\t: 1\n\nprocessor\t: 2\n\n"
                            "processor\t: 3\nHardware\t: Example SoC\n"},
           {"sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "1800000\n"},
           {"proc/meminfo", "MemTotal: garbage\n"}});
    const Engine::HardwareInfo info = Engine::HardwareInfo::Read(root);
    EXPECT_EQ(info.processorCount, 4);
    EXPECT_EQ(info.processorType, "Example SoC");
    // With no MHz line the value comes from cpufreq, which counts in kHz: 1800000 / 1000.
    EXPECT_EQ(info.processorFrequencyMhz, 1800);
    // A number that cannot be parsed counts as unknown, the same as a missing file.
    EXPECT_EQ(info.memoryMb, 0);
    EXPECT_EQ(info.osVersion, "");
}

TEST_F(HardwareInfoTest, NothingReadableGivesZerosAndEmptyTexts) {
    const Engine::HardwareInfo info = Engine::HardwareInfo::Read(root / "missing");
    EXPECT_EQ(info.model, "");
    EXPECT_EQ(info.osVersion, "");
    EXPECT_EQ(info.memoryMb, 0);
    EXPECT_EQ(info.processorCount, 0);
    EXPECT_EQ(info.processorFrequencyMhz, 0);
    EXPECT_EQ(info.processorType, "");
}

// Leaves out processor type and frequency, and needs a system whose version text contains "Linux".
TEST_F(HardwareInfoTest, ThisMachineDescribesItself) {
    const Engine::HardwareInfo info = Engine::HardwareInfo::Read();
    EXPECT_FALSE(info.model.empty());
    EXPECT_NE(info.osVersion.find("Linux"), std::string::npos) << info.osVersion;
    EXPECT_GT(info.memoryMb, 0);
    EXPECT_GT(info.processorCount, 0);
}

} // namespace
