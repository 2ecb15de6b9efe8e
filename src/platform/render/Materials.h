#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/Material.h"
#include "platform/render/MaterialLibrary.h"

namespace engine {

// The process-wide shared materials and their definitions in assets/materials/*.json, one
// material per file (comments allowed):
//   {"name": "Sky", "color": [r, g, b, a], "emission": [r, g, b], "color2": "#RRGGBB",
//    "transparent": false, "unlit": true, "rim": 0.4, "doubleSided": false}
// Only "name" is required; the other keys keep the defaults of a new Material. Colours are 3 or 4
// numbers in [0, 1] or "#RRGGBB" / "#RRGGBBAA"; "color" is "_Color", "emission"
// "_EmissionColor", "color2" "_Color2" (the sky's top colour) and "rim" "_Rim".
// Errors read "<file>: <JSON pointer>: <reason>".
struct Materials {
  // Starts (and is reset to) empty; the app fills it from the assets at start-up.
  static MaterialLibrary& Library();

  // Builds one material from its definition; null with the reason in `error`.
  static std::shared_ptr<Material> FromJson(const nlohmann::json& definition,
                                            const std::string& file, std::string& error);
  // Adds the material of one file to the library; false, with nothing added, when the file
  // does not read or its name is already taken.
  static bool LoadFile(const std::filesystem::path& file, std::string& error);
  // Adds every *.json file of the folder, in name order; when any file fails, nothing is added
  // and `error` names the file. A missing folder is an error too.
  static bool LoadDirectory(const std::filesystem::path& folder, std::string& error);
};

}  // namespace engine
