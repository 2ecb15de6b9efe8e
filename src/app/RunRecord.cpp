/*
 * Saves a run as one JSON object and loads it back with strict checks. Save builds the document,
 * writes it next to the target and renames it into place. Load works in stages: ReadRecordFile
 * fetches the bytes, the parser makes a document, and Read checks it field by field. Helpers under
 * Read throw Bad with a place in the document, which Load turns into a message, so a caller gets
 * either a full record or none.
 */
#include "app/RunRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/JsonText.h"
#include "platform/input/KeyCode.h"
#include "state/SavedKeys.h"

namespace app {
namespace {

using Json = nlohmann::json;
using Type = engine::InputEvent::Type;

constexpr const char* kFormat = "brindlow run record";
// Read accepts this number only, so raising it turns away the records already written.
constexpr int kVersion = 1;
// Longest run a record may hold: about 19 days at 60 frames a second.
constexpr int kMaxFrames = 100000000;
// The largest record file read: hours of play at a few bytes an event, with room to spare.
constexpr off_t kMaxRecordBytes = 256 * 1024 * 1024;

// These names are what the file holds, used by Save through TypeName and by Read: renaming one
// makes older records fail with "unknown event type".
constexpr std::pair<Type, const char*> kTypes[] = {
    {Type::MouseDown, "MouseDown"},
    {Type::MouseUp, "MouseUp"},
    {Type::MouseMove, "MouseMove"},
    {Type::TouchDown, "TouchDown"},
    {Type::TouchMove, "TouchMove"},
    {Type::TouchUp, "TouchUp"},
    {Type::TouchCancel, "TouchCancel"},
    {Type::KeyDown, "KeyDown"},
    {Type::KeyUp, "KeyUp"},
    {Type::ReleaseAll, "ReleaseAll"},
};

const char* TypeName(Type type) {
  for (const auto& [known, name] : kTypes)
    if (known == type) return name;
  // Reached only for a type without a row in kTypes, which would load back as a mouse move.
  return "MouseMove";
}

// Reading fails with the place in the record.
struct Bad {
  // A slash path such as /events/3/0; empty means the document itself, which Load prints as "the
  // top level".
  std::string where;
  std::string what;
};

[[noreturn]] void Fail(std::string where, std::string what) {
  throw Bad{std::move(where), std::move(what)};
}

// The result points into `object`, which must outlive it. The reported place is just the key, so
// this suits members of the top level only.
const Json& Member(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) Fail(std::string("/") + key, "missing");
  return *it;
}

int64_t Whole(const Json& value, int64_t min, int64_t max, const std::string& where) {
  if (!value.is_number_integer()) Fail(where, "expected a whole number");
  // A number above 2^63-1 is held unsigned and would turn negative as int64_t (2^64-1 becomes -1),
  // so it is compared as unsigned first.
  if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max))
    Fail(where, "out of range");
  const int64_t number = value.get<int64_t>();
  if (number < min || number > max) Fail(where, "out of range");
  return number;
}

float Real(const Json& value, const std::string& where) {
  if (!value.is_number()) Fail(where, "expected a number");
  const double number = value.get<double>();
  // The limit is tested on the double, before narrowing, so the float returned is finite.
  if (!std::isfinite(number) || std::fabs(number) > 1e9) Fail(where, "out of range");
  return static_cast<float>(number);
}

