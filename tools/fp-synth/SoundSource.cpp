#include "SoundSource.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fpsynth {
namespace {

struct Place {
  std::string file;
  int line = 0;
};

// Being noreturn, it lets ToNumber end without a return value after a failed conversion.
[[noreturn]] void Fail(const Place& p, const std::string& what) {
  throw std::runtime_error(p.file + ":" + std::to_string(p.line) + ": " + what);
}

double ToNumber(const Place& p, const std::string& s) {
  try {
    size_t used = 0;
    double v = std::stod(s, &used);
    // The whole word must be used up: "12x" converts to 12 with two of three characters used, and
    // is refused. Words that stod rejects or finds out of range reach the same message.
    if (used == s.size()) return v;
  } catch (const std::exception&) {
  }
  Fail(p, "'" + s + "' is not a number");
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Splits brackets off the notes they touch: "[C4/8" -> "[" "C4/8", "E4/8]x4" -> "E4/8" "]x4".
std::vector<std::string> SplitBrackets(const std::vector<std::string>& tokens) {
  std::vector<std::string> out;
  for (std::string t : tokens) {
    // Peels one bracket at a time, so "[[C4/8" gives "[", "[" and "C4/8".
    while (!t.empty() && t[0] == '[') {
      out.push_back("[");
      t = t.substr(1);
    }
    size_t close = t.find(']');
    if (close != std::string::npos) {
      if (close > 0) out.push_back(t.substr(0, close));
      // Everything from the first ']' stays one token, which keeps the count attached. Two
      // closings therefore need a space between them: "]]" is refused in ExpandRepeats.
      out.push_back(t.substr(close));
    } else if (!t.empty() && t != "|") {  // '|' is a bar line, for the reader
      out.push_back(t);
    }
  }
  return out;
}

// "[ C4/8 E4/8 ]x4" becomes the eight notes; groups may nest.
std::vector<std::string> ExpandRepeats(const Place& p, const std::vector<std::string>& tokens,
                                       size_t& i, bool inGroup) {
  // The index is shared by reference through the recursion, so the outer call resumes where the
  // inner one stopped. "[ A4/8 [ C4/8 ]x2 ]x3" first expands the inner group to two notes, then
  // repeats three notes three times, giving nine.
  std::vector<std::string> out;
  while (i < tokens.size()) {
    const std::string t = tokens[i++];
    if (t == "[") {
      std::vector<std::string> inner = ExpandRepeats(p, tokens, i, true);
      // The inner call returns just after consuming its closing token, or throws if there is none,
      // so the token before i is this group's ending.
      const std::string& close = tokens[i - 1];
      int count = 1;
      if (close.size() > 1) {
        if (close[1] != 'x') Fail(p, "a group ends with ']' or ']x<count>'");
        count = static_cast<int>(ToNumber(p, close.substr(2)));
      }
      for (int k = 0; k < count; ++k) out.insert(out.end(), inner.begin(), inner.end());
    } else if (t[0] == ']') {
      if (!inGroup) Fail(p, "']' without '['");
      return out;
    } else {
      out.push_back(t);
    }
  }
  if (inGroup) Fail(p, "'[' without ']'");
  return out;
}

}  // namespace

// Returns the frequency in hertz, or 0 for text that is not a pitch; callers rely on this to tell
// notes from other words. "440hz" is taken as a plain number, anything else as letter, optional #
// or b, and octave.
double PitchOf(const std::string& text) {
  if (text.size() > 2 && text.substr(text.size() - 2) == "hz") {
    try {
      return std::stod(text.substr(0, text.size() - 2));
    } catch (const std::exception&) {
      return 0;
    }
  }
  static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return 0;
  int semi = kSemis[text[0] - 'A'];
  size_t i = 1;
  if (i < text.size() && text[i] == '#') {
    ++semi;
    ++i;
  } else if (i < text.size() && text[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= text.size()) return 0;
  int octave = 0;
  try {
    size_t used = 0;
    octave = std::stoi(text.substr(i), &used);
    // Text left over after the octave makes the word no pitch, so "C4x" gives 0.
    if (i + used != text.size()) return 0;
  } catch (const std::exception&) {
    return 0;
  }
  // Note number 69 is A4 at 440 Hz, and twelve steps double the frequency. "C#5" has semi 1 and
  // octave 5, so 6 * 12 + 1 = 73, four semitones above A4, or about 554.4 Hz.
  const int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

namespace {

class Parser {
 public:
  // Keeps only the file name, so messages leave out the directory.
  explicit Parser(const std::string& path) { place_.file = std::filesystem::path(path).filename(); }

  SoundSource Run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
      ++place_.line;
      // A comment starts with a '#' that begins a word ("C#5" is a note).
      for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
          line.resize(i);
          break;
        }
      }
      auto w = Words(line);
      if (w.empty()) continue;
      Directive(w);
    }
    // Notes at the end of the file have no later setting to flush them.
    Flush();
    if (src_.tracks.empty()) Fail(place_, "the sound has no tracks");
    return src_;
  }

