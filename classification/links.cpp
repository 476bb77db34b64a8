/*
 * Finds bracketed code runs in text and resolves them against the table, then the previous
 * revision. bracketedCodes tracks the last opening bracket on the current line. At a closing
 * bracket it splits the inside into runs of ASCII letters and digits. findLinks keeps the runs
 * that name a current item, or failing that, a previous one.
 */
#include "links.h"

#include "classificationtable.h"
#include "previousrevision.h"

namespace jsic {

namespace {

bool opensBracket(QChar c)
{
    return c == u'[' || c == u'［';
}

bool closesBracket(QChar c)
{
    return c == u']' || c == u'］';
}

bool endsLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

bool isCodeCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

qsizetype firstBracket(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (opensBracket(text[i]))
            return i;
    }
    return -1;
}

std::vector<CodeSpan> bracketedCodes(QStringView text)
{
    std::vector<CodeSpan> codes;
    const qsizetype size = text.size();
    qsizetype open = -1; // the inside of the bracket being read begins after this
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (opensBracket(c)) {
            // A later opening bracket restarts the inside, so in "[a[0111]" only 0111 is read.
            open = i;
        } else if (endsLine(c)) {
            // A line break discards an unclosed bracket, so a bracket never spans lines.
            open = -1;
        } else if (closesBracket(c) && open >= 0) {
            for (qsizetype p = open + 1; p < i;) {
                if (!isCodeCharacter(text[p])) {
                    ++p;
                    continue;
                }
                const qsizetype start = p;
                while (p < i && isCodeCharacter(text[p]))
                    ++p;
                codes.push_back({start, p - start});
            }
            // Resetting here means a stray closing bracket after this one reads nothing.
            open = -1;
        }
    }
    return codes;
}

std::vector<Link> findLinks(QStringView text, const ClassificationTable &table, const PreviousRevision *previous)
{
    std::vector<Link> links;
    for (const CodeSpan &span : bracketedCodes(text)) {
        const QStringView code = text.sliced(span.position, span.length);
        if (const int entry = table.entryOfCode(code); entry >= 0)
            links.push_back({span.position, span.length, entry});
        else if (const int old = previous ? previous->indexOfCode(code) : -1; old >= 0)
            links.push_back({span.position, span.length, -1, old});
    }
    return links;
}

} // namespace jsic
