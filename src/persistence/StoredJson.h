// The JSON text of every stored object: one member per stored field, named as the field, in
// declaration order, no insignificant whitespace, enums as numbers. This is a stored format that
// later versions must keep reading, so members are only ever added, never renamed or reordered.
#pragma once

#include <string>
#include <string_view>

#include "model/GameData.h"
#include "persistence/StoredObjects.h"

// Writers: the text of one object.
std::string ToJson(const Square& square);
std::string ToJson(const Coordinates& coordinates);
std::string ToJson(const IArray& array);
std::string ToJson(const BoardData& board);
std::string ToJson(const GameData& game);
std::string ToJson(const ReviewData& review);
std::string ToJson(const DataLevel& list);
std::string ToJson(const QuestProgress& quest);

// Readers: fill out from text and answer true, or answer false when the text is not JSON or not
// the shape of the class (a member of the wrong type, a grid whose cell count is not x * y, an
// unknown tile type). Members missing from the text keep the values of a new object.
bool FromJson(std::string_view text, Square& out);
bool FromJson(std::string_view text, Coordinates& out);
bool FromJson(std::string_view text, IArray& out);
bool FromJson(std::string_view text, BoardData& out);
bool FromJson(std::string_view text, GameData& out);
bool FromJson(std::string_view text, ReviewData& out);
bool FromJson(std::string_view text, DataLevel& out);
bool FromJson(std::string_view text, QuestProgress& out);

// The class name a log line gives for a stored text of type T.
template <class T>
inline constexpr const char* StoredName = "object";
template <>
inline constexpr const char* StoredName<Square> = "Square";
template <>
inline constexpr const char* StoredName<Coordinates> = "Coordinates";
template <>
inline constexpr const char* StoredName<IArray> = "IArray";
template <>
inline constexpr const char* StoredName<BoardData> = "BoardData";
template <>
inline constexpr const char* StoredName<GameData> = "GameData";
template <>
inline constexpr const char* StoredName<ReviewData> = "ReviewData";
template <>
inline constexpr const char* StoredName<DataLevel> = "DataLevel";
template <>
inline constexpr const char* StoredName<QuestProgress> = "QuestProgress";
