/*
 * Checks that JsonLinesAnalyticsSdk appends one JSON object per progression event to
 * analytics.jsonl, and that odd text or an unusable location does not stop the caller. Each test
 * works in its own temporary directory, sends events through the SDK and then reads the file back
 * or searches the log. The log is shared by the whole process, so tests that search it clear it
 * first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/core/Log.h"
#include "platform/sdk/JsonLinesAnalyticsSdk.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A missing file gives an empty list, since the first getline fails, so the callers' size
// assertions also catch a file that was never written.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(JsonLinesAnalyticsTest, EachEventIsAppendedAsOneParseableLine) {
  testing_support::TempDir dir;
  {
    // The inner block closes this stream, so the line is on disk before the SDK opens the same
    // file.
    std::ofstream earlier(dir.path() / "analytics.jsonl");
    earlier << R"({"event":"start","version":"0.9","level":1,"time":"x"})" << '\n';
  }
  JsonLinesAnalyticsSdk analytics(dir.path());
  analytics.Initialize();
  analytics.ProgressionEvent(ProgressionStatus::Start, "1.2.3", 12);
  analytics.ProgressionEvent(ProgressionStatus::Complete, "1.2.3", 12);
  analytics.ProgressionEvent(ProgressionStatus::Fail, "1.2.3", 13);

  auto lines = ReadLines(dir.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["version"], "0.9");  // earlier events are kept
  // Requires exactly three digits of milliseconds and a final Z: a time ending in 09:30:00.123Z
  // matches, one ending in 09:30:00Z does not.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  const char* statuses[] = {"start", "complete", "fail"};
  const int levels[] = {12, 12, 13};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    auto event = nlohmann::json::parse(lines[i + 1]);
    EXPECT_EQ(event["event"], statuses[i]);
    EXPECT_EQ(event["version"], "1.2.3");
    EXPECT_EQ(event["level"], levels[i]);
    EXPECT_TRUE(std::regex_match(event["time"].get<std::string>(), utc));
  }
}

TEST(JsonLinesAnalyticsTest, AwkwardVersionTextStaysOneLine) {
  testing_support::TempDir dir;
  // None of the three nested directories exists and Initialize is not called, so the event itself
  // has to lead to their creation.
  JsonLinesAnalyticsSdk analytics(dir.path() / "not" / "yet" / "there");
  // The quotes and the line break must be escaped to stay on one line, and the byte 0xFF cannot
  // occur in valid UTF-8.
  analytics.ProgressionEvent(ProgressionStatus::Start, "1.0 \"beta\"\nsecond line \xff", 1);
  auto lines = ReadLines(analytics.FilePath());
  ASSERT_EQ(lines.size(), 1u);
  auto event = nlohmann::json::parse(lines[0]);
  // The stray byte becomes U+FFFD rather than losing the event.
  EXPECT_EQ(event["version"], "1.0 \"beta\"\nsecond line \xEF\xBF\xBD");
}

TEST(JsonLinesAnalyticsTest, UnwritableDataDirectoryCostsOnlyALogLine) {
  testing_support::TempDir dir;
  // The temporary stream is closed at the end of this statement. A regular file in the directory's
  // place makes every path below it impossible to open.
  std::ofstream(dir.path() / "occupied") << "a file where the data directory should be";
  Log::Clear();
  JsonLinesAnalyticsSdk analytics(dir.path() / "occupied");
  analytics.Initialize();
  analytics.ProgressionEvent(ProgressionStatus::Fail, "1.0", 4);
  EXPECT_TRUE(Log::Contains("Analytics: event fail not recorded"));
  std::ifstream kept(dir.path() / "occupied");
  std::string content;
  std::getline(kept, content);
  EXPECT_EQ(content, "a file where the data directory should be");
}

TEST(JsonLinesAnalyticsTest, AFifoInPlaceOfTheFileIsNotWaitedOn) {
  testing_support::TempDir dir;
  // Opening a FIFO for writing normally blocks until a reader appears, so a plain open would hang
  // the test here.
  ASSERT_EQ(mkfifo((dir.path() / "analytics.jsonl").c_str(), 0644), 0);
  Log::Clear();
  JsonLinesAnalyticsSdk analytics(dir.path());
  analytics.Initialize();
  analytics.ProgressionEvent(ProgressionStatus::Start, "1.0", 2);  // returns: nothing reads it
  EXPECT_TRUE(Log::Contains("not a regular file"));
}

}  // namespace
}  // namespace engine
