/*
 * Checks which addresses the desktop opener hands to an external program and how text is escaped
 * for use in a URL. A recorder takes the place of the process start: the opener passes it an
 * argument list, and the tests read that list back together with the return value and the log. The
 * escape test calls its function directly and covers both ways of writing a space.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/sdk/DesktopUrlOpener.h"
#include "platform/sdk/UrlEscape.h"

namespace engine {
namespace {

// Captures what would be spawned; nothing is started.
struct RecordingSpawn {
  std::vector<std::vector<std::string>> commands;
  // What the spawner reports back; false plays a program that cannot be started.
  bool result = true;
  DesktopUrlOpener::Spawner Spawner() {
    // The lambda keeps a pointer to this recorder, so the recorder must outlive the opener. The
    // result is read at the time of the call.
    return [this](const std::vector<std::string>& argv) {
      commands.push_back(argv);
      return result;
    };
  }
};

TEST(DesktopUrlOpenerTest, SchemesOtherThanHttpHttpsAndMailtoAreRefused) {
  struct Case {
    std::string url;
    // Otherwise a piece of text the log line must contain.
    const char* refusal;  // nullptr: opened
  };
  // Schemes match in either case, so HTTPS and MailTo pass. A colon alone makes no scheme:
  // "/tmp/x:y" has a slash before it and "1http" starts with a digit. The last row gives its
  // length, 22, because the address is 20 characters and the NUL and the x after it must count
  // too.
  const Case cases[] = {
      {"https://example.com/brindlow", nullptr},
      {"http://example.com", nullptr},
      {"HTTPS://EXAMPLE.COM", nullptr},
      {"mailto:feedback@example.com?subject=Feedback%20V1.0", nullptr},
      {"MailTo:someone@example.com", nullptr},
      {"javascript:alert(1)", "scheme \"javascript\" is not http, https or mailto"},
      {"file:///etc/passwd", "scheme \"file\" is not http, https or mailto"},
      {"ftp://example.com", "scheme \"ftp\" is not http, https or mailto"},
      {"xdg-open:x", "scheme \"xdg-open\" is not http, https or mailto"},
      {"www.example.com", "no scheme"},
      {"--help", "no scheme"},
      {"-x https://example.com", "no scheme"},
      {"/tmp/x:y", "no scheme"},
      {"1http://example.com", "no scheme"},
      {"", "empty"},
      {"https://example.com/\nrm -rf", "control character"},
      {std::string("https://example.com/\0x", 22), "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    RecordingSpawn spawn;
    DesktopUrlOpener opener(spawn.Spawner());
    // The log is shared by the whole process, so it is emptied to make the count below belong to
    // this case.
    Log::Clear();
    bool opened = opener.OpenUrl(c.url);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(opened);
      ASSERT_EQ(spawn.commands.size(), 1u);
      // The whole list is compared: the program, then the URL exactly as given, with upper-case
      // letters kept.
      EXPECT_EQ(spawn.commands[0], (std::vector<std::string>{"xdg-open", c.url}));
      EXPECT_TRUE(Log::Lines().empty());
    } else {
      EXPECT_FALSE(opened);
      EXPECT_TRUE(spawn.commands.empty());
      ASSERT_EQ(Log::Lines().size(), 1u);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(Log::Lines()[0].rfind("Open URL refused: ", 0), 0u) << Log::Lines()[0];
      EXPECT_NE(Log::Lines()[0].find(c.refusal), std::string::npos) << Log::Lines()[0];
    }
  }
}

TEST(DesktopUrlOpenerTest, ShellCharactersReachTheOpenerAsOneArgument) {
  RecordingSpawn spawn;
  DesktopUrlOpener opener(spawn.Spawner(), "my-opener");
  // Spaces, quotes, backticks and pipes would each mean something to a shell. The list must still
  // have two elements, with the URL as one of them.
  const std::string url = "https://example.com/?q=$(touch x); echo `id` | cat > y & 'z' \"w\"";
  EXPECT_TRUE(opener.OpenUrl(url));
  ASSERT_EQ(spawn.commands.size(), 1u);
  EXPECT_EQ(spawn.commands[0], (std::vector<std::string>{"my-opener", url}));
}

TEST(DesktopUrlOpenerTest, OpenerThatDoesNotStartIsReported) {
  RecordingSpawn spawn;
  spawn.result = false;
  DesktopUrlOpener opener(spawn.Spawner());
  EXPECT_FALSE(opener.OpenUrl("https://example.com"));
}

TEST(EscapeUrlTest, KnownValues) {
  struct Case {
    std::string text;
    const char* plus;       // spaces as "+"
    const char* percent20;  // spaces as "%20"
  };
  // Letters, digits and "-._~" stay, and other bytes become "%" with two upper-case hex digits. A
  // real plus turns into %2B, so it can't be mistaken for a space: "a+b c" gives "a%2Bb+c".
  // Escaping works on bytes, so the two UTF-8 bytes C3 A9 give two escapes.
  const Case cases[] = {
      {"", "", ""},
      {"Brindlow019", "Brindlow019", "Brindlow019"},
      {"-._~", "-._~", "-._~"},
      {"a b", "a+b", "a%20b"},
      {"a+b c", "a%2Bb+c", "a%2Bb%20c"},
      {"Feedback \"BRINDLOW\" V1.0", "Feedback+%22BRINDLOW%22+V1.0",
       "Feedback%20%22BRINDLOW%22%20V1.0"},
      {"&=?/#:@;,", "%26%3D%3F%2F%23%3A%40%3B%2C", "%26%3D%3F%2F%23%3A%40%3B%2C"},
      {"100%", "100%25", "100%25"},
      {"line\n\nend", "line%0A%0Aend", "line%0A%0Aend"},
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
      {std::string("a\0b", 3), "a%00b", "a%00b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without a second argument a space becomes a plus.
    EXPECT_EQ(EscapeUrl(c.text), c.plus);
    EXPECT_EQ(EscapeUrl(c.text, SpaceEscape::Percent20), c.percent20);
  }
}

}  // namespace
}  // namespace engine
