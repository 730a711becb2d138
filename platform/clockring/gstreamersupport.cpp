// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "gstreamersupport.h"

namespace ClockRing {
namespace GStreamerSupport {

// Starts GStreamer once per process and returns true at once when it is already running. On
// failure it puts GStreamer's message in error, or "unknown" when none came, frees that GError and
// returns false.
bool init(QString &error)
{
    if (gst_is_initialized())
        return true;
    GError *gerror = nullptr;
    if (!gst_init_check(nullptr, nullptr, &gerror)) {
        error = QStringLiteral("GStreamer cannot start: %1")
                    .arg(QString::fromUtf8(gerror ? gerror->message : "unknown"));
        if (gerror)
            g_error_free(gerror);
        return false;
    }
    return true;
}

} // namespace GStreamerSupport
} // namespace ClockRing
