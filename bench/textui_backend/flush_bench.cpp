// The cost of flush for an 80 x 50 screen: every cell changed, and nothing changed.
// Once into /dev/null through the screen writer (the work of diffing and encoding),
// once through the whole Terminal backend into a pseudo-terminal that is read empty
// by a second thread (the write system calls of a real terminal included).
#include <benchmark/benchmark.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

#include "textui/backend/key_decoder.h"
#include "textui/backend/screen_writer.h"
#include "textui/backend/terminal_backend.h"

namespace {

using namespace textui;

// Times the output path at two levels, ScreenWriter rendering into a string and TerminalBackend
// writing to a pseudo-terminal, and then the key decoder on a fixed input. The flush benchmarks
// build their pictures with sampleScreen and send one of them before the timed loop, so that the
// first timed flush already has a known predecessor. After that the changed runs alternate between
// two screens, while the unchanged runs repeat the one already sent.
constexpr int kWidth = 80, kHeight = 50;

// Two screens that differ in every cell: a desktop pattern and framed text windows
// with a few colours each, as the program's screens are.
ScreenBuffer sampleScreen(int variant) {
  ScreenBuffer s(kWidth, kHeight);
  s.fill(Rect(0, 0, kWidth, kHeight), Cell{static_cast<std::uint8_t>(variant ? 0xB1 : 0xB0), 0x17});
  // The seed depends on variant alone, so each run draws the same letters and the results stay
  // comparable.
  std::mt19937 rng(static_cast<unsigned>(variant + 1));
  for (int w = 0; w < 4; ++w) {
    int x0 = w * 20, y0 = 2 + w * 3;
    // The sum belongs to the second branch: variant 0 gives the windows 0x70 to 0x73, variant 1
    // gives all four 0x1F.
    std::uint8_t attr = static_cast<std::uint8_t>(variant ? 0x1F : 0x70 + w);
    s.fill(Rect(x0, y0, x0 + 20, y0 + 30), Cell{' ', attr});
    for (int y = y0 + 1; y < y0 + 29; ++y)
      for (int x = x0 + 1; x < x0 + 19; ++x)
        s.at(x, y) = Cell{static_cast<std::uint8_t>('A' + rng() % 26 + (variant ? 32 : 0)), attr};
  }
  return s;
}

void makeAllDiffer(ScreenBuffer& a, const ScreenBuffer& b) {
  // Only a is altered. Flipping the lowest bit is enough to part two equal cells: 'A' (0x41)
  // becomes 0x40.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (a.at(x, y) == b.at(x, y)) a.at(x, y).ch = static_cast<std::uint8_t>(a.at(x, y).ch ^ 0x01);
}

TerminalCaps xtermCaps() {
  TerminalCaps caps = TerminalCaps::ansi();
  int fd = ::open("/dev/null", O_WRONLY);
  // The terminal type is named here and the descriptor is /dev/null, so the terminal the benchmark
  // is started from plays no part.
  loadTerminfoCaps("xterm-256color", fd, caps);
  ::close(fd);
  return caps;
}

void writeAll(int fd, const std::string& s) {
  std::size_t done = 0;
  // write may take only part of the data, so the loop goes on from done. An error or a zero return
  // ends it silently with the rest unsent.
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void BM_WriterFlushAllChanged(benchmark::State& state) {
  TerminalCaps caps = xtermCaps();
  ScreenWriter writer(caps, ColourDepth::sixteen);
  ScreenBuffer screens[2] = {sampleScreen(0), sampleScreen(1)};
  makeAllDiffer(screens[0], screens[1]);
  int sink = ::open("/dev/null", O_WRONLY);
  std::string out;
  // The writer has now seen screens[1], so the loop has to start with screens[0]; otherwise its
  // first flush would find nothing changed.
  writer.render(screens[1], Point{kWidth, kHeight}, out);
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    out.clear();
    writer.render(screens[i], Point{kWidth, kHeight}, out);
    writeAll(sink, out);
    bytes += out.size();
    i ^= 1;
  }
  ::close(sink);
  state.counters["bytes/flush"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriterFlushAllChanged);

void BM_WriterFlushUnchanged(benchmark::State& state) {
  TerminalCaps caps = xtermCaps();
  ScreenWriter writer(caps, ColourDepth::sixteen);
  ScreenBuffer screen = sampleScreen(0);
  int sink = ::open("/dev/null", O_WRONLY);
  std::string out;
  writer.render(screen, Point{kWidth, kHeight}, out);
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    writer.render(screen, Point{kWidth, kHeight}, out);
    writer.placeCursor(Point{10, 10}, true, true, Point{kWidth, kHeight}, out);
    // With nothing to send there is no system call, and the iteration measures the comparison
    // alone.
    if (!out.empty()) writeAll(sink, out);
    bytes += out.size();
  }
  ::close(sink);
  state.counters["bytes/flush"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriterFlushUnchanged);

// A pseudo-terminal whose master side a thread reads empty, like a terminal emulator.
class DrainedPty {
 public:
  DrainedPty() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master_);
    ::unlockpt(master_);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_col = kWidth;
    // The size is set before a backend opens the slave, so one that asks the terminal finds 80 x
    // 50.
    ws.ws_row = kHeight;
    ::ioctl(master_, TIOCSWINSZ, &ws);
    // Without a reader the kernel's buffer would fill up and writes to the slave would block.
    reader_ = std::thread([this] {
      char buf[65536];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        // The 20 ms timeout bounds how long the destructor waits for the thread to notice stop_.
        if (::poll(&p, 1, 20) > 0 && ::read(master_, buf, sizeof buf) <= 0) break;
      }
    });
  }
  ~DrainedPty() {
    stop_ = true;
    // The thread still uses master_, so it must have ended before the descriptors are closed.
    reader_.join();
    ::close(slave_);
    ::close(master_);
  }
  int slave() const { return slave_; }

 private:
  int master_ = -1, slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

void flushThroughBackend(benchmark::State& state, bool changed) {
  DrainedPty pty;
  TerminalOptions options;
  options.inputFd = options.outputFd = pty.slave();
  options.term = "xterm-256color";
  // Declared after pty, the backend is destroyed first, while the slave is still open and being
  // read.
  auto backend = TerminalBackend::open(options);
  if (!backend) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  ScreenBuffer screens[2] = {sampleScreen(0), sampleScreen(1)};
  makeAllDiffer(screens[0], screens[1]);
  backend->flush(screens[1]);
  int i = 0;
  for (auto _ : state) {
    backend->flush(screens[changed ? i : 1]);
    i ^= 1;
  }
}

void BM_TerminalFlushAllChanged(benchmark::State& state) { flushThroughBackend(state, true); }
void BM_TerminalFlushUnchanged(benchmark::State& state) { flushThroughBackend(state, false); }
BENCHMARK(BM_TerminalFlushAllChanged);
BENCHMARK(BM_TerminalFlushUnchanged);

// Decoding typed input: a mix of characters, cursor keys, function keys and mouse reports.
void BM_DecodeInput(benchmark::State& state) {
  const std::string input =
      "Termin am Montag \xc3\xa4\xc3\xb6\xc3\xbc\x1b[A\x1b[B\x1b[15;2~\x1b[1;5D\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m\r";
  KeyDecoder decoder;
  std::vector<Event> out;
  KeyDecoder::Millis now = 0;
  for (auto _ : state) {
    out.clear();
    // The input ends with a plain \r, outside any escape sequence, so each pass begins at a
    // sequence boundary.
    decoder.feed(input, now += 1000, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_DecodeInput);

}  // namespace

BENCHMARK_MAIN();
