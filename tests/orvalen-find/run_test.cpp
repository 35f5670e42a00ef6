// orvalen-find's run in process, against a fake platform that plays standard
// input in chunks, records every write and can fail them.
#include "orvalen-find/run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/orvalen.hpp"
#include "orvalen-find/options.hpp"
#include "orvalen-find/remembered.hpp"

namespace orvalen::find_command {
namespace {

// Calls run() directly and compares its status and the bytes that it hands to the platform. A test
// builds a FakeIo with the chunks that standard input is to deliver; run_with passes it on, with
// the arguments as C strings and the buffers of a TestRoom, and returns the status beside what the
// fake collected. run_find and run_each wrap this for tests that need no special fake. Tests of
// failures, terminals or the order of reads and writes set the fake's public fields first and look
// at its events afterwards. Small rooms and small chunks bring the edges of the buffers into
// reach.
constexpr unsigned kWriteFault = 28;
// Differs from the other fault so that reason() can tell the two apart, and is not 0, which is
// what a successful write returns.
constexpr unsigned kReadFault = 5;

// The fake is good for one run: its chunks are used up as they are read, and output, events and
// counters pile up. A second run needs a new one.
class FakeIo {
 public:
  explicit FakeIo(std::vector<std::string> chunks = {}) : chunks_(std::move(chunks)) {}

  unsigned write_out(std::string_view bytes) {
    // A write either succeeds whole or leaves nothing behind: one that would pass the limit
    // appends no part of its bytes. Writes are counted from 0, so a fail_write_at of 1 fails the
    // second. A write refused for the limit is not counted, since the right side of the || is then
    // not evaluated.
    if (out_.size() + bytes.size() > out_limit || writes_++ == fail_write_at) {
      return kWriteFault;
    }
    out_.append(bytes);
    // Logged only after success, so the number of "write" events is the number of writes that got
    // through, while "read" is logged before anything can go wrong.
    events.push_back("write");
    return 0;
  }
  void write_err(std::string_view bytes) { err_.append(bytes); }
  // Each call delivers exactly one chunk, whatever room is offered, so a test decides where the
  // input is cut. A chunk must therefore fit the input room, 4096 bytes in TestRoom.
  ReadStep read_in(std::span<char> room) {
    events.push_back("read");
    // Chunks and failures share one index: a fail_read_at of 1 delivers chunk 0 and then fails.
    // The index stays where it is, so another read would fail again.
    if (next_ == fail_read_at) {
      return {.error = kReadFault};
    }
    // A step with neither size nor error stands for the end of input. An empty chunk gives the
    // same, which is how run_each("") plays an empty input.
    if (next_ >= chunks_.size()) {
      return {};
    }
    const std::string& chunk = chunks_.at(next_);
    ++next_;
    EXPECT_LE(chunk.size(), room.size());
    std::copy(chunk.begin(), chunk.end(), room.begin());
    return {.size = chunk.size()};
  }
  [[nodiscard]] bool err_is_terminal() const { return err_terminal; }
  static std::string_view reason(unsigned error) {
    return error == kWriteFault ? "No space left on device" : "Input/output error";
  }

  [[nodiscard]] const std::string& out() const { return out_; }
  [[nodiscard]] const std::string& err() const { return err_; }

  // At npos the three limits are out of reach, so a fake fails only where a test has set one of
  // them.
  std::size_t out_limit = std::string::npos;
  std::size_t fail_read_at = std::string::npos;
  std::size_t fail_write_at = std::string::npos;  // that write alone fails
  bool err_terminal = false;
  std::vector<std::string> events;

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  std::size_t writes_ = 0;
  std::string out_;
  std::string err_;
};

// A room of the given sizes, for a test alone.
struct TestRoom {
  // The output room is small on purpose: at 256 bytes a long answer takes several writes, which
  // the tests of failing writes depend on. A test that counts one write for each read asks for a
  // larger one.
  explicit TestRoom(std::size_t text_size = 4096, std::size_t output_size = 256,
                    std::size_t escaped_size = 4096)
      : text(text_size), input(4096), output(output_size), escaped(escaped_size) {}
  // The Room is made from this object's own vectors, so the TestRoom has to live as long as the
  // run that uses it; run_with sees to that by holding it as a parameter.
  [[nodiscard]] Room room() {
    return {.text = text, .input = input, .output = output, .escaped = escaped};
  }
  std::vector<char> text;
  std::vector<char> input;
  std::vector<char> output;
  std::vector<char> escaped;
};

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// The arguments are those after the program's name. The pointers reach into the caller's strings,
// which outlive the call, and the output is copied out of the fake, so a result can be kept after
// its fake is gone.
RunResult run_with(const std::vector<std::string>& arguments, FakeIo& io,
                   TestRoom room = TestRoom()) {
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  const int status = run(pointers, Io(io), room.room());
  return {status, io.out(), io.err()};
}

RunResult run_find(const std::vector<std::string>& arguments, std::vector<std::string> input = {}) {
  FakeIo io(std::move(input));
  return run_with(arguments, io);
}

// --each, where a line's JSON form is made once and where it does not fit its
// room and is made for each object: the same bytes either way.
// --each over the directory alone, whose answers are one object a line for
// most texts: how input is read is the same for either source.
RunResult run_each(const std::string& input) {
  FakeIo io({input});
  RunResult made_once = run_with({"--each", "--directory"}, io);
  FakeIo again({input});
  // An escaped room of 4 bytes is too small for most lines' JSON form, which takes the second
  // path. The input is given to a fresh fake because the first has used up its chunks. Only the
  // output of the two runs is compared; status and stderr are those of the first.
  const RunResult made_each_time =
      run_with({"--each", "--directory"}, again, TestRoom(4096, 256, 4));
  EXPECT_EQ(made_once.out, made_each_time.out);
  return made_once;
}

constexpr std::string_view kUsage =
    "usage: orvalen-find [--json] [--directory | --today] TEXT...\n"
    "       orvalen-find [--json] [--directory | --today] --all\n"
    "       orvalen-find --each [--csv COLUMN [--separator C]]\n"
    "                    [--directory | --today] < INPUT\n";

constexpr std::string_view k617 =
    "617 - Far Eastern Massachusetts (Only Boston and surrounding areas)";

TEST(Find, MisuseIsReportedWithTheUsageAndStatus2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "no text: give TEXT, --all or --each"},
      {{"--json"}, "no text: give TEXT, --all or --each"},
      {{"--"}, "no text: give TEXT, --all or --each"},
      {{"--bogus", "212"}, "unknown option: --bogus"},
      {{"-j", "212"}, "unknown option: -j"},
      {{"--json", "--help=x"}, "unknown option: --help=x"},
      {{"--all", "212"}, "--all takes no text"},
      {{"--each", "212"}, "--each takes no text: it reads standard input"},
      {{"--all", "--each"}, "--all and --each cannot be given together"},
      {{"--each", "--json", "--all"}, "--all and --each cannot be given together"},
      {{"--csv", "place", "212"}, "--csv goes with --each, which reads standard input"},
      {{"--each", "--separator", ";"}, "--separator goes with --csv"},
      {{"--each", "--csv", "a", "--separator"},
       "--separator needs one character, such as ; or a tab, that is no quote or line end"},
      {{"--each", "--csv", "a", "--separator=;;"},
       "--separator needs one character, such as ; or a tab, that is no quote or line end"},
      {{"--each", "--csv", "a", "--separator", "\""},
       "--separator needs one character, such as ; or a tab, that is no quote or line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const RunResult result = run_find(c.arguments, {"212\n"});
    EXPECT_EQ(result.status, kExitError);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "orvalen-find: " + c.message + "\n" + std::string(kUsage));
  }
  // A report is one line of at most 512 bytes, its end cut, whatever it quotes.
  const std::string long_option = "--" + std::string(598, 'x');
  const RunResult cut = run_find({long_option});
  EXPECT_EQ(cut.err, ("orvalen-find: unknown option: " + long_option).substr(0, 511) + "\n" +
                         std::string(kUsage));
}

