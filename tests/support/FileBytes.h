// The tests' one whole-file reader.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// Every byte of the file at `path`; empty when it is missing or cannot be read.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
