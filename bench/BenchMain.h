#pragma once
// Start of a window benchmark: the offscreen platform unless another is chosen
// (scripts/bench.sh chooses the real one under Xvfb), the program's own default log,
// the application object and the header lines.

#include <QApplication>
#include <QStringList>

#include <memory>

std::unique_ptr<QApplication> StartWindowBench(int &argc, char **argv, const QString &title);

// The value after `option` on the command line, or `fallback`.
QString OptionValue(const QStringList &arguments, const QString &option, const QString &fallback);
