#pragma once
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

// Runs a tool and gives its standard output, or nothing when the tool is missing.
inline std::optional<QByteArray> runTool(const QString& tool, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}
