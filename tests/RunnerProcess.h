// Runs the built `keelguard` binary as a user does, for tests of its flags and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "TempFolders.h"

namespace kg::test {

struct RunResult {
  int code;
  std::string out;  // standard output and error together
};

// Runs a shell command line, standard error with standard output.
inline RunResult RunCommand(const std::string& commandLine) {
  std::string command = commandLine + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  int status = pclose(pipe);
  return {WEXITSTATUS(status), out};
}

inline RunResult RunKeelguard(const std::string& args) {
  return RunCommand(std::string(KEELGUARD_RUNNER) + " " + args);
}

}  // namespace kg::test
