// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_GSTREAMERSUPPORT_H
#define CLOCKRING_GSTREAMERSUPPORT_H

#include <QString>

#include <gst/gst.h>

#include <memory>

namespace ClockRing {
namespace GStreamerSupport {

// GStreamer set up once per process; false, with the reason, when it cannot be.
bool init(QString &error);

// Whether an element that GStreamer's automatic sink picked plays nothing:
// the stand-in it falls back to when no output here works (every sink it
// tried failed to open), which only posts a warning.
bool isStandInSink(GstElement *element);

struct ElementUnref
{
    void operator()(GstElement *element) const
    {
        if (element)
            gst_object_unref(element);
    }
};
using ElementPtr = std::unique_ptr<GstElement, ElementUnref>;

} // namespace GStreamerSupport
} // namespace ClockRing

#endif
