// The masked 64-bit integer's checked division.
#include "persistence/SecuredLong.h"

#include "core/Debug.h"

int64_t SecuredLong::Divide(int64_t a, int64_t b) {
  if (b == 0) {
    Debug::LogError("SecuredLong: division by zero; the result is 0");
    return 0;
  }
  if (a == INT64_MIN && b == -1) return INT64_MIN;  // the one quotient that does not fit: it wraps
  return a / b;
}