TEST(Find, HelpAndVersionGoToStandardOutput) {
  // Help wins over a text, over --all and over a --version that comes after it. Where --version
  // comes first, as in the run below the loop, the version is written instead: the earlier of the
  // two decides.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"--json", "--help", "212"}, {"--help", "--version"}, {"--all", "--help"}}) {
    const RunResult result = run_find(arguments);
    EXPECT_EQ(result.status, kExitFound);
    EXPECT_TRUE(result.out.starts_with(kUsage)) << result.out;
    EXPECT_NE(result.out.find("Exit status: 0 when"), std::string::npos);
    EXPECT_EQ(result.err, "");
  }
  const RunResult version = run_find({"--version", "--help"});
  EXPECT_EQ(version.out, "orvalen-find 1.1\n");
  EXPECT_EQ(version.status, kExitFound);
}

TEST(Find, AnswersTheCodeThenTheNumberThenThePlacesEachLineOnce) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"212"}, "212 - New York City (Includes Manhattan)\n212 - Morocco\n"},
      {{"  2", "12"}, ""},  // joined: "  2 12", not a code as the command reads it
      {{"", "212"}, "212 - New York City (Includes Manhattan)\n212 - Morocco\n"},
      {{"boston"}, std::string(k617) + "\n"},
      {{"BOS", "ton"}, ""},  // joined with a blank: "bos ton"
      {{"+44 20 7946 0958"}, "44 - United Kingdom\n"},
      {{"(212)", "555-0123"}, "212 - New York City (Includes Manhattan)\n"},
      // MA's entry, then the places that "ma" starts, less those already written.
      {{"ma"},
       "413 - Western Massachusetts\n"
       "508 - Eastern Massachusetts (Excluding Boston)\n"
       "617 - Far Eastern Massachusetts (Only Boston and surrounding areas)\n"
       "204 - Manitoba (Canada)\n"
       "207 - Maine\n"
       "212 - New York City (Includes Manhattan)\n"
       "301 - Western Maryland\n"
       "410 - Eastern Maryland\n"
       "39 - San Marino and Vatican City\n"
       "265 - Malawi\n"
       "60 - Malyasia\n"
       "223 - Mali\n"
       "356 - Malta\n"
       "204 - Manitoba\n"},
      {{"--", "--json"}, ""},
      {{"xyzzy"}, ""},
      // "-" alone is a text, as in grep, and finds nothing.
      {{"-"}, ""},
      // A lead byte is no letter, whatever follows it, and no text ends in one.
      {{"bos\xc3ton"}, ""},
      {{"bost\xc3"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    // Put in front, not at the end: after a "--" in a row it would be read as text. It keeps
    // today's lines out of the expected output.
    std::vector<std::string> arguments = {"--directory"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const RunResult result = run_find(arguments);
    EXPECT_EQ(result.out, c.out);
    // The expected status follows from the expected output, so a row cannot ask for lines together
    // with status 1.
    EXPECT_EQ(result.status, c.out.empty() ? kExitNothingFound : kExitFound);
    EXPECT_EQ(result.err, "");
  }
}

// Counts occurrences that do not overlap, since each search goes on behind the last match: "aa" is
// in "aaaa" twice. The part must not be empty, or the search would not move on.
std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

// Today's lines follow the directory's, each marked, so that grep -v tells them
// apart; --directory and --today ask one source, and nothing from either is
// status 1.
TEST(Find, TodaysLinesFollowTheDirectorysEachMarked) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"646"}, "646 - New York, United States [today]\n"},
      {{"--directory", "646"}, ""},
      {{"44"},
       "44 - United Kingdom\n44 - United Kingdom [today]\n44 - Guernsey [today]\n"
       "44 - Isle of Man [today]\n44 - Jersey [today]\n"},
      {{"--today", "+7 7172 123456"}, "7 - Kazakhstan [today]\n"},
      {{"+7 7172 123456"}, "7 - Russia\n7 - Kazakhstan [today]\n"},
      {{"42"}, "42 - Czechoslovakia\n"},
      {{"--today", "42"}, ""},
      {{"--directory", "--today", "420"}, "420 - Czechia [today]\n"},
      {{"Curaçao"}, "599 - Cura\xC3\xA7\x61o [today]\n"},
      {{"--today", "xyzzy"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const RunResult result = run_find(c.arguments);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.out.empty() ? kExitNothingFound : kExitFound);
  }
  EXPECT_EQ(run_find({"--today", "--json", "646"}).out,
            R"({"code":"646","place":"New York","found_by":"code","kind":"area","source":"today",)"
            R"("region":"US","country":"United States","time_zones":["America/New_York"]})"
            "\n");
  EXPECT_EQ(
      run_find({"--today", "--json", "+882 123456789"}).out,
      R"({"code":"882","place":"International Networks","found_by":"number","kind":"country",)"
      R"("source":"today","region":"001","country":null,"time_zones":[]})"
      "\n");
  // One object for each region of the code, each with its own of the code's zones.
  const std::string regions = run_find({"--today", "--json", "44"}).out;
  EXPECT_EQ(std::count(regions.begin(), regions.end(), '\n'), 4);
  for (const char* zone :
       {"Europe/London", "Europe/Guernsey", "Europe/Isle_of_Man", "Europe/Jersey"}) {
    EXPECT_EQ(count_of(regions, std::string(R"("time_zones":[")") + zone + R"("]})"), 1U) << zone;
  }
}

