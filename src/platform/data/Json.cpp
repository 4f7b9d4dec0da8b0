#include "platform/data/Json.h"

#include <algorithm>

#include "platform/data/Format.h"

namespace kg::json {

namespace {

// Whether `text` nests arrays and objects deeper than `limit`, counted outside strings, whether or not
// it is JSON: the reason given for a text the reader refused.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* why, std::vector<std::string>* repeated) {
  Json parsed = Json::parse(text, nullptr, /*allowExceptions=*/false, kMaxDepth, repeated);
  if (!parsed.is_discarded()) return parsed;
  // Too deep is the reason whenever the text nests too deep, even where it is not JSON either.
  if (why)
    *why = NestsDeeperThan(text, kMaxDepth) ? Format("nests arrays and objects deeper than {} levels", kMaxDepth)
                                            : "is not valid JSON";
  return std::nullopt;
}

// The first letters tell most names apart, before the whole names are compared.
bool IsNamed(const std::string& key, const char* name) { return key[0] == name[0] && key == name; }

void ReadParts(const Json& j, std::initializer_list<std::pair<const char*, float*>> parts, Problems& problems,
               const Path& path) {
  for (const auto& [key, value] : j.items()) {
    auto part = std::find_if(parts.begin(), parts.end(), [&key = key](const auto& p) { return key == p.first; });
    if (part == parts.end())
      problems.Add(path.Text(), "unknown member \"" + key + "\"");
    else
      Read(value, *part->second, problems, Path(path, part->first));
  }
}

std::string Path::Text() const {
  if (!parent_) return name_;
  std::string out = parent_->Text();
  if (!name_) return out.append("[").append(std::to_string(index_)).append("]");
  if (!out.empty()) out += '.';
  return out.append(name_);
}

std::string Excerpt(const Json& j) {
  constexpr size_t kLongest = 60;
  std::string text = j.dump();
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

std::string Problems::Joined() const {
  std::string out;
  for (const auto& p : list) {
    if (!out.empty()) out += "; ";
    out += p;
  }
  if (more > 0) out += Format("; and {} more", more);
  return out;
}

}  // namespace kg::json
