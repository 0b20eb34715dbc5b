// The game's face of the preference store: typed reads and writes, booleans kept as ints, and
// whole objects (boards, the star review, quest progress) kept as one JSON text under one key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Debug.h"
#include "persistence/StoredJson.h"

class IPlayerPrefs {
 public:
  class FileData;  // the file store of binary object streams; see persistence/FileData.h

  // A missing key reads as defaultValue.
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Booleans are the ints 1 (true) and 0 (false); any value other than 1 reads as false.
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool defaultValue = false);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Makes every write so far durable on disk now.
  static void Save();

  // The writes made while one lives reach the store together or not at all (a claim and its
  // payout, a prize and the spin that won it). Groups nest; the outermost one commits.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };

  // Object storage: the JSON text of data under key. No object (nullptr) writes an empty text,
  // which Get reads back as none.
  template <class T>
  static void Set(std::string_view key, const T* data) {
    SetString(key, data != nullptr ? ToJson(*data) : std::string());
  }
  template <class T>
  static void Set(std::string_view key, const T& data) {
    SetString(key, ToJson(data));
  }

  // A new object parsed from the text under key; none when the key is missing or empty. A text
  // that is not JSON or not the shape of T is none too, with one warning naming the key; the
  // stored text stays as it is, so nothing is lost by reading it.
  template <class T>
  static std::optional<T> Get(std::string_view key) {
    const std::string text = GetString(key);
    if (text.empty()) return std::nullopt;
    std::optional<T> value(std::in_place);
    if (!FromJson(text, *value)) {
      WarnUnreadable(key, StoredName<T>);
      return std::nullopt;
    }
    return value;
  }

 private:
  static void WarnUnreadable(std::string_view key, const char* className);
};
