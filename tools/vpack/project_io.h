// Shared plumbing of the project folder: the error type every reader throws, whole-file reads
// and writes, JSON files, the 8-bit <-> UTF-8 boundary and a strict reader of JSON objects that
// names the file and member in each complaint.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/stream.h"

namespace vrun {

// A project folder that cannot be read or written; the message says where and why.
class ProjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Key order is kept so that the files read in the order they were written.
using Json = nlohmann::ordered_json;

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void WriteFileText(const std::filesystem::path& path, std::string_view text);
void CreateFolder(const std::filesystem::path& path);

// `where` names the file in messages (its path inside the project).
Json ReadJsonFile(const std::filesystem::path& path, const std::string& where);
void WriteJsonFile(const std::filesystem::path& path, const Json& value);

// Engine text (8-bit) as it appears in the project's files, and back.
std::string ToUtf8(std::string_view text);
std::string FromUtf8(std::string_view text, const std::string& where);

std::int32_t JsonToInt(const Json& value, const std::string& where);
bool JsonToBool(const Json& value, const std::string& where);
std::string JsonToText(const Json& value, const std::string& where);

// Integers that have names for their usual values ("library", "real"); any other value is
// written as a plain number, and both forms are read back.
using NamedValues = std::span<const std::pair<std::int32_t, const char*>>;
Json NamedIntToJson(std::int32_t value, NamedValues names);
std::int32_t JsonToNamedInt(const Json& value, NamedValues names, const std::string& where);

// Reads the members of one JSON object. A missing member takes the given default; a member the
// reader never asked for is an error (Finish), so that a misspelt name is not silently ignored.
class JsonFields {
 public:
  JsonFields(const Json& value, std::string where);
  // The fields refer to the value, so it must outlive them: no temporaries.
  JsonFields(Json&& value, std::string where) = delete;

  const Json* Member(std::string_view key);
  bool Bool(std::string_view key, bool fallback);
  std::int32_t Int(std::string_view key, std::int32_t fallback);
  std::string Text(std::string_view key, const std::string& fallback);
  std::int32_t NamedInt(std::string_view key, NamedValues names, std::int32_t fallback);
  // Where a member stands, for messages: "game.json: settings.scaling".
  std::string Where(std::string_view key) const;
  void Finish() const;

 private:
  const Json& value_;
  std::string where_;
  std::vector<std::string> used_;
};

}  // namespace vrun
