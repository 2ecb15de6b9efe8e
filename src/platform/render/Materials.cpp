/*
 * Reads materials from JSON and adds them to the shared library. A file goes through ReadFile,
 * which parses the text, and FromJson, which checks each key and builds the material; the library
 * is touched only after that succeeds. LoadFile adds a single material, while LoadDirectory reads
 * a whole folder first and then adds everything. Failures put a message in `error` and come back
 * as null or false.
 */
#include "platform/render/Materials.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/JsonText.h"
#include "platform/core/EngineService.h"
#include "platform/math/Color.h"

namespace engine {

namespace {

// Must contain each key that FromJson reads, since a key not listed here is rejected before its
// value is looked at.
constexpr std::array<std::string_view, 8> kKeys = {
    "name", "color", "emission", "color2", "transparent", "unlit", "rim", "doubleSided"};

// Joins file, place and reason: "a.json", "/rim" and "bad" give "a.json: /rim: bad". An empty
// pointer stands for the whole document and prints as "(document)".
std::string Fail(const std::string& file, std::string_view pointer, std::string_view reason) {
  std::string message = file;
  message += ": ";
  message += pointer.empty() ? std::string_view("(document)") : pointer;
  message += ": ";
  message += reason;
  return message;
}

// A colour as 3 or 4 numbers in [0, 1], or "#RRGGBB" / "#RRGGBBAA".
bool ReadColor(const nlohmann::json& value, glm::vec4& out) {
  if (value.is_string()) {
    Color color;
    if (!Color::FromHex(value.get_ref<const std::string&>().c_str(), color)) return false;
    out = {color.r, color.g, color.b, color.a};
    return true;
  }
  if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
  // Alpha starts at 1, so [1, 0.5, 0] reads as the opaque colour (1, 0.5, 0, 1).
  glm::vec4 color(1.0f);
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    const double channel = value[i].get<double>();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(channel >= 0.0 && channel <= 1.0)) return false;
    color[static_cast<int>(i)] = static_cast<float>(channel);
  }
  // Assigned only after each channel has passed, so a bad array leaves `out` untouched.
  out = color;
  return true;
}

}  // namespace

MaterialLibrary& Materials::Library() {
  return EngineService<MaterialLibrary>();
}

std::shared_ptr<Material> Materials::FromJson(const nlohmann::json& definition,
                                              const std::string& file, std::string& error) {
  if (!definition.is_object()) {
    error = Fail(file, "", "a material is a JSON object");
    return nullptr;
  }
  for (const auto& [key, value] : definition.items()) {
    // Unknown keys are errors, so a misspelt optional key is reported instead of silently leaving
    // its default.
    if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end()) {
      error = Fail(file, "/" + key,
                   "unknown key (a material has name, color, emission, color2, transparent, "
                   "unlit, rim, doubleSided)");
      return nullptr;
    }
  }
  const auto name = definition.find("name");
  if (name == definition.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = Fail(file, "/name", "a material needs a non-empty name string");
    return nullptr;
  }
  auto material = std::make_shared<Material>(name->get<std::string>());

  constexpr std::array<std::pair<std::string_view, std::string_view>, 3> colors = {{
      {"color", Material::kColor},
      {"emission", Material::kEmissionColor},
      {"color2", Material::kColor2},
  }};
  for (const auto& [key, property] : colors) {
    const auto it = definition.find(key);
    // An absent key keeps what the Material constructor set; "color2" then stays missing, as the
    // constructor does not add it.
    if (it == definition.end()) continue;
    glm::vec4 color;
    if (!ReadColor(*it, color)) {
      error = Fail(file, "/" + std::string(key),
                   "expected a colour: 3 or 4 numbers from 0 to 1, or \"#RRGGBB\"");
      return nullptr;
    }
    material->SetColor(property, color);
  }
  for (std::string_view key : {"transparent", "unlit", "doubleSided"}) {
    const auto it = definition.find(key);
    // Without the key the material keeps its default: opaque, lit and single-sided.
    if (it == definition.end()) continue;
    if (!it->is_boolean()) {
      error = Fail(file, "/" + std::string(key), "expected true or false");
      return nullptr;
    }
    const bool on = it->get<bool>();
    if (key == "transparent") material->SetMode(on ? BlendMode::Transparent : BlendMode::Opaque);
    if (key == "unlit") material->SetShading(on ? ShadingModel::Unlit : ShadingModel::Lit);
    if (key == "doubleSided") material->SetDoubleSided(on);
  }
  if (const auto rim = definition.find("rim"); rim != definition.end()) {
    // The upper bound keeps the value within float range: 1e39 is a valid double but exceeds
    // FLT_MAX, about 3.4e38, and is refused.
    if (!rim->is_number() || !(rim->get<double>() >= 0.0 && rim->get<double>() <= FLT_MAX)) {
      error = Fail(file, "/rim", "expected a number of at least 0");
      return nullptr;
    }
    material->SetFloat(Material::kRim, rim->get<float>());
  }
  return material;
}

namespace {

std::shared_ptr<Material> ReadFile(const std::filesystem::path& path, std::string& error) {
  const std::string file = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = Fail(file, "", "the file cannot be opened");
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  const std::optional<nlohmann::json> definition = ParseJsonText(text.str(), why);
  if (!definition) {
    error = Fail(file, "", "not valid JSON: " + why);
    return nullptr;
  }
  return Materials::FromJson(*definition, file, error);
}

}  // namespace

bool Materials::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::shared_ptr<Material> material = ReadFile(file, error);
  if (!material) return false;
  // Add receives a copy of the pointer, so the material is still there to name in the message when
  // its name is taken.
  if (!Library().Add(material)) {
    error = Fail(file.string(), "/name",
                 "a material named \"" + material->Name() + "\" is already loaded");
    return false;
  }
  return true;
}

bool Materials::LoadDirectory(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  if (!std::filesystem::is_directory(folder, code)) {
    error = folder.string() + ": no such materials folder";
    return false;
  }
  std::vector<std::filesystem::path> files;
  // Passing `code` makes a folder that cannot be opened yield no entries instead of throwing; the
  // check after the loop reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  if (code) {
    error = folder.string() + ": the folder cannot be read (" + code.message() + ")";
    return false;
  }
  // Directory order is unspecified, so sorting makes it repeatable which file is read first and
  // which error is reported.
  std::sort(files.begin(), files.end());

  // Everything is read before anything is added, so a bad file leaves the library as it was.
  std::vector<std::pair<std::filesystem::path, std::shared_ptr<Material>>> loaded;
  for (const auto& file : files) {
    std::shared_ptr<Material> material = ReadFile(file, error);
    if (!material) return false;
    // The library does not hold this folder's materials yet, so clashes between its files have to
    // be found here, where both files can be named.
    for (const auto& [other, earlier] : loaded) {
      if (earlier->Name() == material->Name()) {
        error = Fail(file.string(), "/name",
                     "the name \"" + material->Name() + "\" is also used by " + other.string());
        return false;
      }
    }
    if (Library().Contains(material->Name())) {
      error = Fail(file.string(), "/name",
                   "a material named \"" + material->Name() + "\" is already loaded");
      return false;
    }
    loaded.emplace_back(file, std::move(material));
  }
  // Names were checked against each other and against the library above, so each Add is expected
  // to find its name free and the result is not tested.
  for (auto& entry : loaded) Library().Add(std::move(entry.second));
  return true;
}

}  // namespace engine
