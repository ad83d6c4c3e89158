// Helpers for tests of the configuration store: every setting back at its built-in value before
// each test, a fresh folder to put files in, and the program's command line set from a list.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Puts every setting of both files, the key translation memory and the file names back to how
// the program starts, and empties the command line.
void RestoreBuiltInConfig();

// Sets myargc/myargv to "quelix-setup" followed by `args`, for the rest of the test.
void SetCommandLine(std::initializer_list<std::string> args);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string TestDataPath(const std::string& name);

// Runs `body` in a child process and returns its exit status (or 128 + signal). When the tests
// run as root, the child first drops to an unprivileged user (nobody), with the supplementary
// groups given and no other, so that file permissions apply. What the child writes to standard
// error lands in `child_stderr`.
int RunInChild(const std::function<int()>& body, std::string* child_stderr, bool unprivileged,
               const std::vector<gid_t>& groups = {});

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path dir_;  // a fresh folder, removed after the test
};
