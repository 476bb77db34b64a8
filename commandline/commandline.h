#pragma once

#include <QStringList>

#include <functional>

namespace jsic {
class ClassificationTable;
class PreviousRevision;
class Suggester;
} // namespace jsic

// The program's commands that need no display: `jsic-browser suggest`, `jsic-browser code` and
// `jsic-browser convert`.
// Each takes the arguments after its name (the program's name first) and returns the exit status.
namespace commandline {

// What the commands work on, each made when first asked for: main passes the built-in ones.
struct Data
{
    std::function<const jsic::ClassificationTable &()> table;
    std::function<const jsic::Suggester &()> suggester;
    std::function<const jsic::PreviousRevision &()> previous;
};

int suggest(const QStringList &arguments, const Data &data);
int code(const QStringList &arguments, const Data &data);
int convert(const QStringList &arguments, const Data &data);

} // namespace commandline
