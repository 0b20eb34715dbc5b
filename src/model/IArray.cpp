// Grid indexing, centred positions and copies.
#include "model/IArray.h"

#include <functional>
#include <utility>

#include "core/Debug.h"

IArray::IArray(int32_t x, int32_t y) { Reshape(x, y); }

void IArray::Reshape(int32_t x, int32_t y) {
  if (x < 0 || y < 0) {
    Debug::LogError(Debug::Format("[IArray] Negative grid size ({0}, {1})", {Debug::Str(x), Debug::Str(y)}));
    x = y = 0;
  }
  coordinates = {x, y};
  const size_t count = static_cast<size_t>(x) * static_cast<size_t>(y);
  data.resize(count);
  for (size_t i = 0; i < count; ++i) data[i] = Square(static_cast<int32_t>(i), 0, Square::Type::None);
}

const Square* IArray::At(int32_t cx, int32_t cy) const {
  const int64_t index = static_cast<int64_t>(cx) * coordinates.y + cy;
  if (index < 0) {
    Debug::LogError(Debug::Format("[IArray] Cell ({0}, {1}) is out of range", {Debug::Str(cx), Debug::Str(cy)}));
    return nullptr;
  }
  if (index >= static_cast<int64_t>(data.size())) return nullptr;
  return &data[static_cast<size_t>(index)];
}

Square* IArray::At(int32_t cx, int32_t cy) { return const_cast<Square*>(std::as_const(*this).At(cx, cy)); }

const Square* IArray::At(int32_t index) const {
  if (index < 0 || index >= Length()) {
    Debug::LogError(
        Debug::Format("[IArray] Index {0} is out of range 0..{1}", {Debug::Str(index), Debug::Str(Length() - 1)}));
    return nullptr;
  }
  return &data[static_cast<size_t>(index)];
}

Square* IArray::At(int32_t index) { return const_cast<Square*>(std::as_const(*this).At(index)); }

void IArray::Set(int32_t cx, int32_t cy, const Square& square) {
  const int64_t index = static_cast<int64_t>(cx) * coordinates.y + cy;
  if (index < 0 || index >= static_cast<int64_t>(data.size())) {
    Debug::LogError(
        Debug::Format("[IArray] Cannot write cell ({0}, {1}): out of range", {Debug::Str(cx), Debug::Str(cy)}));
    return;
  }
  data[static_cast<size_t>(index)] = square;
}

Coordinates IArray::GetCoordinates(int32_t index) const {
  if (coordinates.y <= 0) {
    Debug::LogError("[IArray] Coordinates of a grid without rows");
    return {};
  }
  return {index / coordinates.y, index % coordinates.y};
}

int32_t IArray::OffsetOf(const Square& square) const {
  if (data.empty()) return -1;
  // Identity, not equal fields: the address must lie inside this grid's own storage.
  std::less<const Square*> before;
  const Square* first = data.data();
  const Square* last = first + data.size();
  if (before(&square, first) || !before(&square, last)) return -1;
  return static_cast<int32_t>(&square - first);
}

std::optional<Coordinates> IArray::GetCoordinates(const Square& square) const {
  const int32_t offset = OffsetOf(square);
  if (offset < 0) return std::nullopt;
  return GetCoordinates(offset);
}

Vector3 IArray::LocalPosition(const Square& square) const {
  const auto position = GetCoordinates(square);
  if (!position) {
    Debug::LogError("[IArray] LocalPosition of a cell that belongs to another grid");
    return {};
  }
  return Vector3(static_cast<float>(position->x), static_cast<float>(position->y), 0) - Center();
}

int32_t IArray::GetSquareCount(Square::Type type) const {
  int32_t count = 0;
  for (const auto& square : data) count += square.type == type ? 1 : 0;
  return count;
}

IArray IArray::Clone() const {
  IArray copy;
  copy.coordinates = coordinates;
  copy.data.reserve(data.size());
  for (const auto& square : data) copy.data.push_back(square.Clone());
  return copy;
}

bool IArray::Equal(const IArray& array) const {
  if (array.data.size() < data.size()) {
    Debug::LogError("[IArray] Equal with a smaller grid");
    return false;
  }
  for (size_t i = 0; i < data.size(); ++i)
    if (data[i].value != array.data[i].value || data[i].type != array.data[i].type) return false;
  return true;
}
