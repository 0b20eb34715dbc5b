// The masked 32-bit integer's random keys, serialised text and checked division.
#include "persistence/SecuredInt.h"

#include <charconv>
#include <climits>

#include "core/Debug.h"
#include "core/Random.h"

namespace {

bool ParseInt(std::string_view text, int32_t& out) {
  // std::from_chars accepts a leading minus but no plus, so one plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check refuses trailing characters: "12x" yields 12 but stops at the x.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

}  // namespace

SecuredInt::SecuredInt(std::string_view serializedString) : key(staticKey), masked(staticKey) {
  const size_t at = serializedString.find('@');
  if (at == std::string_view::npos) return;
  int32_t k = 0, m = 0;
  // Parsing into locals keeps key and masked a matching pair: if either half fails, neither member
  // changes.
  if (!ParseInt(serializedString.substr(0, at), k) || !ParseInt(serializedString.substr(at + 1), m)) return;
  key = k;
  masked = m;
}

int32_t SecuredInt::RandomKey() {
  uint32_t k = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t byte = static_cast<uint32_t>(Random::Value() * 255.0f);
    // Each byte fits its own eight bits, so the additions never carry; unsigned arithmetic keeps
    // the shift by 24 defined.
    k += byte << (8 * i);
  }
  return static_cast<int32_t>(k);
}

int32_t SecuredInt::Divide(int32_t a, int32_t b) {
  if (b == 0) {
    Debug::LogError("SecuredInt: division by zero; the result is 0");
    return 0;
  }
  // Must precede the division, since 2147483648 exceeds INT32_MAX and the plain operator would be
  // undefined here.
  if (a == INT32_MIN && b == -1) return INT32_MIN;  // the one quotient that does not fit: it wraps
  return a / b;
}
