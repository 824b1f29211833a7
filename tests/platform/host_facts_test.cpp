// The machine facts of the system information, from texts as the kernel and the
// distribution write them.
#include "platform/host_facts.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The parsers are given fixed texts in the form of /proc/meminfo, /proc/self/status, /proc/cpuinfo
// and os-release, and each fills its own fields of a HostFacts handed in by the caller. Several
// can therefore work on one object in turn, as the memory test does. The last test asks
// hostFacts() about the running machine, where only the presence of values can be checked.
TEST(HostFacts, MemoryOfTheMachineAndOfTheProcess) {
  HostFacts f;
  parseMemoryInfo("MemTotal:       16314384 kB\nMemFree:          822660 kB\nMemAvailable:   12036080 kB\n"
                  "SwapTotal:       2097148 kB\nSwapFree:        2097000 kB\n",
                  f);
  // The texts count in units of 1024 bytes. The ull suffix matters: 16314384 * 1024 is
  // 16705929216, more than 32 bits hold.
  EXPECT_EQ(f.memoryTotal, 16314384ull * 1024);
  EXPECT_EQ(f.swapTotal, 2097148ull * 1024);
  EXPECT_EQ(f.swapFree, 2097000ull * 1024);
  parseProcessStatus("Name:\tmolvenda\nVmPeak:\t   12000 kB\nVmRSS:\t    4800 kB\nVmSwap:\t       0 kB\n", f);
  EXPECT_EQ(f.residentBytes, 4800ull * 1024);
  EXPECT_EQ(f.swappedBytes, 0u);
}

TEST(HostFacts, ProcessorOfEachKindOfMachine) {
  struct Case {
    const char* cpuinfo;
    const char* processor;
  };
  // The first "model name" wins over that of later processors. Without one, "Hardware" is taken,
  // here in preference to the board's "Model", or else "cpu model". An empty value or text gives
  // an empty name.
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz\n"
       "processor\t: 1\nmodel name\t: second one\n",
       "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"},
      {"processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\nModel\t\t: Raspberry Pi 4 Model B Rev 1.4\n",
       "BCM2835"},
      {"system type\t\t: MIPS\ncpu model\t\t: MIPS 24Kc V7.4\n", "MIPS 24Kc V7.4"},
      {"processor\t: 0\nmodel name\t:\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    HostFacts f;
    parseProcessorInfo(c.cpuinfo, f);
    EXPECT_EQ(f.processor, c.processor);
  }
}

TEST(HostFacts, TheDistributionsName) {
  struct Case {
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"NAME=Alpine\nPRETTY_NAME='Alpine Linux v3.19'\n", "Alpine Linux v3.19"},
      {"PRETTY_NAME=Gentoo\n", "Gentoo"},
      {"NAME=Nothing pretty\n", "kept"},
  };
  for (const Case& c : cases) {
    HostFacts f;
    // Set beforehand to show that a text without PRETTY_NAME leaves the field alone and that NAME
    // is no substitute.
    f.operatingSystem = "kept";
    parseOsRelease(c.text, f);
    EXPECT_EQ(f.operatingSystem, c.name);
  }
}

TEST(HostFacts, DamagedNumbersGiveNothing) {
  HostFacts f;
  // A word for a number, a number beyond 64 bits, and a line without a colon.
  parseMemoryInfo("MemTotal: lots kB\nSwapTotal: 99999999999999999999999 kB\nSwapFree\n", f);
  EXPECT_EQ(f.memoryTotal, 0u);
  EXPECT_EQ(f.swapTotal, 0u) << "too big for the bytes";
}

TEST(HostFacts, ThisMachine) {
  HostFacts f = hostFacts();
  EXPECT_NE(f.kernel.find("Linux"), std::string::npos);
  EXPECT_FALSE(f.machine.empty());
  EXPECT_FALSE(f.processor.empty());
  EXPECT_GT(f.processorCount, 0);
  EXPECT_GT(f.memoryTotal, 0u);
  EXPECT_GT(f.residentBytes, 0u);
}

}  // namespace
}  // namespace platform
