#include "kalenddlogging.h"

namespace Dravo {
namespace Kalend {

Q_LOGGING_CATEGORY(lcKalendd, "dravo.kalendd", QtInfoMsg)

} // namespace Kalend
} // namespace Dravo