// One object as --json writes it.
std::string json(std::string_view code, std::string_view place, std::string_view found_by,
                 std::string_view kind = "area") {
  // Nothing is escaped here, so code and place must be free of quotes and backslashes. The source
  // is fixed as well: it fits only objects that come from the directory.
  return std::string("{\"code\":\"")
      .append(code)
      .append("\",\"place\":\"")
      .append(place)
      .append("\",\"found_by\":\"")
      .append(found_by)
      .append("\",\"kind\":\"")
      .append(kind)
      .append(R"(","source":"directory","region":null,"country":null,"time_zones":[]})")
      .append("\n");
}

TEST(Find, JsonSplitsEachLineAtItsFirstDash) {
  // For "212 - Morocco" the code is what stands before the first " - " and the place all that
  // follows it. One code can give objects of different kinds, here an area and a country.
  EXPECT_EQ(run_find({"--directory", "--json", "212"}).out,
            json("212", "New York City (Includes Manhattan)", "code") +
                json("212", "Morocco", "code", "country"));
  const std::string_view far_eastern =
      "Far Eastern Massachusetts (Only Boston and surrounding areas)";
  EXPECT_EQ(run_find({"--directory", "--json", "+1 (617) 555-0100 ext. 12"}).out,
            json("617", far_eastern, "number"));
  EXPECT_EQ(run_find({"--directory", "--json", "Boston"}).out, json("617", far_eastern, "place"));
  EXPECT_EQ(run_find({"--directory", "--json", "+44 20 7946 0958"}).out,
            json("44", "United Kingdom", "number", "country"));
  // The query is spelled correctly and the directory's line is not, so the match is by nearest
  // spelling and "found_by" says near. The place is written as the directory has it, misspelling
  // included.
  EXPECT_EQ(run_find({"--directory", "--json", "cincinnati"}).out,
            json("513", "Southwestern Ohio (Includes Cincinatti)", "near"));
  // A number whose line its words would find again by place: once, by number.
  EXPECT_EQ(run_find({"--directory", "--json", "800 SERVICE"}).out,
            json("800", "800 Service", "number"));
}

TEST(Find, AllListsEachDistinctLineOnceInDirectoryOrder) {
  const RunResult plain = run_find({"--all"});
  EXPECT_EQ(plain.status, kExitFound);
  EXPECT_TRUE(plain.out.starts_with("201 - Northern New Jersey\n")) << plain.out.substr(0, 80);
  std::vector<std::string> lines;
  // Splits the output at its LFs. Every line, the last included, has to end in one for this walk
  // to reach the end.
  for (std::size_t at = 0; at < plain.out.size();) {
    const std::size_t end = plain.out.find('\n', at);
    lines.push_back(plain.out.substr(at, end - at));
    at = end + 1;
  }
  // A set drops duplicates, so equal sizes mean that no line came twice.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
  // Every line that a code finds is among them, 212's second line (a country's)
  // after its first.
  const auto at = [&](std::string_view line) {
    return std::find(lines.begin(), lines.end(), line);
  };
  EXPECT_LT(at("212 - New York City (Includes Manhattan)"), at("212 - Morocco"));
  EXPECT_NE(at("44 - United Kingdom"), lines.end());
  // Distinct byte for byte: 701's line of the area codes and its padded one of ND.
  EXPECT_NE(at("701 - North Dakota"), lines.end());
  // The trailing blanks count: two lines that look alike on a screen are two entries here, and
  // trimming either side would make this test fail.
  EXPECT_NE(at("701 - North Dakota             "), lines.end());
  const RunResult all_json = run_find({"--json", "--all"});
  EXPECT_TRUE(all_json.out.starts_with(json("201", "Northern New Jersey", "all")));
  EXPECT_EQ(std::count(all_json.out.begin(), all_json.out.end(), '\n'), std::ssize(lines));
}

