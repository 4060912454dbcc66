// The POSIX side of running a program: posix_spawn with the output file as the child's fd 1.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.h"

extern char** environ;

namespace platform {

int runWithOutputInto(std::string_view program, const std::vector<std::string>& arguments,
                      const FileHandle& output) {
  std::string path = hostPath(program);
  std::vector<std::string> texts;
  texts.reserve(arguments.size() + 1);
  texts.emplace_back(program);
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  int error = posix_spawn_file_actions_init(&actions);
  if (error != 0) return error;
  // dup2 onto fd 1 also clears the close-on-exec flag there, so the child writes into the file.
  error = posix_spawn_file_actions_adddup2(&actions, output.descriptor(), STDOUT_FILENO);
  pid_t child = 0;
  if (error == 0) error = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return error;

  // Only an interruption makes the wait end early; ECHILD means the system has already reaped
  // the child (SIGCHLD ignored), after it ended.
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

}  // namespace platform
