#pragma once

#include <QStringList>

// The program's commands that need no display: `jsic-browser suggest`, `jsic-browser code` and
// `jsic-browser convert`.
// Each takes the arguments after its name (the program's name first) and returns the exit status.
namespace commandline {

int suggest(const QStringList &arguments);
int code(const QStringList &arguments);
int convert(const QStringList &arguments);

} // namespace commandline
