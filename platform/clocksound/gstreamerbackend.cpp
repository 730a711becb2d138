// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "gstreamerbackend.h"

#include "gstreamersupport.h"
#include "sounddecoder.h"
#include "volumeramp.h"

#include <QDateTime>
#include <QFile>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <atomic>
#include <vector>

namespace ClockRing {

namespace {

constexpr int rate = SoundBackend::sampleRate;
static_assert(SoundDecoder::sampleRate == SoundBackend::sampleRate, "the ring plays what the decoder reads as it is");
// 50 ms a buffer, at most four queued: a stop is heard at once, and the
// loudness follows the ramp closely.
constexpr int blockSamples = rate / 20;
constexpr guint64 maxQueuedBytes = 4 * blockSamples * sizeof(qint16);
// A WAV file is finished (its header written) at the end of the stream.
constexpr GstClockTime endOfStreamWait = 3 * GST_SECOND;

QString errorText(GstMessage *message)
{
    GError *gerror = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &gerror, &debug);
    QString text = gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("unknown error");
    if (gerror)
        g_error_free(gerror);
    g_free(debug);
    return text;
}

// One ring's pipeline. Its callbacks run on GStreamer's threads: they read
// the samples (never changed while it plays), advance a position only they
// touch, and hand everything else to the ring's callbacks.
class Playback : public SoundPlayback
{
public:
    std::function<void(qint64)> firstAudio;
    std::function<void(const QString &)> failed;
    std::function<void(const QString &)> silent;
    std::atomic_bool saidSilent{false};
    QVector<qint16> samples;
    VolumeRamp ramp;
    qint64 position = 0;
    bool toFile = false;
    GStreamerSupport::ElementPtr pipeline;

    ~Playback() override
    {
        if (pipeline)
            gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    }

    void finish() override
    {
        if (!toFile || !pipeline)
            return;
        // wavenc writes the sizes into the header at the end of the stream.
        GStreamerSupport::ElementPtr source(gst_bin_get_by_name(GST_BIN(pipeline.get()), "source"));
        gst_app_src_end_of_stream(GST_APP_SRC(source.get()));
        GstBus *bus = gst_element_get_bus(pipeline.get());
        if (GstMessage *message = gst_bus_timed_pop_filtered(bus, endOfStreamWait,
                                                             GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
            gst_message_unref(message);
        gst_object_unref(bus);
    }

    static void needData(GstAppSrc *source, guint, gpointer data)
    {
        auto *self = static_cast<Playback *>(data);
        GstBuffer *buffer = gst_buffer_new_allocate(nullptr, blockSamples * sizeof(qint16), nullptr);
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            gst_buffer_unref(buffer);
            return;
        }
        auto *out = reinterpret_cast<qint16 *>(map.data);
        const qint64 loop = self->samples.size();
        for (int i = 0; i < blockSamples; ++i) {
            const qint64 at = self->position + i;
            const double value = self->samples.at(int(at % loop)) * self->ramp.gainAt(at);
            out[i] = qint16(qBound(-32768.0, value, 32767.0));
        }
        gst_buffer_unmap(buffer, &map);
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(self->position), GST_SECOND, rate);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(blockSamples, GST_SECOND, rate);
        self->position += blockSamples;
        gst_app_src_push_buffer(source, buffer);
    }

    static GstPadProbeReturn firstBuffer(GstPad *, GstPadProbeInfo *, gpointer data)
    {
        auto *self = static_cast<Playback *>(data);
        // The moment the sound reached the output, not when we hear of it.
        if (self->firstAudio)
            self->firstAudio(QDateTime::currentMSecsSinceEpoch());
        return GST_PAD_PROBE_REMOVE;
    }

