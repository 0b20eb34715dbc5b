// Filling the screens' text patterns.
#include "screens/Texts.h"

#include "core/Debug.h"

namespace Texts {

std::string Fill(std::string_view pattern, std::initializer_list<std::string> args) {
  return Debug::Format(pattern, args);
}

std::string Fill(std::string_view pattern, int number) { return Debug::Format(pattern, {std::to_string(number)}); }

}  // namespace Texts
