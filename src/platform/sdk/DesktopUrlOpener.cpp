/*
 * Opens an address either through SDL or, when a spawner was given, by passing it the opener
 * program and the address. SpawnDetached is a ready-made spawner that starts a program and returns
 * without waiting for it to end.
 */
#include "platform/sdk/DesktopUrlOpener.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(Spawner spawner, std::string opener)
    : spawner_(std::move(spawner)), opener_(std::move(opener)) {}

bool DesktopUrlOpener::Launch(const std::string& url) {
  if (spawner_) return spawner_(CommandFor(url));
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Write(std::string("Open URL: the desktop did not take the address: ") + SDL_GetError());
  return false;
}

bool DesktopUrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which must stay alive until the spawn call returns.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawnp finds the end of the arguments by this null pointer.
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  int error = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The error code is the return value, not errno. Success says only that the program started; its
  // exit status is discarded.
  if (error != 0) {
    Log::Write("Open URL: cannot start " + argv[0] + ": " + std::strerror(error));
    return false;
  }
  // The opener may outlive the call; waiting on another thread keeps the frame going and leaves
  // no zombie behind.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace engine
