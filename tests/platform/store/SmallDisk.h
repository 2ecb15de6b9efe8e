#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace store_test {

// A small tmpfs mounted on a folder, to be filled to the last byte and freed again: a real full
// disk under the real store. Mounting needs root; `mounted()` says whether it worked.
class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path at, const char* size = "1m") : at_(std::move(at)) {
    std::filesystem::create_directories(at_);
    mounted_ =
        ::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + std::string(size)).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& path() const { return at_; }

  // Writes a filler file until no byte more fits.
  void Fill() {
    std::FILE* filler = std::fopen((at_ / "filler").c_str(), "ab");
    if (!filler) return;
    std::vector<char> block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
    // The last partial block may leave a few bytes: take them too.
    filler = std::fopen((at_ / "filler-tail").c_str(), "ab");
    if (!filler) return;
    while (std::fputc('x', filler) != EOF && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  void Free() {
    std::error_code ec;
    std::filesystem::remove(at_ / "filler", ec);
    std::filesystem::remove(at_ / "filler-tail", ec);
  }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace store_test
