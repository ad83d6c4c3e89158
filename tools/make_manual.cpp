// Writes a manual page from its template, with the parts made from the settings' table
// (manual_sections.h): make_manual TEMPLATE PAGE. A part that cannot be written (a setting
// without a description, say) stops the build, with the reason on standard error.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "manual_sections.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_manual TEMPLATE PAGE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const manual_part_t written = WritePage(page);
  if (!written.written) {
    std::fprintf(stderr, "make_manual: %s: %s\n", argv[1], written.problem.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << written.text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
