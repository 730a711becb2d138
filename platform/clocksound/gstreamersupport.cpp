// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "gstreamersupport.h"

#include <QMutex>

namespace ClockRing {
namespace GStreamerSupport {

bool init(QString &error)
{
    // Ours, not gst_is_initialized(): GStreamer says it is initialised before
    // its registry is read, and a ring's set-up may be reading it on another
    // thread (AlarmSound::prepare).
    static QBasicMutex mutex;
    static bool ready = false;
    QMutexLocker lock(&mutex);
    if (ready)
        return true;
    GError *gerror = nullptr;
    if (!gst_init_check(nullptr, nullptr, &gerror)) {
        error = QStringLiteral("GStreamer cannot start: %1")
                    .arg(QString::fromUtf8(gerror ? gerror->message : "unknown"));
        if (gerror)
            g_error_free(gerror);
        return false;
    }
    ready = true;
    return true;
}

bool isStandInSink(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory)
        return false;
    // autoaudiosink falls back to a "fakesink"; "fakeaudiosink" (from the
    // debug utilities) is the same stand-in, should a version take it.
    const QByteArray name(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    return name == "fakesink" || name == "fakeaudiosink";
}

} // namespace GStreamerSupport
} // namespace ClockRing