// Each line of standard input is answered as the same text given as arguments.
TEST(Find, EachLineIsAnsweredAsItsTextWouldBe) {
  // The texts cover each way of being found: a code, a region, a place, a number, a near spelling,
  // and nothing. None holds a character that JSON escapes, since they are put into the expected
  // objects as they are.
  const std::vector<std::string> texts = {
      "212", "ny",         "boston",      "+44 20 7946 0958", "(212) 555-0123",
      "ma",  "cincinnati", "nothing here"};
  std::string input;
  std::string expected;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    input += text + "\n";
    const std::string start = R"({"input":")" + text + R"(","line":)" + std::to_string(i + 1) + ",";
    // The expected output comes from the command itself, run once for each text, so this test
    // shows that the two modes agree; that the answers are right is shown by the others.
    const RunResult alone = run_find({"--json", text});
    if (alone.out.empty()) {
      expected +=
          start +
          R"("code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,"country":null,"time_zones":null})"
          "\n";
    }
    for (std::size_t at = 0; at < alone.out.size();) {
      const std::size_t end = alone.out.find('\n', at);
      // An object of --json becomes one of --each by putting "input" and "line" in front. Since
      // start already has the opening brace, the copy begins one byte after the object's own, and
      // its length of end - at takes in the LF: {"code":... turns into
      // {"input":"212","line":1,"code":...
      expected += start + alone.out.substr(at + 1, end - at);
      at = end + 1;
    }
  }
  // Every way of cutting the input into reads gives the same.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, input.size()}) {
    SCOPED_TRACE(chunk);
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
      chunks.push_back(input.substr(at, chunk));
    }
    const RunResult result = run_find({"--each"}, chunks);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, kExitFound);
    EXPECT_EQ(result.err, "");
  }
}

TEST(Find, EachReadsLinesAsTheyEnd) {
  struct Case {
    std::string input;
    std::vector<std::string> inputs;  // each line's "input", as JSON holds it
    int status;
  };
  const std::vector<Case> cases = {
      {"", {}, kExitNothingFound},
      {"\n", {""}, kExitNothingFound},
      {"44", {"44"}, kExitFound},           // a last line without LF counts
      {"44\r\n", {"44"}, kExitFound},       // a CR before the LF is dropped
      {"44\r\r\n", {"44\\r"}, kExitFound},  // only one; the code ends at the other
      {"x\ry\n", {"x\\ry"}, kExitNothingFound},
      {"a\n\nb\n", {"a", "", "b"}, kExitNothingFound},
      {"say \"hi\"\\\t\x01\x1f\x7f\n",
       {"say \\\"hi\\\"\\\\\\t\\u0001\\u001f\x7f"},
       kExitNothingFound},
      {std::string("a\0b\n", 4), {"a\\u0000b"}, kExitNothingFound},
      // NUL is no blank: a number that it follows is no number.
      {std::string("+44 20 7946 0958\0\n", 18), {"+44 20 7946 0958\\u0000"}, kExitNothingFound},
      {"Z\xc3\xbcrich \xf0\x9f\x93\x9e\n", {"Z\xc3\xbcrich \xf0\x9f\x93\x9e"}, kExitNothingFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const RunResult result = run_each(c.input);
    std::vector<std::string> inputs;
    for (std::size_t at = 0; (at = result.out.find(R"({"input":")", at)) != std::string::npos;) {
      at += 10;
      const std::size_t end = result.out.find(R"(","line":)", at);
      inputs.push_back(result.out.substr(at, end - at));
    }
    EXPECT_EQ(inputs, c.inputs) << result.out;
    EXPECT_EQ(result.status, c.status);
  }
}

// Where a TextDecoder writes U+FFFD: once for each maximal ill-formed subsequence.
TEST(Find, EachInputReplacesInvalidUtf8AsTextDecoderDoes) {
  // U+FFFD in UTF-8. The lambda repeats it, so each case below states only how many replacements
  // it expects.
  constexpr std::string_view kR = "\xEF\xBF\xBD";
  const auto r = [&](int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
      s += kR;
    }
    return s;
  };
  // What counts is how far the bytes could still have become a character. E0 80 80 gives three
  // marks, because 80 cannot follow E0 and each byte then fails by itself; E0 A0 gives one, as a
  // good beginning that was cut short. In the last case the three bytes of the euro sign are kept,
  // and E2 82, broken by b, gives one mark. Literals are split before a or b, which would
  // otherwise be read as part of the hex escape.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xff", r(1)},
      {"\xc0\x80", r(2)},  // an overlong lead is no lead
      {"\xc3", r(1)},      // cut short at the end
      {"\xc3"
       "a",
       r(1) + "a"},            // the byte that breaks it starts afresh
      {"\xe0\x80\x80", r(3)},  // E0 takes A0 to BF next
      {"\xe0\xa0", r(1)},
      {"\xed\xa0\x80", r(3)},  // a surrogate
      {"\xed\x9f\xbf", "\xed\x9f\xbf"},
      {"\xf0\x8f\xbf\xbf", r(4)},
      {"\xf0\x9f\x98"
       "a",
       r(1) + "a"},
      {"\xf4\x90\x80\x80", r(4)},  // past U+10FFFF
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"\xf5\x80", r(2)},
      {"\x80\xbf", r(2)},
      {"a\xe2\x82\xac\xe2\x82"
       "b",
       "a\xe2\x82\xac" + r(1) + "b"},
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    const RunResult result = run_each(bytes + "\n");
    EXPECT_EQ(
        result.out,
        R"({"input":")" + text +
            R"(","line":1,"code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,"country":null,"time_zones":null})"
            "\n");
  }
}

