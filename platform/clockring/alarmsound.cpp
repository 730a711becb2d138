// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmsound.h"

#include "builtintone.h"
#include "gstreamersupport.h"
#include "ringlogging.h"
#include "sounddecoder.h"
#include "volumeramp.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <vector>

namespace ClockRing {

namespace {

constexpr int rate = SoundDecoder::sampleRate;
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

} // namespace

// One ring's pipeline. Its callbacks run on GStreamer's threads: they read
// the samples (never changed while it plays), advance a position only they
// touch, and hand everything else to the owner's thread.
struct AlarmSound::Playback
{
    QPointer<AlarmSound> owner;
    quint64 ring = 0; // tells this ring's late messages from the next ring's
    QVector<qint16> samples;
    VolumeRamp ramp;
    qint64 position = 0;
    bool toFile = false;
    GStreamerSupport::ElementPtr pipeline;

    ~Playback()
    {
        if (pipeline)
            gst_element_set_state(pipeline.get(), GST_STATE_NULL);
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
        QPointer<AlarmSound> owner = self->owner;
        const quint64 ring = self->ring;
        // The moment the sound reached the output, not when we hear of it.
        const qint64 at = QDateTime::currentMSecsSinceEpoch();
        if (owner)
            QMetaObject::invokeMethod(
                owner.data(), [owner, ring, at] { if (owner) owner->onFirstAudio(ring, at); }, Qt::QueuedConnection);
        return GST_PAD_PROBE_REMOVE;
    }

    static GstBusSyncReply busMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<Playback *>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && self->owner) {
            const QString reason = errorText(message);
            QPointer<AlarmSound> owner = self->owner;
            const quint64 ring = self->ring;
            QMetaObject::invokeMethod(
                owner.data(), [owner, ring, reason] { if (owner) owner->onPipelineError(ring, reason); },
                Qt::QueuedConnection);
        }
        // The end of the stream and errors stay queued for stop(); nothing
        // else is of use to us.
        const bool keep = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
        return keep ? GST_BUS_PASS : GST_BUS_DROP;
    }

    // The alarm media role lets the sound server route and duck as it does
    // for alarms. Set on the sink the automatic sink picks, before it opens
    // its stream.
    static void elementAdded(GstBin *, GstBin *, GstElement *element, gpointer)
    {
        if (!g_object_class_find_property(G_OBJECT_GET_CLASS(element), "stream-properties"))
            return;
        GstStructure *properties = gst_structure_new("properties", "media.role", G_TYPE_STRING, "alarm", nullptr);
        g_object_set(element, "stream-properties", properties, nullptr);
        gst_structure_free(properties);
    }
};

AlarmSound::AlarmSound(std::function<QString()> defaultTone, QObject *parent)
    : QObject(parent)
    , m_defaultTone(std::move(defaultTone))
{
}

AlarmSound::~AlarmSound()
{
    stop();
}

QString AlarmSound::outputFileFromEnvironment()
{
    return QFile::decodeName(qgetenv("CLOCK_AUDIO_FILE"));
}

bool AlarmSound::isPlaying() const
{
    return bool(m_playback);
}

