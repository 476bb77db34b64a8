#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <variant>

namespace jsic {
class ClassificationTable;
class PreviousRevision;
class Review;
class Suggester;
} // namespace jsic

// The program's commands that need no display: `jsic-browser suggest`, `jsic-browser code`,
// `jsic-browser reference` and `jsic-browser convert`.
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
int reference(const QStringList &arguments, const Data &data);

// `jsic-browser review [--column NAME|NUMBER] [--reference REF.csv] CODED.csv`: the review it opens,
// for the window to show; or, where there is nothing to show (--help, a fault), the exit status.
std::variant<std::unique_ptr<jsic::Review>, int> review(const QStringList &arguments, const Data &data);

} // namespace commandline
