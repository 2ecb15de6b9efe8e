// Writing a 540 x 960 screenshot of the first level as the game does (`WritePng`: zlib at its
// fastest level, one row filter, written to a file and renamed into place), next to the encoder
// it replaced (stb's PNG writer at level 2 with its per-row filter search, into memory only).
// Run with --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/PngWriter.h"
#include "support/SourceTree.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

// The screenshot as the GL read-back gives it: RGBA, bottom row first.
engine::PixelBuffer Screenshot() {
  const std::string file =
      std::string(testing_support::kSourceAssetsDir) + "/../docs/screenshots/perf-after.png";
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgba = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!rgba) return {};
  engine::PixelBuffer pixels(width, height);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.Data() + static_cast<std::size_t>(height - 1 - y) * row,
                rgba + static_cast<std::size_t>(y) * row, row);
  stbi_image_free(rgba);
  return pixels;
}

void BM_WritePng(benchmark::State& state) {
  const engine::PixelBuffer pixels = Screenshot();
  if (pixels.Empty()) return state.SkipWithError("no screenshot to write");
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "png_write_bench.png";
  std::string error;
  for (auto _ : state)
    if (!engine::WritePng(pixels, path, error)) return state.SkipWithError(error.c_str());
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

void BM_StbPngLevel2(benchmark::State& state) {
  const engine::PixelBuffer pixels = Screenshot();
  if (pixels.Empty()) return state.SkipWithError("no screenshot to write");
  const int width = pixels.Width(), height = pixels.Height();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  std::vector<unsigned char> encoded;
  for (auto _ : state) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
          rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3 + c] = pixels.At(x, y)[c];
    encoded.clear();
    stbi_write_png_compression_level = 2;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
          auto* out = static_cast<std::vector<unsigned char>*>(context);
          out->insert(out->end(), static_cast<unsigned char*>(data),
                      static_cast<unsigned char*>(data) + size);
        },
        &encoded, width, height, 3, rgb.data(), width * 3);
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["bytes"] = static_cast<double>(encoded.size());
}
BENCHMARK(BM_StbPngLevel2)->Unit(benchmark::kMillisecond);

}  // namespace
