// Lookups of the star review by level.
#include "persistence/StoredObjects.h"

#include <algorithm>

bool ReviewData::ContainsKey(int32_t level) const {
  return std::any_of(datas.begin(), datas.end(), [level](const Data& d) { return d.level == level; });
}

int32_t ReviewData::Item(int32_t level) const {
  for (const Data& d : datas) {
    if (d.level == level) return d.value;
  }
  return -1;
}

void ReviewData::SetItem(int32_t level, int32_t value) {
  for (Data& d : datas) {
    if (d.level == level) {
      d.value = value;
      return;
    }
  }
  datas.push_back(Data{value, level});
}