void AlarmSound::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const bool toFile = !m_outputFile.isEmpty();
    // gst_init is serialised inside GStreamer: a start() that comes first
    // waits for it there. A thread of its own that ends with the work: a
    // pool's idle thread would wake once more to expire, between rings.
    QThread *thread = QThread::create([toFile] {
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
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool AlarmSound::start(const QString &soundFile, int riseSeconds)
{
    stop();

    QVector<qint16> samples;
    QString error;
    m_sourceFile.clear();
    if (!soundFile.isEmpty() && SoundDecoder::decode(soundFile, samples, error)) {
        m_source = Source::AlarmSound;
        m_sourceFile = soundFile;
    } else {
        if (!soundFile.isEmpty())
            qCWarning(lcRing).noquote() << QStringLiteral("the alarm's sound \"%1\" cannot be played (%2); trying the default tone")
                                               .arg(soundFile, error);
        const QString tone = m_defaultTone ? m_defaultTone() : QString();
        if (!tone.isEmpty() && tone != soundFile && SoundDecoder::decode(tone, samples, error)) {
            m_source = Source::DefaultTone;
            m_sourceFile = tone;
        } else {
            if (!tone.isEmpty() && tone != soundFile)
                qCWarning(lcRing).noquote()
                    << QStringLiteral("the default tone \"%1\" cannot be played (%2); ringing with the clock's own tone")
                           .arg(tone, error);
            m_source = Source::BuiltinTone;
            samples = BuiltinTone::samples(rate);
        }
    }

    QString initError;
    if (!GStreamerSupport::init(initError)) {
        emit failed(initError);
        return false;
    }
    auto playback = std::make_unique<Playback>();
    playback->owner = this;
    playback->ring = ++m_ring;
    playback->samples = samples;
    playback->ramp = VolumeRamp(riseSeconds, rate);
    playback->toFile = !m_outputFile.isEmpty();

    // The file is written in real time (a synchronised sink), as a sound
    // server would play it: its length tells how long the ring lasted.
    const char *description = playback->toFile
        ? "appsrc name=source ! audioconvert ! audioresample ! wavenc ! filesink name=output sync=true"
        : "appsrc name=source ! audioconvert ! audioresample ! autoaudiosink name=output";
    GError *parseError = nullptr;
    GstElement *pipeline = gst_parse_launch(description, &parseError);
    if (parseError) {
        const QString reason = QString::fromUtf8(parseError->message);
        g_error_free(parseError);
        if (pipeline)
            gst_object_unref(pipeline);
        emit failed(QStringLiteral("the sound output cannot be built: %1").arg(reason));
        return false;
    }
    playback->pipeline.reset(pipeline);

    GStreamerSupport::ElementPtr output(gst_bin_get_by_name(GST_BIN(pipeline), "output"));
    if (playback->toFile)
        g_object_set(output.get(), "location", QFile::encodeName(m_outputFile).constData(), nullptr);
    else
        g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&Playback::elementAdded), nullptr);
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
        qCWarning(lcRing) << "no sound output for the ring";
        emit failed(QStringLiteral("the sound output cannot be opened"));
        return false;
    }
    qCInfo(lcRing).noquote() << QStringLiteral("ringing with %1%2")
                                    .arg(m_source == Source::BuiltinTone ? QStringLiteral("the clock's own tone")
                                                                         : QLatin1Char('"') + m_sourceFile + QLatin1Char('"'),
                                         playback->toFile ? QStringLiteral(" into \"%1\"").arg(m_outputFile) : QString());
    m_playback = std::move(playback);
    return true;
}

void AlarmSound::stop()
{
    if (!m_playback)
        return;
    std::unique_ptr<Playback> playback = std::move(m_playback);
    if (playback->toFile) {
        // wavenc writes the sizes into the header at the end of the stream.
        GStreamerSupport::ElementPtr source(gst_bin_get_by_name(GST_BIN(playback->pipeline.get()), "source"));
        gst_app_src_end_of_stream(GST_APP_SRC(source.get()));
        GstBus *bus = gst_element_get_bus(playback->pipeline.get());
        if (GstMessage *message = gst_bus_timed_pop_filtered(bus, endOfStreamWait,
                                                             GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
            gst_message_unref(message);
        gst_object_unref(bus);
    }
    // Playback's destructor takes the pipeline down: no thread of it stays.
    playback.reset();
    // GStreamer's streaming threads go back to GLib's pool (after waiting half
    // a second for more work), which would end them only after 15 idle
    // seconds, a wake-up between rings; ended once they are back there.
    QTimer::singleShot(1000, this, [] { g_thread_pool_stop_unused_threads(); });
}

void AlarmSound::onPipelineError(quint64 ring, const QString &reason)
{
    if (!m_playback || m_playback->ring != ring)
        return;
    qCWarning(lcRing).nospace() << "the ring's sound output failed: " << reason;
    m_playback.reset();
    emit failed(reason);
}

void AlarmSound::onFirstAudio(quint64 ring, qint64 atMs)
{
    if (!m_playback || m_playback->ring != ring)
        return;
    qCDebug(lcRing).nospace() << "first audio at " << atMs;
    emit audioStarted();
}

} // namespace ClockRing