RunRecord Read(const Json& doc) {
  if (!doc.is_object()) Fail("", "expected an object");
  if (!doc.contains("format") || doc["format"] != kFormat) Fail("/format", "not a run record");
  // Version 2 gets the message below, while 0 or 1001 is already refused by Whole as out of range.
  if (Whole(Member(doc, "version"), 1, 1000, "/version") != kVersion)
    Fail("/version", "a version this game cannot play back");
  RunRecord record;
  const Json& seed = Member(doc, "seed");
  // The parser holds whole numbers without a minus sign as unsigned, so negative seeds fail here;
  // the second test admits a zero held as signed.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() == 0))
    Fail("/seed", "expected a whole number from 0 to 2^64-1");
  record.seed = seed.get<uint64_t>();
  if (doc.contains("level") && !doc["level"].is_null())
    record.level = static_cast<int>(Whole(doc["level"], 1, 1000000, "/level"));
  if (doc.contains("play")) {
    if (!doc["play"].is_boolean()) Fail("/play", "expected true or false");
    record.play = doc["play"].get<bool>();
  }
  // Must be read before the frame times and events, whose checks depend on it.
  record.frames = static_cast<int>(Whole(Member(doc, "frames"), 0, kMaxFrames, "/frames"));
  const Json& settings = Member(doc, "settings");
  if (!settings.is_object()) Fail("/settings", "expected an object of saved settings");
  for (const auto& [key, value] : settings.items()) {
    // The allowed range comes from the key's own entry, so a record can bring in neither an
    // unknown setting nor a value outside its bounds.
    const auto range = game::FindSavedKey(key);
    if (!range) Fail("/settings", "\"" + key + "\" is not a saved setting");
    record.settings.emplace_back(
        key, static_cast<int>(Whole(value, range->min, range->max, "/settings/" + key)));
  }
  if (doc.contains("frameTimes")) {
    const Json& times = doc["frameTimes"];
    if (!times.is_array() || times.size() != static_cast<size_t>(record.frames))
      Fail("/frameTimes", "expected one frame time for each frame");
    for (size_t i = 0; i < times.size(); ++i) {
      const float time = Real(times[i], "/frameTimes/" + std::to_string(i));
      if (time < 0.0f || time > 1.0f) Fail("/frameTimes/" + std::to_string(i), "out of range");
      record.frameTimes.push_back(time);
    }
  }
  if (doc.contains("screens")) {
    const Json& screens = doc["screens"];
    if (!screens.is_array()) Fail("/screens", "expected an array of [frame, width, height]");
    for (size_t i = 0; i < screens.size(); ++i) {
      const std::string at = "/screens/" + std::to_string(i);
      if (!screens[i].is_array() || screens[i].size() != 3)
        Fail(at, "expected [frame, width, height]");
      record.screens.push_back({static_cast<int>(Whole(screens[i][0], 0, kMaxFrames, at + "/0")),
                                static_cast<int>(Whole(screens[i][1], 1, 16384, at + "/1")),
                                static_cast<int>(Whole(screens[i][2], 1, 16384, at + "/2"))});
    }
  }
  const Json& events = Member(doc, "events");
  if (!events.is_array()) Fail("/events", "expected an array");
  int previous = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string at = "/events/" + std::to_string(i);
    const Json& e = events[i];
    if (!e.is_array() || e.size() != 7)
      Fail(at, "expected [frame, type, x, y, button, finger, key]");
    RunRecord::Event event;
    // The lower bound is the previous event's frame, so events never go back in time but may share
    // a frame. In a run of 10 frames, an event in frame 4 must be followed by one in 4 to 9. A run
    // of 0 frames has the upper bound -1 and so admits no events.
    event.frame = static_cast<int>(Whole(e[0], previous, record.frames - 1, at + "/0"));
    previous = event.frame;
    if (!e[1].is_string()) Fail(at + "/1", "expected an event type");
    bool known = false;
    for (const auto& [type, name] : kTypes)
      if (e[1] == name) {
        event.event.type = type;
        known = true;
      }
    if (!known) Fail(at + "/1", "unknown event type");
    event.event.position = {Real(e[2], at + "/2"), Real(e[3], at + "/3")};
    event.event.button = static_cast<int>(Whole(e[4], 0, 2, at + "/4"));
    event.event.finger = static_cast<int>(Whole(e[5], 0, 63, at + "/5"));
    if (!e[6].is_string()) Fail(at + "/6", "expected a key name");
    const std::string key = e[6].get<std::string>();
    event.event.key = key.empty() ? engine::KeyCode::None : engine::KeyCodeFromName(key);
    // An empty name is how Save writes "no key", so None is an error only when a name was given.
    if (!key.empty() && event.event.key == engine::KeyCode::None) Fail(at + "/6", "unknown key");
    record.events.push_back(event);
  }
  return record;
}