    static GstBusSyncReply busMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<Playback *>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && self->failed)
            self->failed(errorText(message));
        // The end of the stream and errors stay queued for finish(); nothing
        // else is of use to us.
        const bool keep = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        return keep ? GST_BUS_PASS : GST_BUS_DROP;
    }

    // The alarm media role lets the sound server route and duck as it does
    // for alarms. Set on the sink the automatic sink picks, before it opens
    // its stream. A stand-in that plays nothing is said: the automatic sink
    // itself only posts a warning, and the ring would go on unheard.
    static void elementAdded(GstBin *, GstBin *, GstElement *element, gpointer data)
    {
        auto *self = static_cast<Playback *>(data);
        if (GStreamerSupport::isStandInSink(element)) {
            if (self->silent && !self->saidSilent.exchange(true))
                self->silent(QStringLiteral("GStreamer found no audio output that works here (no sound server, and "
                                            "no sound card it can open; gstreamer1.0-alsa plays to one) and plays "
                                            "into its stand-in \"%1\"")
                                 .arg(QString::fromUtf8(GST_OBJECT_NAME(element))));
            return;
        }
        if (!g_object_class_find_property(G_OBJECT_GET_CLASS(element), "stream-properties"))
            return;
        GstStructure *properties = gst_structure_new("properties", "media.role", G_TYPE_STRING, "alarm", nullptr);
        g_object_set(element, "stream-properties", properties, nullptr);
        gst_structure_free(properties);
    }
};

} // namespace

void GStreamerBackend::prepare(bool toFile)
{
    // gst_init is serialised inside GStreamer: a play() that comes first
    // waits for it there.
    QString error;
    if (!GStreamerSupport::init(error))
        return;
    const char *const common[] = {"appsrc", "audioconvert", "audioresample"};
    const char *const output[] = {toFile ? "wavenc" : "autoaudiosink", toFile ? "filesink" : nullptr};
    std::vector<const char *> names(std::begin(common), std::end(common));
    for (const char *name : output) {
        if (name)
            names.push_back(name);
    }
    for (const char *name : names) {
        if (GstElementFactory *factory = gst_element_factory_find(name)) {
            if (GstPluginFeature *loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)))
                gst_object_unref(loaded);
            gst_object_unref(factory);
        }
    }
}

bool GStreamerBackend::decode(const QString &path, QVector<qint16> &samples, QString &error)
{
    return SoundDecoder::decode(path, samples, error);
}

std::unique_ptr<SoundPlayback> GStreamerBackend::play(const SoundRing &ring, QString &error)
{
    if (!GStreamerSupport::init(error))
        return nullptr;
    auto playback = std::make_unique<Playback>();
    playback->firstAudio = ring.firstAudio;
    playback->failed = ring.failed;
    playback->silent = ring.silent;
    playback->samples = ring.samples;
    playback->ramp = VolumeRamp(ring.riseSeconds, rate);
    playback->toFile = !ring.outputFile.isEmpty();
    if (playback->samples.isEmpty()) {
        error = QStringLiteral("no sound to play");
        return nullptr;
    }

    // The file is written in real time (a synchronised sink), as a sound
    // server would play it: its length tells how long the ring lasted.
    const char *description = playback->toFile
        ? "appsrc name=source ! audioconvert ! audioresample ! wavenc ! filesink name=output sync=true"
        : "appsrc name=source ! audioconvert ! audioresample ! autoaudiosink name=output";
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description, &parseError);
    if (parseError) {
        error = QStringLiteral("the sound output cannot be built: %1").arg(QString::fromUtf8(parseError->message));
        g_error_free(parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        return nullptr;
    }
    playback->pipeline.reset(pipeline);

    GStreamerSupport::ElementPtr output(gst_bin_get_by_name(GST_BIN(pipeline), "output"));
    if (playback->toFile)
        g_object_set(output.get(), "location", QFile::encodeName(ring.outputFile).constData(), nullptr);
    else
        g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&Playback::elementAdded), playback.get());
    if (GstPad *pad = gst_element_get_static_pad(output.get(), "sink")) {
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &Playback::firstBuffer, playback.get(), nullptr);
        gst_object_unref(pad);
    }

    GStreamerSupport::ElementPtr sourceElement(gst_bin_get_by_name(GST_BIN(pipeline), "source"));
    GstAppSrc *source = GST_APP_SRC(sourceElement.get());
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                        "interleaved", "rate", G_TYPE_INT, rate, "channels", G_TYPE_INT, 1, nullptr);
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "max-bytes", maxQueuedBytes, nullptr);
    gst_caps_unref(caps);
    GstAppSrcCallbacks callbacks = {};
    callbacks.need_data = &Playback::needData;
    gst_app_src_set_callbacks(source, &callbacks, playback.get(), nullptr);

    GstBus *bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &Playback::busMessage, playback.get(), nullptr);
    gst_object_unref(bus);

    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        error = QStringLiteral("the sound output cannot be opened");
        return nullptr;
    }
    return playback;
}

void GStreamerBackend::releaseIdleThreads()
{
    g_thread_pool_stop_unused_threads();
}

} // namespace ClockRing