TEST(Find, EachWritesALinesAnswersBeforeReadingOn) {
  // The first read ends in the middle of boston, so the second write can hold only what the second
  // read completed. The last read meets the end of the input with nothing left to write. With
  // TestRoom's usual 256 bytes of output a single answer could take several writes, and the
  // expected order would not hold.
  FakeIo io({"212\nbos", "ton\n", "ny\n"});
  const RunResult result = run_with({"--each"}, io, TestRoom(4096, 4096));
  EXPECT_EQ(result.status, kExitFound);
  // The output room holds each read's answers: one write after each.
  const std::vector<std::string> expected = {"read", "write", "read", "write",
                                             "read", "write", "read"};
  EXPECT_EQ(io.events, expected);
}

// Two texts of one slot: each holds only its own records, the later taking the
// slot over; and a text or answer too big to keep is never kept.
TEST(Find, ARememberedFindIsOnlyItsOwnTexts) {
  auto remembered = std::make_unique<RememberedFinds>();
  std::string first = "ny";
  std::string second;
  // Tries n0, n1, n2 and so on until one falls into the slot of "ny", so the test does not depend
  // on how slots are chosen. The text must also find nothing, which the check for empty lines
  // further down relies on.
  for (int i = 0; second.empty(); ++i) {
    std::string text(1, 'n');
    text += std::to_string(i);
    if (&remembered->slot_for(text) == &remembered->slot_for(first)) {
      second = text;
    }
  }
  RememberedFind& slot = remembered->slot_for(first);
  // A slot that was never filled holds no text, so a first lookup cannot be answered from it.
  EXPECT_FALSE(slot.holds(first));
  const Records first_found = find(first);
  // fits is asked before keep, and only what fits may be kept.
  ASSERT_TRUE(RememberedFind::fits(first, first_found));
  slot.keep(first, first_found);
  EXPECT_TRUE(slot.holds(first));
  EXPECT_FALSE(slot.holds(second));
  // The slot is asked about a beginning of its text: holds has to compare the whole text, not just
  // as many bytes as it is given.
  EXPECT_FALSE(slot.holds("n"));
  ASSERT_EQ(slot.lines().size(), first_found.size());
  for (std::size_t i = 0; i < first_found.size(); ++i) {
    EXPECT_EQ(slot.lines()[i].line, first_found.lines()[i].line);
    EXPECT_EQ(slot.lines()[i].found_by, first_found.lines()[i].found_by);
  }
  // A find without records is kept like any other: holds is true and lines is empty. A caller must
  // ask holds first, because empty lines alone do not tell "finds nothing" from "not kept here".
  slot.keep(second, find(second));
  EXPECT_TRUE(slot.holds(second));
  EXPECT_FALSE(slot.holds(first));
  EXPECT_TRUE(slot.lines().empty());
  // The records are those of "ny" in both checks with blanks, so only the text's length differs:
  // 35 bytes are refused and 32 are accepted. The check for "in" has a short text and is refused
  // for its number of records.
  EXPECT_FALSE(RememberedFind::fits(std::string(33, ' ') + "ny", find("ny")));
  EXPECT_FALSE(RememberedFind::fits("in", find("in")));  // 41 records
  EXPECT_TRUE(RememberedFind::fits(std::string(30, ' ') + "ny", find("ny")));
}

// Each line's objects of a --each run, with its line number taken out.
std::vector<std::string> objects_of_line(const std::string& out, std::size_t line) {
  const std::string number = "\"line\":" + std::to_string(line) + ",";
  std::vector<std::string> objects;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    std::string object = out.substr(start, end - start);
    if (const std::size_t at = object.find(number); at != std::string::npos) {
      objects.push_back(object.erase(at, number.size()));
    }
    start = end + 1;
  }
  return objects;
}

// What --each remembers answers a text again only where it was kept whole and
// is that text: a text with more records than a slot holds is found again, and
// two texts of one slot and one size each have their own answer.
TEST(Find, EachAnswersAgainOnlyWhatItKeptWhole) {
  ASSERT_GT(find("ca").size(), RememberedFind::kMostRecords);
  FakeIo both({"ca\n530\nca\n"});
  const std::string out = run_with({"--each"}, both).out;
  EXPECT_EQ(objects_of_line(out, 1).size(), find("ca").size());
  EXPECT_EQ(objects_of_line(out, 3), objects_of_line(out, 1));

  auto remembered = std::make_unique<RememberedFinds>();
  ASSERT_EQ(&remembered->slot_for("718"), &remembered->slot_for("109"));
  const std::string same_slot = run_each("718\n109\n").out;
  EXPECT_EQ(
      objects_of_line(same_slot, 2),
      std::vector<std::string>{
          R"({"input":"109","code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,"country":null,"time_zones":null})"});

  // What it remembers of one source is never another's answer: 44 is one
  // directory line and four of today's.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--each", "--directory"}, {"--each", "--today"}, {"--each"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    FakeIo io({"44\n"});
    const std::vector<std::string> objects = objects_of_line(run_with(arguments, io).out, 1);
    const auto today = static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const std::string& object) {
          return object.find(R"("source":"today")") != std::string::npos;
        }));
    EXPECT_EQ(objects.size() - today, arguments.back() == "--today" ? 0U : 1U);
    EXPECT_EQ(today, arguments.back() == "--directory" ? 0U : 4U);
  }
}

TEST(Find, AWriteThatFailsIsReportedWithStatus2) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"212"}, {"--all"}, {"--json", "ny"}, {"--each"}, {"--version"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    // Every output tried here is longer than 10 bytes, even the version line with its 17, so the
    // limit is passed at the first write or soon after. The 50 chunks matter for --each alone,
    // which would go on reading them if it did not stop.
    FakeIo io(std::vector<std::string>(50, "212\n"));
    io.out_limit = 10;
    const RunResult result = run_with(arguments, io);
    EXPECT_EQ(result.status, kExitError);
    EXPECT_EQ(result.err, "orvalen-find: write error: No space left on device\n");
    // Nothing of the failed write may show up, and no shorter one got through before it.
    EXPECT_EQ(result.out, "");
    if (arguments == std::vector<std::string>{"--each"}) {
      // It stops reading at the first failure.
      EXPECT_LT(std::count(io.events.begin(), io.events.end(), "read"), 5);
    }
  }
}

