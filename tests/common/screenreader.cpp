// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "screenreader.h"

#include "atspibus.h"
#include "childprocess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Debian's own interpreter, which has pyatspi, whatever else is on PATH.
const QString python = QStringLiteral("/usr/bin/python3");

QStringList strings(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array)
        list.append(item.toString());
    return list;
}

bool parseNode(const QByteArray &line, AccessibleNode &node)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A line that is not valid JSON, or is valid JSON but not an object, counts as unreadable.
    // Fields missing from an object simply stay empty.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QJsonArray path = object.value(QLatin1String("path")).toArray();
    for (const QJsonValue &index : path)
        node.path.append(index.toInt());
    node.role = object.value(QLatin1String("role")).toString();
    node.name = object.value(QLatin1String("name")).toString();
    node.description = object.value(QLatin1String("description")).toString();
    node.states = strings(object.value(QLatin1String("states")));
    node.actions = strings(object.value(QLatin1String("actions")));
    return true;
}

} // namespace

QString AccessibleNode::toString() const
{
    // For example: push button "OK" () [enabled,focusable] {click}. Quotes inside the name are not
    // escaped.
    return QStringLiteral("%1 \"%2\" (%3) [%4] {%5}")
        .arg(role, name, description, states.join(QLatin1Char(',')), actions.join(QLatin1Char(',')));
}

bool ScreenReader::run(const QStringList &arguments, int timeoutSeconds, QByteArray &output)
{
    m_error.clear();
    ChildProcess reader(AtSpiBus::toolEnvironment());
    // The script path comes first, then the caller's arguments, then --timeout, so every
    // subcommand gets the same deadline flag.
    QStringList all{QStringLiteral(TEST_ATSPI_SCRIPT)};
    all << arguments << QStringLiteral("--timeout") << QString::number(timeoutSeconds);
    if (!reader.start(python, all)) {
        // m_error is cleared on entry and set on each failure, so error() always describes the
        // latest call.
        m_error = python + QStringLiteral(" did not start");
        return false;
    }
    // The script keeps its own deadline; this one only catches a hang.
    const int status = reader.finish((timeoutSeconds + 30) * 1000);
    // This is read after finish, and also when the script failed, so callers get whatever it
    // printed before exiting.
    output = reader.process().readAllStandardOutput();
    if (status != 0) {
        m_error = QStringLiteral("reading the accessibility tree failed (%1): %2")
                      .arg(status)
                      .arg(reader.errors().trimmed());
        return false;
    }
    return true;
}

QVector<AccessibleNode> ScreenReader::tree(qint64 pid, const QString &untilText, int timeoutSeconds)
{
    // The script is asked for "tree --pid PID", plus "--until TEXT" only when a text is given.
    // Each non-blank output line is one node, in the script's order.
    QStringList arguments{QStringLiteral("tree"), QStringLiteral("--pid"), QString::number(pid)};
    if (!untilText.isEmpty())
        arguments << QStringLiteral("--until") << untilText;
    QByteArray output;
    QVector<AccessibleNode> nodes;
    if (!run(arguments, timeoutSeconds, output))
        return nodes;
    const QList<QByteArray> lines = output.split('\n');
    for (const QByteArray &line : lines) {
        // This also skips the empty piece that split leaves after the final newline.
        if (line.trimmed().isEmpty())
            continue;
        AccessibleNode node;
        if (!parseNode(line, node)) {
            m_error = QStringLiteral("unreadable line from the reader: ") + QString::fromUtf8(line);
            // One bad line discards every node read so far, so a caller never gets a partial tree
            // together with an error.
            return QVector<AccessibleNode>();
        }
        nodes.append(node);
    }
    return nodes;
}

bool ScreenReader::runAction(qint64 pid, const QString &role, const QString &namePattern, const QString &action,
                             int timeoutSeconds)
{
    QStringList arguments{QStringLiteral("action"), QStringLiteral("--pid"), QString::number(pid),
                          QStringLiteral("--action"), action};
    // The role and name flags are passed only when non-empty, leaving the script unfiltered there.
    // The output is ignored, so success is the script's exit status alone.
    if (!role.isEmpty())
        arguments << QStringLiteral("--role") << role;
    if (!namePattern.isEmpty())
        arguments << QStringLiteral("--name") << namePattern;
    QByteArray output;
    return run(arguments, timeoutSeconds, output);
}

const AccessibleNode *ScreenReader::find(const QVector<AccessibleNode> &nodes, const QString &role,
                                         const QString &namePattern)
{
    // Matching is unanchored, so "Del" matches "Delete alarm" unless the pattern anchors itself.
    // An empty pattern is not applied at all.
    const QRegularExpression pattern(namePattern);
    for (const AccessibleNode &node : nodes) {
        if (node.role == role && (namePattern.isEmpty() || pattern.match(node.name).hasMatch()))
            return &node;
    }
    return nullptr;
}

QVector<AccessibleNode> ScreenReader::children(const QVector<AccessibleNode> &nodes, const QList<int> &path)
{
    QVector<AccessibleNode> found;
    for (const AccessibleNode &node : nodes) {
        // Path [0,2] selects nodes of depth 3 that start with 0,2, such as [0,2,1] but not
        // [0,2,1,4]. The empty path gives the depth-1 nodes.
        if (node.depth() == path.size() + 1 && node.path.mid(0, path.size()) == path)
            found.append(node);
    }
    return found;
}

QString ScreenReader::dump(const QVector<AccessibleNode> &nodes)
{
    QString text;
    for (const AccessibleNode &node : nodes)
        text += QString(2 * node.depth(), QLatin1Char(' ')) + node.toString() + QLatin1Char('\n');
    return text;
}
