#pragma once
// How the solver's processes pass work and answers to each other: a flat text of tokens, numbers
// written so that they read back bit for bit.
#include <cstdint>
#include <sstream>
#include <string>

#include "Recording.h"

namespace solve {

class Writer {
 public:
  Writer& Int(int64_t v);
  Writer& Float(float v);
  Writer& Bool(bool v) { return Int(v ? 1 : 0); }
  Writer& Str(const std::string& s);
  Writer& Events(const Recording& r);
  std::string text() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

// Throws std::runtime_error when the text runs out or does not fit.
class Reader {
 public:
  explicit Reader(const std::string& text) : in_(text) {}
  int64_t Int();
  float Float();
  bool Bool() { return Int() != 0; }
  std::string Str();
  Recording Events();

 private:
  std::istringstream in_;
};

}  // namespace solve