// A failed write ends the run: a later write that would succeed is not tried,
// and the failure is reported once.
TEST(Find, AWriteThatFailsOnceIsReportedOnce) {
  FakeIo io;
  // The list is far longer than the output room of 256 bytes, so it takes many writes, of which
  // the second fails. Only successful ones are logged: a count of 1 means the first got through
  // and none was tried after the failure, though a third would have succeeded.
  io.fail_write_at = 1;
  const RunResult result = run_with({"--all"}, io);
  EXPECT_EQ(result.status, kExitError);
  EXPECT_EQ(result.err, "orvalen-find: write error: No space left on device\n");
  EXPECT_EQ(std::count(io.events.begin(), io.events.end(), "write"), 1);
}

TEST(Find, AReadThatFailsIsReportedWithStatus2AfterWhatCameBefore) {
  FakeIo io({"212\n", "ny\n"});
  // The first chunk is delivered and the second read fails, so "ny" never reaches the command. The
  // answer to 212 must still be written: a read error ends the input but does not throw away
  // finished work.
  io.fail_read_at = 1;
  const RunResult result = run_with({"--each"}, io);
  EXPECT_EQ(result.status, kExitError);
  EXPECT_EQ(result.err, "orvalen-find: read error: Input/output error\n");
  EXPECT_TRUE(result.out.starts_with(R"({"input":"212","line":1,"code":"212")")) << result.out;
  EXPECT_EQ(result.out.find("\"ny\""), std::string::npos);
}

// A line longer than its room is reported and skipped, however the reads cut
// it; every other line is answered, and the run ends with status 2.
TEST(Find, ATextLongerThanItsRoomIsAnError) {
  const std::string input = "212\n" + std::string(9, 'x') + "\nny\n" + std::string(20, 'y');
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, input.size()}) {
    SCOPED_TRACE(chunk);
    std::vector<std::string> chunks;
    for (std::size_t at = 0; at < input.size(); at += chunk) {
      chunks.push_back(input.substr(at, chunk));
    }
    FakeIo io(chunks);
    const RunResult each = run_with({"--each"}, io, TestRoom(8));
    EXPECT_EQ(each.status, kExitError);
    EXPECT_EQ(each.err,
              "orvalen-find: line 2 is longer than 8 bytes: skipped\n"
              "orvalen-find: line 4 is longer than 8 bytes: skipped\n");
    EXPECT_TRUE(each.out.starts_with(R"({"input":"212","line":1,)")) << each.out;
    EXPECT_NE(each.out.find(R"({"input":"ny","line":3,)"), std::string::npos) << each.out;
    EXPECT_EQ(each.out.find(R"("line":2,)"), std::string::npos) << each.out;
    EXPECT_EQ(each.out.find(R"("line":4,)"), std::string::npos) << each.out;
  }

  FakeIo fits({std::string(7, 'x') + "\r\n"});
  EXPECT_EQ(run_with({"--each"}, fits, TestRoom(8)).status, kExitNothingFound);

  FakeIo text;
  const RunResult joined = run_with({"boston", "mass"}, text, TestRoom(8));
  EXPECT_EQ(joined.status, kExitError);
  EXPECT_EQ(joined.err, "orvalen-find: the text is longer than 8 bytes\n");
  EXPECT_EQ(joined.out, "");
}

// As in grep and ripgrep: options anywhere before "--", a text that begins with
// "-" after it.
TEST(Find, OptionsStandAnywhereBeforeTheDoubleDash) {
  const std::string far_eastern =
      json("617", "Far Eastern Massachusetts (Only Boston and surrounding areas)", "place");
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // An option between two words does not split the text: "new", "--json", "jersey" is searched as
  // "new jersey". After "--" the same word belongs to the text, so "boston --json" finds nothing,
  // and a "--" at the end adds nothing.
  const std::vector<Case> cases = {
      {{"boston", "--json"}, far_eastern},
      {{"bos", "--json", "ton"}, ""},  // "bos ton"
      {{"new", "--json", "jersey"}, run_find({"--json", "new jersey"}).out},
      {{"--", "--json"}, ""},
      {{"--json", "--", "boston", "--json"}, ""},  // "boston --json"
      {{"boston", "--"}, std::string(k617) + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const RunResult result = run_find(c.arguments);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.out.empty() ? kExitNothingFound : kExitFound);
  }
  EXPECT_TRUE(run_find({"-h"}).out.starts_with(kUsage));
  EXPECT_EQ(run_find({"boston", "--all"}).err,
            "orvalen-find: --all takes no text\n" + std::string(kUsage));
}

// A person at a terminal is told that nothing was found, the text quoted as JSON
// quotes it; a script is told nothing.
TEST(Find, NothingFoundIsSaidOnlyToATerminal) {
  FakeIo terminal;
  terminal.err_terminal = true;
  const RunResult told = run_with({"UK", "\x1b[2J"}, terminal);
  EXPECT_EQ(told.status, kExitNothingFound);
  EXPECT_EQ(told.out, "");
  EXPECT_EQ(told.err, "orvalen-find: nothing found for \"UK \\u001b[2J\"\n");
  EXPECT_EQ(run_find({"UK"}).err, "");
  // A terminal alone is not enough for the message: with an answer written, stderr stays empty.
  FakeIo found;
  found.err_terminal = true;
  EXPECT_EQ(run_with({"boston"}, found).err, "");
}

