/*
 * Finds non-overlapping matches of a term through findText, and converts line breaks between the
 * content's CR LF and a text document's paragraph separator. Doing so keeps positions in the two
 * forms counting the same characters.
 */
#include "occurrences.h"

#include "findtext.h"

using namespace Qt::StringLiterals;

namespace jsic {

std::vector<qsizetype> findOccurrences(QStringView text, QStringView term)
{
    std::vector<qsizetype> positions;
    if (term.isEmpty())
        return positions;
    // Each search starts just past the previous match, which keeps matches from overlapping; a
    // negative result ends the loop.
    for (qsizetype p = findText(text, term); p >= 0; p = findText(text, term, p + term.size()))
        positions.push_back(p);
    return positions;
}

QString toDocumentForm(QStringView text)
{
    QString result = text.toString();
    // The pair goes first, so CR LF becomes one separator rather than two.
    result.replace(u"\r\n"_s, QString(QChar::ParagraphSeparator));
    result.replace(u'\r', QChar::ParagraphSeparator);
    result.replace(u'\n', QChar::ParagraphSeparator);
    return result;
}

QString toContentForm(QStringView documentText)
{
    QString result = documentText.toString();
    // Every separator comes back as CR LF, so a lone CR or LF in the original text returns as CR
    // LF.
    result.replace(QChar::ParagraphSeparator, u"\r\n"_s);
    return result;
}

QString toPlatformLineBreaks(QStringView text)
{
    QString result = text.toString();
#ifndef Q_OS_WIN
    // On Windows the CR LF is left as it is.
    result.replace(u"\r\n"_s, u"\n"_s);
#endif
    return result;
}

} // namespace jsic
