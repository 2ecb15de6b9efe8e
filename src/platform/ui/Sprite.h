#pragma once

#include <string>
#include <string_view>

namespace engine {

// What an Image draws inside its rectangle.
struct Sprite {
  enum class Kind {
    None,         // the plain rectangle
    RoundedRect,  // a rectangle with round corners of `cornerRadius` canvas units
    Circle,       // the ellipse filling the rectangle
    File,         // the PNG picture `file` under assets/ui
  };

  Kind kind = Kind::None;
  std::string file;
  float cornerRadius = 24.0f;

  static Sprite None() { return {}; }
  static Sprite RoundedRect(float radius = 24.0f) { return {Kind::RoundedRect, {}, radius}; }
  static Sprite Circle() { return {Kind::Circle, {}, 24.0f}; }
  static Sprite File(std::string name) { return {Kind::File, std::move(name), 24.0f}; }

  // From its name in content: "" (none), "RoundedRect", "RoundedRect:32", "Circle", or the name
  // of a picture ("coin", "coin.png"). False, with the reason, for a name that is none of these.
  static bool FromName(std::string_view name, Sprite& out, std::string& error);
  std::string Name() const;
};

}  // namespace engine
