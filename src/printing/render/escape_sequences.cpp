#include "printing/render/escape_sequences.h"

#include <cstdint>

namespace printing::render {
namespace {

constexpr char esc = 27;

std::uint8_t at(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

EscapeSequence fixed(std::string_view bytes, std::size_t length) {
  if (bytes.size() < length) return {};
  return {true, length};
}

// A header of `header` bytes whose last two are nL nH, then (nL + 256 nH) x perUnit bytes.
EscapeSequence counted(std::string_view bytes, std::size_t header, std::size_t perUnit) {
  if (bytes.size() < header) return {};
  const std::size_t units = at(bytes, header - 2) + 256u * at(bytes, header - 1);
  return fixed(bytes, header + units * perUnit);
}

// Values up to a NUL, at most `most` of them (the NUL then is not waited for).
EscapeSequence untilNul(std::string_view bytes, std::size_t start, std::size_t most) {
  for (std::size_t i = start; i < start + most + 1; ++i) {
    if (i >= bytes.size()) return {};
    if (bytes[i] == 0) return {true, i + 1};
  }
  return {true, start + most};
}

// ESC * m nL nH: bytes per column by the density mode.
std::size_t bytesPerColumn(std::uint8_t mode) {
  if (mode >= 71 && mode <= 73) return 6;  // 48-dot
  if (mode >= 32) return 3;                // 24-dot
  return 1;                                // 8-dot
}

// ESC . c v h m nL nH: m rows of (nL + 256 nH) dots, uncompressed (c = 0) or run-length
// coded (c = 1: a count byte below 128 is followed by count + 1 literal bytes, one from
// 128 up by one byte repeated 257 - count times). Other compressions carry no length
// that can be stepped over: only the header is taken.
EscapeSequence rasterGraphics(std::string_view bytes) {
  constexpr std::size_t header = 8;
  if (bytes.size() < header) return {};
  const std::uint8_t compression = at(bytes, 2);
  const std::size_t rows = at(bytes, 5);
  const std::size_t dots = at(bytes, 6) + 256u * at(bytes, 7);
  const std::size_t total = rows * ((dots + 7) / 8);
  if (compression == 0) return fixed(bytes, header + total);
  if (compression != 1) return {true, header};
  std::size_t i = header, produced = 0;
  while (produced < total) {
    if (i >= bytes.size()) return {};
    const std::uint8_t count = at(bytes, i++);
    if (count < 128) {
      i += count + 1u;
      produced += count + 1u;
    } else {
      ++i;
      produced += 257u - count;
    }
  }
  if (i > bytes.size()) return {};
  return {true, i};
}

// ESC & NUL n m, then for every character from n to m: a0 a1 a2 and a1 columns of 3 bytes.
EscapeSequence loadedCharacters(std::string_view bytes) {
  if (bytes.size() < 5) return {};
  const std::uint8_t first = at(bytes, 3), last = at(bytes, 4);
  std::size_t i = 5;
  for (int c = first; c <= last; ++c) {
    if (i + 3 > bytes.size()) return {};
    i += 3 + 3u * at(bytes, i + 1);
  }
  return fixed(bytes, i);
}

EscapeSequence proprinterSequence(std::string_view bytes, bool& known) {
  known = true;
  switch (bytes[1]) {
    case ':': case '4': case 'j': case ']': return fixed(bytes, 2);
    case 'P': case '5': case '_': case '^': return fixed(bytes, 3);
    case 'X': return fixed(bytes, 4);
    case '\\': case '=': return counted(bytes, 4, 1);
    case '[': return counted(bytes, 5, 1);
    default: known = false; return {};
  }
}

}  // namespace

CommandSet commandSetOf(const PrinterDriver& driver) {
  using F = PrinterFunction;
  if (driver.code(F::eliteCode) == std::string{esc, ':'} || driver.code(F::picaCode) == "\x12" ||
      driver.code(F::nlqOn).starts_with(std::string{esc, 'I'}))
    return CommandSet::proprinter;
  return CommandSet::escp;
}

EscapeSequence escapeSequenceAt(std::string_view bytes, CommandSet set) {
  if (bytes.size() < 2) return {};
  if (set == CommandSet::proprinter) {
    bool known = false;
    EscapeSequence s = proprinterSequence(bytes, known);
    if (known) return s;
  }
  switch (bytes[1]) {
    // No parameter.
    case '@': case 'E': case 'F': case 'G': case 'H': case '4': case '5': case 'P': case 'M': case 'g':
    case 'O': case '0': case '1': case '2': case 'T': case '6': case '7': case '8': case '9': case '<':
    case '#': case '=': case '>': case 14: case 15:
      return fixed(bytes, 2);
    // One parameter.
    case '!': case ' ': case '-': case 'W': case 'w': case 'x': case 'k': case 'l': case 'Q': case 'N':
    case '3': case 'A': case 'J': case 'j': case '+': case 'a': case 'S': case 't': case 'R': case 'U':
    case 'p': case 'q': case 'r': case 's': case 'I': case 'm': case '/': case 'i': case '%': case 'h':
    case 25:
      return fixed(bytes, 3);
    case 'C':  // page length in lines, or with a 0 first in inches
      if (bytes.size() < 3) return {};
      return fixed(bytes, bytes[2] == 0 ? 4 : 3);
    // Two parameters.
    case '$': case '\\': case '?': case 'c': case 'e': case 'f':
      return fixed(bytes, 4);
    // Three.
    case 'X': case ':':
      return fixed(bytes, 5);
    // Graphics.
    case 'K': case 'L': case 'Y': case 'Z':
      return counted(bytes, 4, 1);
    case '*':
      if (bytes.size() < 3) return {};
      return counted(bytes, 5, bytesPerColumn(at(bytes, 2)));
    case '^':
      return counted(bytes, 5, 2);
    case '(':
      return counted(bytes, 5, 1);
    case '.':
      return rasterGraphics(bytes);
    // Tab stops.
    case 'B': return untilNul(bytes, 2, 16);
    case 'D': return untilNul(bytes, 2, 32);
    case 'b': return bytes.size() < 3 ? EscapeSequence{} : untilNul(bytes, 3, 16);
    case '&': return loadedCharacters(bytes);
    default: return fixed(bytes, 2);
  }
}

}  // namespace printing::render
