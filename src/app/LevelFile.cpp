/*
 * Turns a level path into template text. ReadLevelFile reads and parses the file, then
 * IsLevelSource decides the route: a template's text is passed on as read, while a source goes to
 * a Python generator through RunProgram, and what that prints becomes the text. RunProgram gives
 * the child one pipe for each output stream, and Drain empties both before the exit status is
 * collected.
 */
#include "app/LevelFile.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/content/JsonText.h"

extern char** environ;

namespace app {
namespace {

#ifndef __EMSCRIPTEN__
// Reads both pipes until the program closes them.
void Drain(int outFd, int errFd, ProgramOutput& output) {
  // Both pipes are polled together because a child blocks once a pipe is full: reading one to its
  // end first could leave both sides waiting for each other.
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&output.out, &output.err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      // A hang-up without data must also lead to a read, since it is the read returning 0 that
      // ends a stream.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores negative descriptors, so the slot stays in place and the indices still
        // match `sinks`.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

#endif

bool IsLevelSource(const nlohmann::json& document) {
  return document.is_object() && document.contains("walk");
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, ProgramOutput& output) {
#ifdef __EMSCRIPTEN__
  // A browser tab starts no programs: level sources and check-level are desktop tools.
  output.err = argv.empty() ? "no program" : argv[0] + ": programs cannot be started in a browser";
  return -1;
#else
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0) {
    output.err = std::strerror(errno);
    return -1;
  }
  if (pipe(errPipe) != 0) {
    output.err = std::strerror(errno);
    close(outPipe[0]);
    close(outPipe[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must go before Drain: a pipe reports its end only when no writer is
  // left.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    output.err = argv[0] + ": " + std::strerror(spawned);
    return -1;
  }
  Drain(outPipe[0], errPipe[0], output);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal also gives -1, and `output.err` then holds only what it wrote.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

bool ReadLevelFile(const std::filesystem::path& file, const std::filesystem::path& assets,
                   LevelFile& out, std::string& error) {
  out.name = file.string();
  const std::optional<std::string> text = engine::ReadContentText(file);
  if (!text) {
    error = out.name + ": the file cannot be read";
    return false;
  }
  std::string why;
  const std::optional<nlohmann::json> document = engine::ParseJsonText(*text, why);
  if (!document) {
    error = out.name + " at " + why;
    return false;
  }
  if (!IsLevelSource(*document)) {
    out.text = *text;
    return true;
  }
  // The assets folder of a build tree is a link into the source tree, where the generator is.
  std::error_code ec;
  // Links are resolved before the parent is taken: a build folder's `assets` that links to
  // /src/game/assets gives /src/game/tools/make-levels, not a path in the build folder.
  const std::filesystem::path generator =
      std::filesystem::weakly_canonical(assets, ec).parent_path() / "tools" / "make-levels";
  if (!std::filesystem::is_regular_file(generator, ec)) {
    error = out.name + ": a level source needs " + generator.string() +
            " (the source tree's generator); give its template instead";
    return false;
  }
  ProgramOutput generated;
  const int status =
      RunProgram({"python3", generator.string(), "--stdout", file.string()}, generated);
  if (status != 0) {
    while (!generated.err.empty() && generated.err.back() == '\n') generated.err.pop_back();
    // The generator's own message is preferred; the general one covers a failure that printed
    // nothing.
    error = generated.err.empty() ? out.name + ": tools/make-levels failed" : generated.err;
    return false;
  }
  out.text = std::move(generated.out);
  return true;
}

}  // namespace app
