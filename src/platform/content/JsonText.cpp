#include "platform/content/JsonText.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// "line L, column C" of a byte offset, both counted from 1.
std::string Place(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The offset of the bracket that goes past the nesting limit; strings and comments are skipped.
// The parser does not say where it stood when the builder stopped it, so this finds the place.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const size_t close = text.find("*/", i + 2);
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its "[json.exception...] " prefix and its own position text.
std::string Reason(const std::string& what) {
  std::string reason = what;
  if (reason.rfind("[json.exception.", 0) == 0)
    if (size_t close = reason.find("] "); close != std::string::npos)
      reason = reason.substr(close + 2);
  if (reason.rfind("parse error at ", 0) == 0)
    if (size_t colon = reason.find(": "); colon != std::string::npos)
      reason = reason.substr(colon + 2);
  return reason;
}

// Builds the document like the library's own parser, but records the first failure with its
// place instead of throwing, and stops at the nesting limit.
class Builder {
 public:
  explicit Builder(Json& result) : dom_(result, /*allow_exceptions=*/false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool value) { return dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return dom_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return dom_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const std::string& text) {
    return dom_.number_float(value, text);
  }
  bool string(std::string& value) { return dom_.string(value); }
  bool binary(Json::binary_t& value) { return dom_.binary(value); }
  bool start_object(std::size_t size) { return Deeper() && dom_.start_object(size); }
  bool key(std::string& value) { return dom_.key(value); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t size) { return Deeper() && dom_.start_array(size); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& exception) {
    if (error_.empty()) {
      // A number out of range is reported after it has been read: point at its start.
      offset_ = std::is_same_v<Exception, Json::out_of_range> && position >= token.size()
                    ? position - token.size()
                    : position;
      error_ = Reason(exception.what());
    }
    return false;
  }

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  size_t offset() const { return offset_; }
  bool tooDeep() const { return tooDeep_; }
  void SetOffset(size_t offset) { offset_ = offset; }

 private:
  bool Deeper() {
    if (++depth_ <= kMaxJsonNesting) return true;
    tooDeep_ = true;
    error_ = "arrays and objects are nested more than " + std::to_string(kMaxJsonNesting) +
             " levels deep";
    return false;
  }

  DomBuilder dom_;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::string error_;
  size_t offset_ = 0;
};

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string& error) {
  Json result;
  Builder builder(result);
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  bool parsed = false;
  try {
    parsed = Json::sax_parse(begin, end, &builder, nlohmann::json::input_format_t::json,
                             /*strict=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    // The builder returns instead of throwing; this only guards the library's own checks.
    error = Reason(e.what());
    return std::nullopt;
  }
  if (parsed && !builder.failed()) return result;
  if (builder.failed() && builder.tooDeep()) builder.SetOffset(TooDeepAt(text));
  error = builder.failed() ? Place(text, builder.offset()) + ": " + builder.error()
                           : "the document could not be read";
  return std::nullopt;
}

std::optional<std::string> ReadContentText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::string text(ec ? 0 : static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (in) {
    // The file grew since it was measured (or could not be): the rest of it.
    std::ostringstream rest;
    rest << in.rdbuf();
    text += std::move(rest).str();
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace engine
