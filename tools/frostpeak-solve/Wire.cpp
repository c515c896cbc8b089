/*
 * Turns values into space-separated tokens and back. The tokens carry no type, so a reader must
 * ask for the same kinds in the same order as the writer put them. A recording travels as its
 * event count, then three integers for each event.
 */
#include "Wire.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace solve {

Writer& Writer::Int(int64_t v) {
  out_ << v << ' ';
  return *this;
}

Writer& Writer::Float(float v) {
  char buf[64];
  // Hexadecimal digits lose nothing to rounding: 0.5 goes out as 0x1p-1, which strtod reads back
  // exactly.
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  out_ << buf << ' ';
  return *this;
}

Writer& Writer::Str(const std::string& s) {
  // With the length in front, the text may itself hold spaces or newlines: "a b" becomes 3:a b.
  out_ << s.size() << ':' << s << ' ';
  return *this;
}

Writer& Writer::Events(const Recording& r) {
  Int(static_cast<int64_t>(r.size()));
  for (const Event& e : r) Int(e.frame).Int(static_cast<int>(e.kind)).Int(e.dir);
  return *this;
}

int64_t Reader::Int() {
  int64_t v = 0;
  if (!(in_ >> v)) throw std::runtime_error("solver message: a number is missing");
  return v;
}

float Reader::Float() {
  std::string word;
  if (!(in_ >> word)) throw std::runtime_error("solver message: a number is missing");
  return static_cast<float>(std::strtod(word.c_str(), nullptr));
}

std::string Reader::Str() {
  size_t n = 0;
  char colon = 0;
  if (!(in_ >> n) || !in_.get(colon) || colon != ':')
    throw std::runtime_error("solver message: a text is missing");
  std::string s(n, '\0');
  if (n && !in_.read(s.data(), static_cast<std::streamsize>(n)))
    throw std::runtime_error("solver message: a text is cut short");
  return s;
}

Recording Reader::Events() {
  Recording r(static_cast<size_t>(Int()));
  for (Event& e : r) {
    e.frame = static_cast<int>(Int());
    e.kind = static_cast<Event::Kind>(Int());
    e.dir = static_cast<int>(Int());
  }
  return r;
}

}  // namespace solve
