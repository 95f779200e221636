// The settings manager's set-up (reading "Sectors" and each row) and shut-down
// (writing them back) on a settings file of about 1 MB, as the program runs
// them. Each iteration also times a bare step over the same bytes: reading the
// file whole and finding its lines, or writing it to a new file, syncing it and
// renaming it into place; the counters give the bare time and the ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/BenchTiming.h"
#include "classlib/SettingsFile.h"
#include "runtime/Profile.h"

namespace {

std::string Dir() {
  static const std::string dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  return dir;
}

const std::string kFile = Dir() + "/qel.INI";

// Rows absent (0): "Sectors=4096" and 262,000 small sections after it, so
// that the set-up looks up 4,096 rows that are not there and the shut-down adds
// them all. Rows present (1): the 4,096 rows, then small sections up to about
// the same size; the shut-down finds every row as it was and writes nothing.
std::string Fixture(bool rowsPresent) {
  std::string content = "[__Dont_Touch_Me__]\nSectors=4096\n";
  if (rowsPresent) {
    for (int r = 1; r <= 4096; ++r) {
      content += "Sectors_" + std::to_string(r) + "=family,item,type\n";
    }
  }
  const size_t sections = rowsPresent ? (1048000 - content.size()) / 4 : 262000;
  for (size_t s = 0; s < sections; ++s) content += "[x]\n";
  if (content.size() > ProfileFile::kMaxBytes) std::abort();
  return content;
}

void WriteFixture(const std::string& content) {
  std::ofstream(kFile, std::ios::binary | std::ios::trunc) << content;
}

size_t BareRead() {
  std::ifstream in(kFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string content = s.str();
  return static_cast<size_t>(std::count(content.begin(), content.end(), '\n'));
}

void BareWrite(const std::string& content) {
  const std::string temp = kFile + ".bare";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
      fsync(fd) != 0 || close(fd) != 0 || rename(temp.c_str(), kFile.c_str()) != 0) {
    std::abort();
  }
}

void BM_SettingsSetUp(benchmark::State& state) {
  const std::string content = Fixture(state.range(0) != 0);
  WriteFixture(content);
  double ours = 0;
  double bare = 0;
  for (auto _ : state) {
    auto start = BenchClock::now();
    SettingsFile settings;
    SettingsSetUp(settings, kFile);
    const double o = SecondsSince(start);
    if (settings.SECTORS()->size() != 4096) {
      state.SkipWithError("wrong number of rows");
      break;
    }
    start = BenchClock::now();
    benchmark::DoNotOptimize(BareRead());
    bare += SecondsSince(start);
    ours += o;
    state.SetIterationTime(o);
  }
  state.counters["bytes"] = static_cast<double>(content.size());
  ReportRatio(state, ours, bare);
}
BENCHMARK(BM_SettingsSetUp)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SettingsShutDown(benchmark::State& state) {
  const std::string content = Fixture(state.range(0) != 0);
  double ours = 0;
  double bare = 0;
  size_t written = 0;
  for (auto _ : state) {
    WriteFixture(content);
    SettingsFile settings;
    SettingsSetUp(settings, kFile);
    auto start = BenchClock::now();
    SettingsShutDown(settings);
    const double o = SecondsSince(start);
    written = std::filesystem::file_size(kFile);
    std::string after(written, '\0');
    std::ifstream(kFile, std::ios::binary)
        .read(after.data(), static_cast<std::streamsize>(written));
    start = BenchClock::now();
    BareWrite(after);
    bare += SecondsSince(start);
    ours += o;
    state.SetIterationTime(o);
  }
  state.counters["bytes"] = static_cast<double>(written);
  ReportRatio(state, ours, bare);
}
BENCHMARK(BM_SettingsShutDown)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
