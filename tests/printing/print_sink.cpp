// A stand-in for a print spooler in the tests: copies its standard input into a file.
//
//     print_sink OUT [LIMIT [EXIT [MESSAGE]]]
//
// LIMIT (default -1, everything): the number of bytes after which it stops reading
// and ends; EXIT: its exit code; MESSAGE: a line written to its standard error first.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  long limit = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
  int code = argc > 3 ? std::atoi(argv[3]) : 0;
  if (argc > 4) std::fprintf(stderr, "%s\n", argv[4]);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 2;
  long copied = 0;
  int c;
  while ((limit < 0 || copied < limit) && (c = std::getchar()) != EOF) {
    std::fputc(c, out);
    ++copied;
  }
  std::fclose(out);
  return code;
}