// Reads the whole record into text; returns what is wrong otherwise. Only a regular file of at
// most kMaxRecordBytes is read: a device, a FIFO or a folder is refused before any read, so
// nothing can block or feed bytes without end.
std::string ReadRecordFile(const std::string& file, std::string& text) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its kind can be
  // checked. O_NOCTTY keeps a terminal device from becoming the controlling one. The checks below
  // use the open descriptor, not the path, so the file examined is the file read.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::string("the run record cannot be opened (") + std::strerror(errno) + ")";
  struct stat info {};
  std::string why;
  if (::fstat(fd, &info) != 0) {
    why = std::string("the run record cannot be read (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(info.st_mode)) {
    why = "a folder, not a run record";
  } else if (!S_ISREG(info.st_mode)) {
    why = "not a regular file, so not a run record";
  } else if (info.st_size > kMaxRecordBytes) {
    why = "larger than a run record can be (" + std::to_string(kMaxRecordBytes / (1024 * 1024)) +
          " MiB)";
  }
  char buffer[65536];
  // Setting `why` also ends the loop. The size is counted again while reading, because the file
  // can grow after fstat.
  while (why.empty()) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      why = std::string("the run record cannot be read (") + std::strerror(errno) + ")";
    } else if (text.size() + static_cast<size_t>(got) > static_cast<size_t>(kMaxRecordBytes)) {
      why = "larger than a run record can be";
    } else {
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  return why;
}

}  // namespace

bool RunRecord::Save(const std::string& file, std::string& error) const {
  Json doc = {{"format", kFormat}, {"version", kVersion}, {"seed", seed},
              {"play", play},      {"frames", frames},    {"settings", Json::object()}};
  doc["level"] = level ? Json(*level) : Json(nullptr);
  for (const auto& [key, value] : settings) doc["settings"][key] = value;
  // Left out when empty: Read wants one entry per frame, so an empty array would be refused for
  // any run with frames.
  if (!frameTimes.empty()) doc["frameTimes"] = frameTimes;
  doc["screens"] = Json::array();
  for (const ScreenSize& screen : screens)
    doc["screens"].push_back({screen.frame, screen.width, screen.height});
  Json list = Json::array();
  for (const Event& e : events)
    list.push_back({e.frame, TypeName(e.event.type), e.event.position.x, e.event.position.y,
                    e.event.button, e.event.finger,
                    e.event.key == engine::KeyCode::None
                        ? std::string()
                        : std::string(engine::KeyCodeName(e.event.key))});
  doc["events"] = std::move(list);
  // The temporary file sits in the target's folder, so the rename stays within one directory and
  // an older record is replaced in one step.
  const std::string part = file + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << doc.dump() << "\n";
    // Closing flushes the buffer, so a disk that fills up only at that point still shows in the
    // test below.
    out.close();
    if (!out) {
      std::remove(part.c_str());
      error = "cannot write the run record " + file;
      return false;
    }
  }
  if (std::rename(part.c_str(), file.c_str()) != 0) {
    std::remove(part.c_str());
    error = "cannot write the run record " + file;
    return false;
  }
  return true;
}

std::optional<RunRecord> RunRecord::Load(const std::string& file, std::string& error) {
  std::string text;
  if (std::string why = ReadRecordFile(file, text); !why.empty()) {
    error = file + ": " + why;
    return std::nullopt;
  }
  std::string why;
  const std::optional<Json> doc = engine::ParseJsonText(text, why);
  if (!doc) {
    error = file + " at " + why;
    return std::nullopt;
  }
  try {
    return Read(*doc);
  } catch (const Bad& bad) {
    // A bad frame number in the fourth event reads "FILE at /events/3/0: out of range".
    error = file + " at " + (bad.where.empty() ? std::string("the top level") : bad.where) + ": " +
            bad.what;
    return std::nullopt;
  }
}

}  // namespace app