 private:
  // The last track declared is the one that settings and notes apply to. The reference holds only
  // until another track is added, since that may move the vector's elements.
  Track& Current() {
    if (src_.tracks.empty()) Fail(place_, "'" + word_ + "' belongs inside a track");
    return src_.tracks.back();
  }

  // The count n includes the directive word itself, so env with its four values asks for 5.
  void Need(const std::vector<std::string>& w, size_t n) {
    if (w.size() != n) Fail(place_, "'" + w[0] + "' takes " + std::to_string(n - 1) + " values");
  }

  void Directive(const std::vector<std::string>& w) {
    word_ = w[0];
    const std::string& k = w[0];
    const bool notes =
        k == "notes" || (!src_.tracks.empty() && (PitchOf(Head(k)) > 0 || Head(k) == "r" ||
                                                  k == "|" || k[0] == '[' || k[0] == ']'));
    if (notes) {
      // Notes may run over several lines; they are read once the track's notes are complete.
      if (pending_.empty()) notesPlace_ = place_;
      pending_.insert(pending_.end(), w.begin() + (k == "notes" ? 1 : 0), w.end());
      return;
    }
    Flush();
    if (k == "rate") {
      Need(w, 2);
      src_.rate = static_cast<int>(ToNumber(place_, w[1]));
    } else if (k == "tempo") {
      Need(w, 2);
      tempo_ = ToNumber(place_, w[1]);
      if (tempo_ <= 0) Fail(place_, "tempo must be positive");
    } else if (k == "gain") {
      Need(w, 2);
      if (src_.kind != Kind::Unset) Fail(place_, "a clip of a kind takes its kind's loudness");
      src_.gain = ToNumber(place_, w[1]);
      gainSet_ = true;
    } else if (k == "kind") {
      Need(w, 2);
      if (gainSet_) Fail(place_, "a clip of a kind takes its kind's loudness, not a gain");
      if (w[1] == "effect")
        src_.kind = Kind::Effect;
      else if (w[1] == "interface")
        src_.kind = Kind::Interface;
      else if (w[1] == "music")
        src_.kind = Kind::Music;
      else
        Fail(place_, "kinds are effect, interface and music");
    } else if (k == "loop") {
      Need(w, 1);
      src_.loop = true;
    } else if (k == "length") {
      Need(w, 2);
      src_.length = ToNumber(place_, w[1]);
    } else if (k == "track") {
      Need(w, 2);
      Track t;
      t.name = w[1];
      t.seed = static_cast<uint32_t>(src_.tracks.size() + 1) * 7919u;
      src_.tracks.push_back(t);
    } else if (k == "wave") {
      Need(w, 2);
      Track& t = Current();
      if (w[1] == "square")
        t.wave = Wave::Square;
      else if (w[1] == "triangle")
        t.wave = Wave::Triangle;
      else if (w[1] == "saw")
        t.wave = Wave::Saw;
      else if (w[1] == "sine")
        t.wave = Wave::Sine;
      else if (w[1] == "noise")
        t.wave = Wave::Noise;
      else
        Fail(place_, "waves are square, triangle, saw, sine and noise");
    } else if (k == "duty") {
      Need(w, 2);
      Current().duty = ToNumber(place_, w[1]);
    } else if (k == "env") {
      Need(w, 5);
      Envelope& e = Current().env;
      e.attack = ToNumber(place_, w[1]);
      e.decay = ToNumber(place_, w[2]);
      e.sustain = ToNumber(place_, w[3]);
      e.release = ToNumber(place_, w[4]);
    } else if (k == "volume") {
      Need(w, 2);
      Current().volume = ToNumber(place_, w[1]);
    } else if (k == "vibrato") {
      Need(w, 3);
      Current().vibratoRate = ToNumber(place_, w[1]);
      Current().vibratoDepth = ToNumber(place_, w[2]);
    } else if (k == "lowpass") {
      Need(w, 2);
      Current().lowpass = ToNumber(place_, w[1]);
    } else if (k == "seed") {
      Need(w, 2);
      Current().seed = static_cast<uint32_t>(ToNumber(place_, w[1]));
    } else {
      Fail(place_, "cannot read '" + k + "'");
    }
  }

