#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/store/StoreConnection.h"
#include "platform/store/StoreFaults.h"
#include "platform/store/StoreFiles.h"

namespace engine {
namespace {

using store_detail::Connection;
using store_detail::MeansInvalidFile;
using store_detail::Verdict;
using store_files::Quoted;
using store_files::QuotedPath;

// The kind under which "progress cannot be saved" is said: once a run, however often it recurs.
constexpr std::string_view kCannotSave = "settings: progress cannot be saved";

SettingsStore* g_current = nullptr;

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

SettingsStore::SettingsStore() {
  KeepInMemory({}, {}, false);
}

SettingsStore::SettingsStore(const std::filesystem::path& dataDirectory) {
  OpenFile(dataDirectory);
}

SettingsStore::~SettingsStore() {
  if (connection_ && retry_ && !unsaved_.empty()) TryToSave();
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

void SettingsStore::OpenFile(const std::filesystem::path& dataDirectory) {
  file_ = dataDirectory / kSettingsFileName;
  std::error_code ec;
  std::filesystem::create_directories(dataDirectory, ec);
  if (ec) {
    KeepInMemory(
        "cannot create the data directory " + QuotedPath(dataDirectory) + " (" + ec.message() + ")",
        {}, false);
    return;
  }
  if (!Exists(file_)) {
    CreateFresh();
    return;
  }
  // A FIFO, device or socket would block or feed SQLite endless bytes, and a folder or a link
  // to nothing can never be opened: whatever it is, it is moved out of the way.
  if (const std::string kind = store_files::NotRegular(file_); !kind.empty()) {
    MoveOddEntryAside(kind);
    return;
  }
  if (store_files::IsReadOnly(file_)) {
    OpenReadOnly();
    return;
  }
  // Bytes that are no SQLite file at all are refused before SQLite opens them, so it never sets
  // up its index beside them.
  if (!store_files::LooksLikeSqlite(file_)) {
    MoveAsideAndStartFresh("it is not an SQLite database");
    return;
  }
  int rc = SQLITE_OK;
  std::string error;
  connection_ = Connection::Open(file_.string(), SQLITE_OPEN_READWRITE, rc, error);
  Verdict verdict{Verdict::Kind::kUnusable, error};
  if (connection_) {
    verdict = connection_->Validate();
  } else if (MeansInvalidFile(rc)) {
    verdict.kind = Verdict::Kind::kInvalid;
    verdict.detail = "it cannot be opened: " + error;
  }
  if (verdict.kind == Verdict::Kind::kInvalid) {
    MoveAsideAndStartFresh(verdict.detail);
    return;
  }
  const std::string cannotSave = "cannot save progress to " + QuotedPath(file_) + " (";
  if (verdict.kind == Verdict::Kind::kUnusable) {
    // Most often a full disk, where SQLite cannot make the file's write-ahead index: the file
    // is read without it and kept as it is.
    connection_.reset();
    Rows rows;
    const bool read = ReadFileAsItStands(rows);
    KeepInMemory(cannotSave + verdict.detail + ")", rows, read);
    return;
  }
  connection_->ReportBadValues(QuotedPath(file_));
  if (auto problem = connection_->Setup(false)) {
    Rows rows;
    const bool read = connection_->ReadAll(rows);
    KeepInMemory(cannotSave + *problem + ")", rows, read);
    return;
  }
  persistent_ = true;
}

bool SettingsStore::CreateFresh() {
  int rc = SQLITE_OK;
  std::string error;
  connection_ =
      Connection::Open(file_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc, error);
  std::optional<std::string> problem;
  if (connection_) problem = connection_->Setup(false);
  if (connection_ && !problem) {
    persistent_ = true;
    return true;
  }
  // Nothing was saved yet, so the file may be made later (once the disk has room).
  KeepInMemory("cannot create " + QuotedPath(file_) + " (" + (connection_ ? *problem : error) + ")",
               {}, true);
  return false;
}

void SettingsStore::OpenReadOnly() {
  const std::string where = QuotedPath(file_);
  if (!store_files::LooksLikeSqlite(file_)) {
    KeepInMemory(where + " is not an SQLite database and is read-only; it is left untouched", {},
                 false);
    return;
  }
  Rows rows;
  if (!ReadFileAsItStands(rows)) {
    KeepInMemory("cannot read the read-only " + where + "; it is left untouched", {}, false);
    return;
  }
  KeepInMemory(where + " is read-only; the saved progress is read from it", rows, false);
}

bool SettingsStore::ReadFileAsItStands(Rows& rows) {
  // In order: this process's memory for the write-ahead index (the log's last changes are
  // read, and no -shm file is needed), a plain read-only open (another copy of the game may
  // hold the file), and the file alone as it stands, ignoring any log.
  struct Way {
    std::string path;
    int flags;
    bool exclusive;
  };
  std::vector<Way> ways;
  if (!store_files::IsReadOnly(file_))
    ways.push_back({file_.string(), SQLITE_OPEN_READWRITE, true});
  ways.push_back(
      {store_files::FileUri(file_, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false});
  ways.push_back(
      {store_files::FileUri(file_, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false});
  for (const Way& way : ways) {
    int rc = SQLITE_OK;
    std::string error;
    std::unique_ptr<Connection> reader = Connection::Open(way.path, way.flags, rc, error);
    if (!reader || (way.exclusive && !reader->UseExclusiveLocking())) continue;
    if (reader->Validate().kind != Verdict::Kind::kValid) continue;
    rows.clear();
    if (!reader->ReadAll(rows)) continue;
    reader->ReportBadValues(QuotedPath(file_));
    return true;
  }
  rows.clear();
  return false;
}

void SettingsStore::MoveAsideAndStartFresh(const std::string& problem) {
  connection_.reset();
  std::string error;
  std::string sideProblems;
  const std::filesystem::path aside = store_files::MoveAside(file_, "corrupt", error, sideProblems);
  if (aside.empty()) {
    KeepInMemory(QuotedPath(file_) + " is not a valid settings store (" + problem +
                     ") and cannot be moved aside (" + error + "); it is left untouched",
                 {}, false);
    return;
  }
  Log::Error("settings: " + QuotedPath(file_) + " is not a valid settings store (" + problem +
             "); moved it to " + QuotedPath(aside) + " and started from the defaults" +
             sideProblems);
  CreateFresh();
}

void SettingsStore::MoveOddEntryAside(const std::string& kind) {
  std::string error;
  std::string sideProblems;
  const std::filesystem::path aside = store_files::MoveAside(file_, "moved", error, sideProblems);
  if (aside.empty()) {
    KeepInMemory(QuotedPath(file_) + " is " + kind +
                     ", not a settings file, and cannot be moved aside (" + error +
                     "); it is left untouched",
                 {}, false);
    return;
  }
  Log::Error("settings: " + QuotedPath(file_) + " is " + kind +
             ", not a settings file; moved it to " + QuotedPath(aside) +
             " and made a fresh store in its place" + sideProblems);
  CreateFresh();
}

void SettingsStore::KeepInMemory(const std::string& reason, const Rows& rows, bool retry) {
  connection_.reset();
  persistent_ = false;
  batchOpen_ = false;
  retry_ = retry && !file_.empty();
  fileRows_ = retry_ ? rows : Rows{};
  unsaved_.clear();

  int rc = SQLITE_OK;
  std::string error;
  connection_ = Connection::Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc, error);
  if (connection_ && connection_->Setup(true)) connection_.reset();
  if (connection_)
    for (const auto& [key, value] : rows) connection_->Set(key, value);

  if (reason.empty()) return;
  if (retry_) {
    Log::Once(kCannotSave,
              "settings: " + reason +
                  "; the game goes on from the saved progress, kept in memory, and "
                  "saves it once the file can be written again",
              true);
  } else {
    Log::Error("settings: " + reason + "; settings are kept in memory for this run" +
               (rows.empty() ? "" : " (starting from the values read)") + " and will not be saved");
  }
}

void SettingsStore::FileFailed(const std::string& what) {
  const std::string error = connection_->LastError();
  if (batchOpen_) connection_->Rollback();
  // The file still holds the state before the failed change: that is what memory starts from,
  // and the change is then made there.
  Rows rows;
  const bool read = connection_->ReadAll(rows);
  Rows redo = std::move(batchWrites_);
  batchWrites_.clear();
  KeepInMemory(what + " (" + error + ")", rows, read);
  for (const auto& [key, value] : redo) WriteMemory(key, value);
}

void SettingsStore::WriteMemory(std::string_view key, int value) {
  if (!connection_) return;
  connection_->Set(key, value);
  if (retry_) unsaved_.emplace(key);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
  if (!connection_) return defaultValue;
  int value = defaultValue;
  switch (connection_->Get(key, value)) {
    case Connection::Read::kFound:
      return value;
    case Connection::Read::kMissing:
      return defaultValue;
    case Connection::Read::kFailed:
      break;
  }
  if (!persistent_) return defaultValue;
  FileFailed("cannot read " + Quoted(key) + " from " + QuotedPath(file_));
  return GetInt(key, defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (!connection_) return;
  if (!persistent_) {
    WriteMemory(key, value);
    if (batchDepth_ == 0) TryToSave();
    return;
  }
  // A batch takes the file's write lock with its first write.
  const bool begun = batchDepth_ == 0 || batchOpen_ || (batchOpen_ = connection_->Begin());
  if (begun && connection_->Set(key, value)) {
    if (batchDepth_ > 0) batchWrites_.emplace_back(key, value);
    store_faults::AtStep("write", key);
    return;
  }
  batchWrites_.emplace_back(key, value);
  FileFailed("cannot save progress to " + QuotedPath(file_));
}

std::vector<std::pair<std::string, int>> SettingsStore::All() {
  Rows rows;
  if (!connection_ || connection_->ReadAll(rows) || !persistent_) return rows;
  FileFailed("cannot list the settings in " + QuotedPath(file_));
  rows.clear();
  if (connection_) connection_->ReadAll(rows);
  return rows;
}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
  store_.BeginBatch();
}

SettingsStore::Batch::~Batch() {
  store_.EndBatch();
}

void SettingsStore::BeginBatch() {
  if (batchDepth_++ == 0) batchWrites_.clear();
}

void SettingsStore::EndBatch() {
  if (--batchDepth_ > 0) return;
  if (batchOpen_) {
    batchOpen_ = false;
    store_faults::AtStep("commit");
    if (connection_->Commit()) {
      store_faults::AtStep("committed");
      batchWrites_.clear();
      return;
    }
    batchOpen_ = true;  // the failed transaction is rolled back before memory takes over
    FileFailed("cannot save progress to " + QuotedPath(file_));
    return;
  }
  batchWrites_.clear();
  TryToSave();
}

bool SettingsStore::TryToSave() {
  if (!retry_ || persistent_ || batchDepth_ > 0 || !connection_) return false;
  const bool exists = Exists(file_);
  if (exists && (!store_files::NotRegular(file_).empty() || store_files::IsReadOnly(file_) ||
                 !store_files::LooksLikeSqlite(file_)))
    return false;
  int rc = SQLITE_OK;
  std::string error;
  std::unique_ptr<Connection> file = Connection::Open(
      file_.string(), SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE), rc, error);
  if (!file) return false;
  // A try must not stall the game: a file another program holds is tried again later.
  file->SetBusyTimeout(0);
  if (exists && file->Validate().kind != Verdict::Kind::kValid) return false;
  if (file->Setup(false) || !file->Begin()) return false;
  Rows now;
  if (!file->ReadAll(now)) {
    file->Rollback();
    return false;
  }
  if (now != fileRows_) {
    // Another run saved its progress meanwhile: this run's is older and must not replace it.
    file->Rollback();
    retry_ = false;
    Log::Error("settings: " + QuotedPath(file_) +
               " was changed by another run of the game while this run could not save; this "
               "run's progress since then is not written over it");
    return false;
  }
  for (const std::string& key : unsaved_) {
    int value = 0;
    if (connection_->Get(key, value) != Connection::Read::kFound) continue;
    if (!file->Set(key, value)) {
      file->Rollback();
      return false;
    }
  }
  store_faults::AtStep("commit");
  if (!file->Commit()) {
    file->Rollback();
    return false;
  }
  store_faults::AtStep("committed");
  connection_ = std::move(file);
  persistent_ = true;
  retry_ = false;
  fileRows_.clear();
  unsaved_.clear();
  Log::Write("settings: the progress kept in memory is saved to " + QuotedPath(file_) + " again");
  return true;
}

bool SettingsStore::IsPersistent() const {
  return persistent_;
}

namespace {

// The store used while none is configured: values in memory, announced once per app start.
struct Fallback {
  SettingsStore store;
  bool announced = false;
};

Fallback& FallbackState() {
  static Fallback fallback;
  static const bool registered = [] {
    Statics::Register("SettingsStore", [] {
      FallbackState().store = SettingsStore();
      FallbackState().announced = false;
    });
    return true;
  }();
  (void)registered;
  return fallback;
}

}  // namespace

SettingsStore& SettingsStore::Current() {
  if (g_current) return *g_current;
  Fallback& fallback = FallbackState();
  if (!fallback.announced) {
    Log::Write(
        "settings: no settings store is configured; settings are kept in memory and will not be "
        "saved");
    fallback.announced = true;
  }
  return fallback.store;
}

void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current = store;
}

}  // namespace engine
