// The file store: whole objects written to files of the data directory's "files" folder as
// binary object streams, read back by class, listed, deleted and cleared.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/IPlayerPrefs.h"
#include "persistence/StoredNrbf.h"

class IPlayerPrefs::FileData {
 public:
  // The folder of the files, ending in "/": the "files" folder of the data directory, so that
  // clearing the file store never reaches the preference database beside it.
  static std::string DeviceDataPath();

  // Creates or replaces the file with the stream of playerInfo; nullptr writes a stream that
  // holds no object. The file is written aside and renamed into place, so a crash mid-write
  // leaves the previous file whole. Answers false (one error line) when the name is refused or
  // the write fails.
  template <class T>
  static bool SaveFile(const T& playerInfo, std::string_view filename) {
    return WriteStream(StoredNrbf::ToGraph(playerInfo), filename);
  }
  template <class T>
  static bool SaveFile(const T* playerInfo, std::string_view filename) {
    return playerInfo != nullptr ? SaveFile(*playerInfo, filename) : WriteStream(Nrbf::Graph{}, filename);
  }

  // None when the file does not exist or holds no object. A file that is not a valid stream, or
  // holds an object of another class, is none with one error line; the file is left as it is.
  template <class T>
  static std::optional<T> LoadFile(std::string_view filename) {
    std::optional<Nrbf::Graph> graph = ReadStream(filename);
    if (!graph || graph->Get(graph->rootId) == nullptr) return std::nullopt;
    std::optional<T> value(std::in_place);
    std::string error;
    if (!StoredNrbf::FromGraph(*graph, *value, error)) {
      ReportUnreadable(filename, error);
      return std::nullopt;
    }
    return value;
  }

  // Deletes the file; a file that is not there is no error.
  static void DeleteFile(std::string_view filename);
  static bool Exists(std::string_view fileName);
  // Deletes every file of the folder, logging the folder and then "deleted <path>" for each.
  static void ClearSaveFile();
  // The names of the folder's files (sorted), logging "File Name: <name>" for each.
  static std::vector<std::string> GetNamesFile();

  // A name the store accepts: not empty, no path separator, no "..", not ".". Refused names
  // log one error line, so no caller can reach outside the folder.
  static bool ValidName(std::string_view filename);

 private:
  static bool WriteStream(const Nrbf::Graph& graph, std::string_view filename);
  // The graph of the file; none when it is missing (silently) or unreadable (one error line).
  static std::optional<Nrbf::Graph> ReadStream(std::string_view filename);
  static void ReportUnreadable(std::string_view filename, const std::string& reason);
};