  // The pitch part of a note token: "C#5/8~G5:0.5" -> "C#5".
  static std::string Head(const std::string& t) {
    // Drops one opening bracket so that a line starting "[C4/8" is still seen as the pitch "C4".
    std::string s = t[0] == '[' ? t.substr(1) : t;
    return s.substr(0, s.find_first_of("/@~:]"));
  }

  double Length(const std::string& spec) {
    // "/8" an eighth, "/4." a dotted quarter, "/8t" a triplet eighth, "@0.25" seconds.
    if (spec[0] == '@') return ToNumber(place_, spec.substr(1));
    std::string s = spec.substr(1);
    double factor = 1;
    if (!s.empty() && s.back() == '.') {
      factor = 1.5;
      s.pop_back();
    } else if (!s.empty() && s.back() == 't') {
      factor = 2.0 / 3.0;
      s.pop_back();
    }
    const double division = ToNumber(place_, s);
    if (division <= 0) Fail(place_, "a note length must be positive");
    // A quarter note is one beat, so 4 / division counts beats and 60 / tempo is seconds per beat.
    // At tempo 120, "/8" lasts 0.25 s, "/4." 0.75 s and "/8t" about 0.167 s.
    return 4.0 / division * 60.0 / tempo_ * factor;
  }

  void Flush() {
    if (pending_.empty()) return;
    Place here = place_;
    // Errors in the notes are reported at the line where they began, not at the setting that
    // triggered the flush; the current place is put back afterwards.
    place_ = notesPlace_;
    NoteLine(pending_);
    pending_.clear();
    place_ = here;
  }

  // Takes each token apart from the right: "C#5/8~G5:0.5" loses velocity 0.5, then slide target
  // G5, leaving "C#5/8" to split into pitch and length. The slide must thus follow the length, and
  // the velocity comes last.
  void NoteLine(const std::vector<std::string>& tokens) {
    Track& t = Current();
    size_t i = 0;
    for (const std::string& tok : ExpandRepeats(place_, SplitBrackets(tokens), i, false)) {
      Note n;
      std::string s = tok;
      size_t colon = s.find(':');
      if (colon != std::string::npos) {
        n.velocity = ToNumber(place_, s.substr(colon + 1));
        s = s.substr(0, colon);
      }
      size_t tilde = s.find('~');
      std::string slide;
      if (tilde != std::string::npos) {
        slide = s.substr(tilde + 1);
        s = s.substr(0, tilde);
      }
      size_t cut = s.find_first_of("/@");
      if (cut == std::string::npos) Fail(place_, "note '" + tok + "' has no length (/8 or @0.1)");
      std::string pitch = s.substr(0, cut);
      n.length = Length(s.substr(cut));
      if (pitch == "r") {
        n.rest = true;
      } else {
        n.freq = PitchOf(pitch);
        if (n.freq <= 0) Fail(place_, "'" + pitch + "' is not a pitch");
        if (!slide.empty()) {
          n.slideTo = PitchOf(slide);
          if (n.slideTo <= 0) Fail(place_, "'" + slide + "' is not a pitch");
        }
      }
      // The track's end serves as the time cursor. A rest moves it on without storing a note: at
      // tempo 120, in "C4/8 r/8 E4/8" the E starts 0.5 s after the C.
      n.start = t.end;
      t.end += n.length;
      if (!n.rest) t.notes.push_back(n);
    }
  }

  Place place_;
  Place notesPlace_;
  std::vector<std::string> pending_;
  SoundSource src_;
  double tempo_ = 120;
  bool gainSet_ = false;
  // The directive being read, kept for the message in Current.
  std::string word_;
};

}  // namespace

SoundSource ParseSoundFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Parser(path).Run(in);
}

}  // namespace fpsynth
