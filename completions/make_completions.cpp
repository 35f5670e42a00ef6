// Build-time tool: writes the bash, zsh and fish completions of orvalen from the
// directory itself, so that the candidates can never drift from the codes.
//
// Usage: make_completions FOLDER
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "core/orvalen.hpp"

namespace {

constexpr std::string_view kGenerated =
    "Generated from orvalen's directory when orvalen is built; do not edit.";

// A text inside single quotes, for all three shells.
std::string single_quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// zsh's _describe reads "candidate:description"; a colon in the candidate needs a
// backslash.
std::string zsh_candidate(std::string_view key, std::string_view description) {
  std::string candidate;
  for (const char c : key) {
    candidate += (c == ':') ? std::string("\\:") : std::string(1, c);
  }
  return single_quoted(candidate + ":" + std::string(description));
}

// What zsh and fish show beside a code: an area or country code's places, its
// lines without the code they all start with ("New York City (Includes
// Manhattan); Morocco"); for a region, the area codes it holds, as no one of its
// lines stands for it.
std::string description(const orvalen::DirectoryEntry& entry) {
  const bool region = entry.key.front() >= 'A';
  std::string text;
  for (const std::string_view line : entry.lines) {
    const std::size_t mark = line.find(" - ");
    text += text.empty() ? "" : (region ? " " : "; ");
    text += region ? line.substr(0, mark) : line.substr(mark + 3);
  }
  // A trailing blank (671's "Guam ") would only show as a gap.
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

void write_bash(std::ostream& out) {
  out << "# bash completion for orvalen: the codes of its directory.\n# " << kGenerated
      << "\n\n_orvalen() {\n  [ \"$COMP_CWORD\" -eq 1 ] || return 0\n  local codes='";
  const char* separator = "";
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    out << separator << entry.key;
    separator = " ";
  }
  // Keys are capitals. A lower-case prefix is offered the same keys in lower case,
  // which orvalen takes as well: bash then lists them at once, as for capitals,
  // instead of first turning the word into their common capital prefix.
  out << "'\n  local cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  mapfile -t COMPREPLY < <(compgen -W \"$codes\" -- \"${cur^^}\")\n"
         "  [[ $cur == *[a-z]* ]] && COMPREPLY=(\"${COMPREPLY[@],,}\")\n"
         "  return 0\n"
         "}\ncomplete -F _orvalen orvalen\n";
}

void write_zsh(std::ostream& out) {
  out << "#compdef orvalen\n# zsh completion for orvalen: the codes of its directory, each\n"
         "# described by its places, a region by its area codes.\n# "
      << kGenerated << "\n\n(( CURRENT == 2 )) || return 1\nlocal -a codes\ncodes=(\n";
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    out << "  " << zsh_candidate(entry.key, description(entry)) << "\n";
  }
  // Keys are capitals; orvalen takes either case. A word typed in lower case is
  // offered the keys in lower case, so that completing it keeps the case typed.
  out << ")\n"
         "if [[ $PREFIX == *[a-z]* ]]; then\n"
         "  local code\n  local -a typed\n"
         "  for code in $codes; do typed+=(\"${(L)code%%:*}:${code#*:}\"); done\n"
         "  codes=($typed)\n"
         "fi\n"
         "_describe -t codes 'dialling code' codes -M 'm:{a-zA-Z}={A-Za-z}'\n";
}

void write_fish(std::ostream& out) {
  out << "# fish completion for orvalen: the codes of its directory, each described by\n"
         "# its places, a region by its area codes; in lower case where the word is.\n# "
      << kGenerated << "\n\nfunction __orvalen_codes\n    set -l keys";
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    out << " " << single_quoted(entry.key);
  }
  out << "\n    set -l descriptions";
  for (const orvalen::DirectoryEntry& entry : orvalen::kDirectory.entries()) {
    out << " \\\n        " << single_quoted(description(entry));
  }
  out << "\n    string match -qr '[a-z]' -- (commandline -ct); and set keys (string lower -- "
         "$keys)\n"
         "    for i in (seq (count $keys))\n"
         "        printf '%s\\t%s\\n' $keys[$i] $descriptions[$i]\n"
         "    end\nend\n\n"
         "complete -c orvalen -f\n"
         "complete -c orvalen -n 'test (count (commandline -opc)) -eq 1' -a '(__orvalen_codes)'\n";
}

bool write_file(const std::string& path, void (*write)(std::ostream&)) {
  std::ofstream out(path);
  write(out);
  out.close();
  if (!out) {
    std::cerr << "make_completions: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_completions FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  const bool ok = write_file(folder + "/orvalen.bash", write_bash) &&
                  write_file(folder + "/_orvalen", write_zsh) &&
                  write_file(folder + "/orvalen.fish", write_fish);
  return ok ? 0 : 1;
}