// --each's first line may begin with a byte order mark, as Excel and Notepad
// write one; it is dropped however the reads cut it, and only there.
TEST(Find, EachDropsAByteOrderMarkAtTheStart) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string expected =
      R"({"input":"44","line":1,"code":"44","place":"United Kingdom","found_by":"code","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]})"
      "\n";
  for (const std::vector<std::string>& chunks :
       std::vector<std::vector<std::string>>{{mark + "44\n"},
                                             {"\xEF", "\xBB\xBF", "44\n"},
                                             {"\xEF\xBB",
                                              "\xBF"
                                              "44\n"},
                                             {mark, "44"}}) {
    SCOPED_TRACE(testing::PrintToString(chunks));
    FakeIo io(chunks);
    EXPECT_EQ(run_with({"--each", "--directory"}, io).out, expected);
  }
  // Not a whole mark, or not at the start: the bytes are the line's.
  for (const std::string& line : {std::string("\xEF\xBB"), std::string("\xEF\xBB"
                                                                       "212")}) {
    SCOPED_TRACE(line);
    FakeIo part({line});
    const RunResult result = run_with({"--each", "--directory"}, part);
    EXPECT_EQ(
        result.out,
        "{\"input\":\"\xEF\xBF\xBD" + line.substr(2) + "\",\"line\":1," +
            R"("code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,"country":null,"time_zones":null})"
            "\n");
    EXPECT_EQ(result.status, kExitNothingFound);
  }
  FakeIo later({"44\n" + mark + "44\n"});
  const std::string second = run_with({"--each", "--directory"}, later).out;
  EXPECT_NE(second.find("{\"input\":\"" + mark + "44\",\"line\":2,\"code\":null"),
            std::string::npos)
      << second;
}

// UTF-16 in either order, with its byte order mark (Excel's "Unicode Text"):
// each unit as its character, a pair as one, read as UTF-8 would be however the
// reads cut it; a lone surrogate, or an odd last byte, is U+FFFD.
std::string utf16(std::u16string_view units, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : units) {
    const auto low = static_cast<char>(unit & 0xFFU);
    const auto high = static_cast<char>(unit >> 8U);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(Find, EachReadsUtf16WithAByteOrderMark) {
  const std::u16string text = u"name\tphone\r\nx\t+44 20 7946 0958\r\n\U0001F600 boston\t44\n";
  const std::string utf8 = "name\tphone\r\nx\t+44 20 7946 0958\r\n\xF0\x9F\x98\x80 boston\t44\n";
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--each", "--directory"}, {"--each", "--csv", "phone"}}) {
    FakeIo plain({utf8});
    const RunResult expected = run_with(arguments, plain);
    ASSERT_FALSE(expected.out.empty());
    for (const bool little_endian : {true, false}) {
      const std::string input = utf16(text, little_endian);
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, input.size()}) {
        SCOPED_TRACE(testing::PrintToString(arguments) + (little_endian ? " LE " : " BE ") +
                     std::to_string(chunk));
        std::vector<std::string> chunks;
        for (std::size_t at = 0; at < input.size(); at += chunk) {
          chunks.push_back(input.substr(at, chunk));
        }
        FakeIo io(chunks);
        const RunResult result = run_with(arguments, io);
        EXPECT_EQ(result.out, expected.out);
        EXPECT_EQ(result.status, expected.status);
      }
    }
  }
  // A lone high surrogate, a lone low one, then a last odd byte: U+FFFD each.
  FakeIo broken({utf16(u"a\xD800"
                       u"b\xDC00\n",
                       true) +
                 "c"});
  const std::string out = run_with({"--each", "--directory"}, broken).out;
  EXPECT_NE(out.find("{\"input\":\"a\xEF\xBF\xBD"
                     "b\xEF\xBF\xBD\",\"line\":1,"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("{\"input\":\"\xEF\xBF\xBD\",\"line\":2,"), std::string::npos) << out;
}

// UTF-16 without a mark, a NUL every other byte, is an error that says so; a
// NUL in a line of UTF-8 is the line's.
TEST(Find, EachSaysThatUtf16WithoutAMarkIsNotRead) {
  for (const std::string& input : {std::string("4\0"
                                               "4\0\n\0",
                                               6),
                                   std::string("\0"
                                               "4\0"
                                               "4\0\n",
                                               6)}) {
    FakeIo io({input});
    const RunResult result = run_with({"--each"}, io);
    EXPECT_EQ(result.status, kExitError);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "orvalen-find: the input is UTF-16 without a byte order mark: save it as UTF-8, or "
              "as UTF-16 with one\n");
  }
  FakeIo nul({std::string("a\0b\n", 4)});
  const RunResult line = run_with({"--each"}, nul);
  EXPECT_EQ(line.status, kExitNothingFound);
  EXPECT_TRUE(line.out.starts_with(R"({"input":"a\u0000b","line":1,)")) << line.out;
}

