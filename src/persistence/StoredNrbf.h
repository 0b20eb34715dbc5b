// The stored classes as binary object graphs: each class a record of its fields in declaration
// order, lists as the system list class over an array, the tile type as an enum value object.
#pragma once

#include <string>

#include "model/GameData.h"
#include "persistence/Nrbf.h"
#include "persistence/StoredObjects.h"

namespace StoredNrbf {

// The library every game class belongs to.
inline constexpr const char* Library = "Tessera, Version=0.1.0.0, Culture=neutral, PublicKeyToken=null";

// The graph of one object, rooted at it.
Nrbf::Graph ToGraph(const Square& square);
Nrbf::Graph ToGraph(const Coordinates& coordinates);
Nrbf::Graph ToGraph(const IArray& array);
Nrbf::Graph ToGraph(const BoardData& board);
Nrbf::Graph ToGraph(const GameData& game);
Nrbf::Graph ToGraph(const ReviewData& review);
Nrbf::Graph ToGraph(const DataLevel& list);
Nrbf::Graph ToGraph(const QuestProgress& quest);

// Fills out from the graph's root and answers true; false with the reason in error when the root
// is another class or a member has the wrong type. Members missing from the graph keep the
// values of a new object.
bool FromGraph(const Nrbf::Graph& graph, Square& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, Coordinates& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, IArray& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, BoardData& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, GameData& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, ReviewData& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, DataLevel& out, std::string& error);
bool FromGraph(const Nrbf::Graph& graph, QuestProgress& out, std::string& error);

}  // namespace StoredNrbf
