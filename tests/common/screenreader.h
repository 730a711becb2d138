// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef SCREENREADER_H
#define SCREENREADER_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// One node of a program's accessibility tree as the reader got it.
struct AccessibleNode
{
    // Child indices from the application's node, which has the empty path.
    QList<int> path;
    QString role;
    QString name;
    QString description;
    QStringList states;
    QStringList actions;

    int depth() const { return path.size(); }
    bool hasState(const QString &state) const { return states.contains(state); }
    // "role "name" (description) [states] {actions}", for failure messages.
    QString toString() const;
};

// Reads a program's accessibility tree from outside, through AT-SPI as a
// screen reader does (Debian's python3 with pyatspi), and runs actions by
// name. Needs the AtSpiBus of the test's private session bus.
class ScreenReader
{
public:
    // Waits (timeout in seconds) until the program with that process id is
    // registered and, when untilText is given, until one of its nodes has a
    // name or description matching that regular expression; then its nodes,
    // depth first.
    // Empty with error() set when that did not happen in time.
    QVector<AccessibleNode> tree(qint64 pid, const QString &untilText = QString(), int timeoutSeconds = 60);
    // Runs the action of that name (case ignored) on the first node of the
    // role (any when empty) whose name matches namePattern (any when empty).
    bool runAction(qint64 pid, const QString &role, const QString &namePattern, const QString &action,
                   int timeoutSeconds = 60);
    QString error() const { return m_error; }

    // The first node of the role whose name matches namePattern, or null.
    static const AccessibleNode *find(const QVector<AccessibleNode> &nodes, const QString &role,
                                      const QString &namePattern = QString());
    // The children of the node at that path.
    static QVector<AccessibleNode> children(const QVector<AccessibleNode> &nodes, const QList<int> &path);
    // Every node, one per line, indented by depth.
    static QString dump(const QVector<AccessibleNode> &nodes);

private:
    bool run(const QStringList &arguments, int timeoutSeconds, QByteArray &output);

    QString m_error;
};

#endif
