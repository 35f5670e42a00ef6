/*
 * Lays out each answer whole at compile time, heading included, so that a run copies no text. One
 * pass over the answers' lines measures the bytes and a second writes them, so both must count
 * alike. At run time arguments become a query, the query a position, and the position a view into
 * static storage.
 */
#include "answer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "answer_lines.hpp"
#include "query.hpp"
#include "questions.hpp"

namespace orvalen {
namespace {

// Mirrors what lay_out_answers writes; the not-found line, for instance, adds 13 + 2 = 15 bytes to
// the heading.
constexpr std::size_t answer_size(std::span<const std::string_view> lines) {
  std::size_t size = kTitleLine.size() + 2 * kLineEnd.size();
  for (const std::string_view line : lines) {
    size += line.size() + kLineEnd.size();
  }
  return size;
}

consteval std::size_t all_answers_size() {
  std::size_t size = 0;
  for_each_answer_lines(
      [&](std::span<const std::string_view> lines) { size += answer_size(lines); });
  return size;
}

using Offset = std::uint16_t;
inline constexpr std::size_t kBytes = all_answers_size();
// The last start equals kBytes itself, so this bound keeps every cast to Offset exact.
static_assert(kBytes <= std::numeric_limits<Offset>::max(), "answers outgrow their offsets");

// Every answer's bytes back to back; answer i is bytes[starts[i]] up to starts[i + 1].
struct Answers {
  std::array<char, kBytes> bytes;
  std::array<Offset, kAnswerCount + 1> starts;
};

consteval Answers lay_out_answers() {
  Answers answers{};
  std::size_t end = 0;
  std::size_t next = 0;
  const auto add_line = [&](std::string_view line) {
    for (const char c : line) {
      answers.bytes[end++] = c;
    }
    for (const char c : kLineEnd) {
      answers.bytes[end++] = c;
    }
  };
  for_each_answer_lines([&](std::span<const std::string_view> lines) {
    answers.starts[next++] = static_cast<Offset>(end);
    add_line(kTitleLine);
    // An empty text still gets its line end, which makes the empty line.
    add_line({});
    for (const std::string_view line : lines) {
      add_line(line);
    }
  });
  // Closes the not-found answer, which has no successor to mark its end.
  answers.starts[next] = static_cast<Offset>(end);
  return answers;
}

constexpr Answers kAnswers = lay_out_answers();

}  // namespace

// Unchecked: position must be below kAnswerCount, since the next start is read too.
std::string_view answer_of_position(std::size_t position) {
  const std::size_t start = kAnswers.starts[position];
  return {kAnswers.bytes.data() + start, kAnswers.starts[position + 1] - start};
}

std::string_view answer_of_query(std::string_view query) {
  return answer_of_position(position_of_query(query));
}

std::string_view answer_of_arguments(std::span<const char* const> arguments) {
  return answer_of_query(form_query(arguments).text());
}

}  // namespace orvalen