// --csv COLUMN: RFC 4180 records, the column named by the header row or by its
// number; each row's field answered with the line that its record begins on.
TEST(Find, CsvAnswersTheColumnOfEachRow) {
  const std::string k44 =
      R"("code":"44","place":"United Kingdom","found_by":"number","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]})";
  // 44 as a code, on line 2: the column that each header row names.
  const std::string code44 =
      R"({"input":"44","line":2,"code":"44","place":"United Kingdom","found_by":"code","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]})"
      "\n";
  const std::string none =
      R"("code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,"country":null,"time_zones":null})";
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    int status;
  };
  const std::vector<Case> cases = {
      {"by name, CRLF, a BOM",
       {"--each", "--directory", "--csv", "phone"},
       "\xEF\xBB\xBFwhen,phone\r\n2026-12-25,+44 20 7946 0958\r\nlater,nowhere\r\n",
       R"({"input":"+44 20 7946 0958","line":2,)" + k44 + "\n" + R"({"input":"nowhere","line":3,)" +
           none + "\n",
       0},
      {"by number, no last line end",
       {"--each", "--csv=2", "--directory"},
       "a,b\nx,+44 20 7946 0958",
       R"({"input":"+44 20 7946 0958","line":2,)" + k44 + "\n",
       0},
      {"quotes: a comma, a doubled quote and a line end in a field",
       {"--csv", "phone", "--each", "--directory"},
       "note,phone\n\"one, \"\"two\"\"\nthree\",\"+44 20 7946 0958\"\nx,\"a\"\"b\"\n",
       R"({"input":"+44 20 7946 0958","line":2,)" + k44 + "\n" + R"({"input":"a\"b","line":4,)" +
           none + "\n",
       0},
      {"a quoted header name, compared exactly",
       {"--each", "--directory", "--csv", "Phone number"},
       "\"Phone number\",phone\n44,x\n",
       code44,
       0},
      {"a row without the column",
       {"--each", "--directory", "--csv", "phone"},
       "name,phone\nalone\n\n",
       R"({"input":null,"line":2,)" + none + "\n" + R"({"input":null,"line":3,)" + none + "\n",
       1},
      {"a field that only begins the name, or that the name begins, is another column",
       {"--each", "--directory", "--csv", "place"},
       "pl,place,places\nx,44,y\n",
       code44,
       0},
      {"the name's end before the field's",
       {"--each", "--directory", "--csv", "place"},
       "places,place\nx,44\n",
       code44,
       0},
      {"of two columns of one name, the first",
       {"--each", "--directory", "--csv", "code"},
       "code,code\n44,33\n",
       code44,
       0},
      // The separator is the header row's first comma, semicolon or tab outside
      // quotes, as Excel writes them; the others are then the field's.
      {"semicolons, as Excel writes them where a comma is the decimal mark",
       {"--each", "--directory", "--csv", "code"},
       "\"a;b,c\";code\n1,5;44\n",
       code44,
       0},
      {"tabs", {"--each", "--directory", "--csv", "2"}, "x\tcode\n1;2\t44\n", code44, 0},
      {"--separator's, whatever the header holds",
       {"--each", "--directory", "--csv", "2", "--separator", "|"},
       "x,y|code\n1;2|44\n",
       code44,
       0},
      {"--separator=C",
       {"--separator=\t", "--each", "--directory", "--csv", "code"},
       "a,b\tcode\n1,2\t44\n",
       code44,
       0},
      {"a NUL is no separator",
       {"--each", "--directory", "--csv", "2"},
       std::string("a\0b,code\n\0,44\n", 14),
       code44,
       0},
      {"a header only", {"--each", "--directory", "--csv", "phone"}, "name,phone\r\n", "", 1},
      {"an empty input", {"--each", "--directory", "--csv", "phone"}, "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, c.input.size() + 1}) {
      std::vector<std::string> chunks;
      for (std::size_t at = 0; at < c.input.size(); at += chunk) {
        chunks.push_back(c.input.substr(at, chunk));
      }
      FakeIo io(chunks);
      const RunResult result = run_with(c.arguments, io);
      EXPECT_EQ(result.out, c.out) << chunk;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.status, c.status);
    }
  }
}

TEST(Find, CsvWithoutItsColumnIsAnError) {
  FakeIo header({"name,Phone\n44,44\n"});
  const RunResult named = run_with({"--each", "--directory", "--csv", "phone"}, header);
  EXPECT_EQ(named.status, kExitError);
  EXPECT_EQ(named.err, "orvalen-find: the header row has no column named phone\n");
  EXPECT_EQ(named.out, "");
  // A number past every column, even one that wraps around to column 1, is a
  // name that no header holds.
  FakeIo huge({"a\n44\n"});
  const RunResult past = run_with({"--each", "--directory", "--csv", "18446744073709551617"}, huge);
  EXPECT_EQ(past.status, kExitError);
  EXPECT_EQ(past.err, "orvalen-find: the header row has no column named 18446744073709551617\n");
  // A quote never closed is an error at the end, which names the line where its
  // field began; the records before it are answered.
  FakeIo open({"a,b\n44,x\n\"33\n,y\n"});
  const RunResult unclosed = run_with({"--each", "--directory", "--csv", "a"}, open);
  EXPECT_EQ(unclosed.status, kExitError);
  EXPECT_EQ(unclosed.err, "orvalen-find: line 3: a quote that is never closed\n");
  EXPECT_TRUE(unclosed.out.starts_with(R"({"input":"44","line":2,)")) << unclosed.out;
  EXPECT_EQ(unclosed.out.find(R"("line":3)"), std::string::npos) << unclosed.out;
  FakeIo narrow({"a\n44\n"});
  const RunResult numbered = run_with({"--each", "--directory", "--csv", "2"}, narrow);
  EXPECT_EQ(numbered.status, kExitNothingFound);
  EXPECT_EQ(
      numbered.out,
      R"({"input":null,"line":2,"code":null,"place":null,"found_by":null,"kind":null,"source":null,"region":null,"country":null,"time_zones":null})"
      "\n");
  // A record whose field outgrows its room is reported and skipped, the rest
  // answered, and the run ends with status 2.
  FakeIo wide({"a,b\n\"" + std::string(9, 'x') + "\n\",44\n44,x\n"});
  const RunResult over = run_with({"--each", "--directory", "--csv", "a"}, wide, TestRoom(8));
  EXPECT_EQ(over.status, kExitError);
  EXPECT_EQ(over.err, "orvalen-find: line 2: the field is longer than 8 bytes: skipped\n");
  EXPECT_EQ(
      over.out,
      R"({"input":"44","line":4,"code":"44","place":"United Kingdom","found_by":"code","kind":"country","source":"directory","region":null,"country":null,"time_zones":[]})"
      "\n");
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--csv", "a"}, {"--each", "--directory", "--csv"}, {"--each", "--csv="}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    EXPECT_EQ(run_find(arguments).status, kExitError);
  }
}

}  // namespace
}  // namespace orvalen::find_command
