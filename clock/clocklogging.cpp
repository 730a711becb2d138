#include "clocklogging.h"

namespace Clock {

Q_LOGGING_CATEGORY(lcClock, "tarvik.clock", QtInfoMsg)

} // namespace Clock
