// The typed pass-through to the preference store of the data directory in force.
#include "persistence/IPlayerPrefs.h"

#include "platform/prefs/PlayerPrefs.h"

// Keeps no state of its own: numbers and texts go straight to PlayerPrefs, while booleans are
// first turned into ints and travel through SetInt and GetInt. A Transaction opens a group on the
// underlying store when constructed and commits it when destroyed, so its scope decides which
// writes belong together.
void IPlayerPrefs::SetInt(std::string_view key, int32_t value) { PlayerPrefs::SetInt(key, value); }
int32_t IPlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue);
}
void IPlayerPrefs::SetFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }
float IPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return PlayerPrefs::GetFloat(key, defaultValue);
}
void IPlayerPrefs::SetString(std::string_view key, std::string_view value) { PlayerPrefs::SetString(key, value); }
std::string IPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return PlayerPrefs::GetString(key, defaultValue);
}

void IPlayerPrefs::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
// The default takes the same int form as a stored value, so a missing key yields defaultValue
// itself, while a stored 2 reads as false even when the default is true.
bool IPlayerPrefs::GetBool(std::string_view key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) == 1; }

bool IPlayerPrefs::HasKey(std::string_view key) { return PlayerPrefs::HasKey(key); }
void IPlayerPrefs::DeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(key); }
void IPlayerPrefs::DeleteAll() { PlayerPrefs::DeleteAll(); }
void IPlayerPrefs::Save() { PlayerPrefs::Save(); }

IPlayerPrefs::Transaction::Transaction() { PlayerPrefs::Store().BeginTransaction(); }
// Runs on every way out of the scope, early returns included, and commits what was written until
// then.
IPlayerPrefs::Transaction::~Transaction() { PlayerPrefs::Store().CommitTransaction(); }

void IPlayerPrefs::WarnUnreadable(std::string_view key, const char* className) {
  // The key is named, never the text: it may be long, and the value stays in the store untouched.
  Debug::LogWarning(Debug::Format("IPlayerPrefs: the text stored under '{0}' is not a {1}; read as none",
                                  {std::string(key), className}));
}
