// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "sounddecoder.h"

#include "gstreamersupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstdlib>
#include <memory>

namespace ClockRing {

namespace {

constexpr int audibleLevel = 104; // about -50 dBFS of 32767

QString messageError(GstMessage *message)
{
    GError *gerror = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &gerror, &debug);
    const QString text = gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("unknown error");
    if (gerror)
        g_error_free(gerror);
    g_free(debug);
    return text;
}

} // namespace

// Returns true at the first sample whose magnitude passes audibleLevel, and an empty vector counts
// as silent. Widening to int before std::abs keeps -32768 from overflowing a qint16.
bool SoundDecoder::isAudible(const QVector<qint16> &samples)
{
    for (qint16 sample : samples) {
        if (std::abs(int(sample)) > audibleLevel)
            return true;
    }
    return false;
}

bool SoundDecoder::decode(const QString &path, QVector<qint16> &samples, QString &error)
{
    // Cleared first, so that every false return leaves samples empty, whatever the caller passed
    // in.
    samples.clear();
    const QFileInfo info(path);
    // Checks go from the cheapest to the dearest: the path, then the file on disk, then GStreamer.
    // A missing file never starts GStreamer.
    if (path.isEmpty()) {
        error = QStringLiteral("no file named");
        return false;
    }
    if (!info.exists()) {
        error = QStringLiteral("no such file");
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("not a readable file");
        return false;
    }
    if (!GStreamerSupport::init(error))
        return false;

    GError *parseError = nullptr;
    // audioconvert and audioresample turn whatever the file holds into the caps set on the sink
    // below. sync=false lets the sink take buffers as fast as they decode, not in real time.
    GstElement *pipeline = gst_parse_launch(
        "uridecodebin name=decoder ! audioconvert ! audioresample ! appsink name=sink sync=false", &parseError);
    if (!pipeline) {
        error = QStringLiteral("the decoder cannot be built: %1")
                    .arg(QString::fromUtf8(parseError ? parseError->message : "unknown"));
        if (parseError)
            g_error_free(parseError);
        return false;
    }
    if (parseError)
        g_error_free(parseError);
    // From here on the holder unrefs the pipeline on every return.
    GStreamerSupport::ElementPtr pipelineHolder(pipeline);

    // uridecodebin wants a URI, so the absolute path is made a file URI in the local file-name
    // encoding.
    gchar *uri = gst_filename_to_uri(QFile::encodeName(info.absoluteFilePath()).constData(), nullptr);
    GStreamerSupport::ElementPtr decoder(gst_bin_get_by_name(GST_BIN(pipeline), "decoder"));
    g_object_set(decoder.get(), "uri", uri, nullptr);
    g_free(uri);

    GStreamerSupport::ElementPtr sinkElement(gst_bin_get_by_name(GST_BIN(pipeline), "sink"));
    GstAppSink *sink = GST_APP_SINK(sinkElement.get());
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, sampleRate, "channels", G_TYPE_INT, 1,
                                        nullptr);
    gst_app_sink_set_caps(sink, caps);
    gst_caps_unref(caps);
    // A few buffers ahead is enough; an unbounded queue would hold a long
    // file whole before we could stop at maxSeconds.
    gst_app_sink_set_max_buffers(sink, 8);

    GstBus *bus = gst_element_get_bus(pipeline);
    // At 48000 samples a second for 120 seconds this is 5,760,000 samples. The cast keeps the
    // product in qsizetype.
    const qsizetype maxSamples = qsizetype(maxSeconds) * sampleRate;
    const QDeadlineTimer deadline(decodeTimeoutMs);
    bool ok = true;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        error = QStringLiteral("the file cannot be opened");
        ok = false;
    }
    // Ends on a bus error, on the deadline, at the end of the stream, or once maxSamples are held.
    while (ok && samples.size() < maxSamples) {
        // Errors are polled without waiting, before each pull, so an error posted while the sink
        // sat idle ends the loop at once.
        if (GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
            error = messageError(message);
            gst_message_unref(message);
            ok = false;
            break;
        }
        if (deadline.hasExpired()) {
            error = QStringLiteral("decoding took too long");
            ok = false;
            break;
        }
        // Waits for the next buffer, or a little while so that an error
        // (which ends the stream without an end-of-stream) is seen.
        GstSample *sample = gst_app_sink_try_pull_sample(sink, 50 * GST_MSECOND);
        // No sample after the wait means either the stream has ended, a normal finish, or nothing
        // has come yet, and the loop checks again.
        if (!sample) {
            if (gst_app_sink_is_eos(sink))
                break;
            continue;
        }
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // The last buffer is cut to what is left: with 1000 samples short of the limit and a
            // buffer of 4800, only 1000 are appended, stopping exactly at maxSamples.
            const qsizetype count = qMin<qsizetype>(map.size / sizeof(qint16), maxSamples - samples.size());
            const qint16 *data = reinterpret_cast<const qint16 *>(map.data);
            samples.append(QVector<qint16>(data, data + count));
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
    }
    gst_object_unref(bus);
    // Stopping the pipeline before its holder unrefs it releases the file.
    gst_element_set_state(pipeline, GST_STATE_NULL);

    // On failure the part already read is dropped, so the caller never sees partial samples.
    if (!ok) {
        samples.clear();
        return false;
    }
    // A stream that ends without a single buffer, such as a file with no audio, lands here.
    if (samples.isEmpty()) {
        error = QStringLiteral("the file holds no sound");
        return false;
    }
    if (!isAudible(samples)) {
        samples.clear();
        error = QStringLiteral("the file holds only silence");
        return false;
    }
    return true;
}

} // namespace ClockRing
