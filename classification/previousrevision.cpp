/*
 * Views the compiled-in previous revision and sorts item indices by code once at construction, so
 * indexOfCode can binary-search them. item slices the code and name from their buffers by offsets
 * and derives the level from the code's length.
 */
#include "previousrevision.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace jsic {

PreviousRevision::PreviousRevision(const PreviousRevisionContent &content)
    : m_codes(content.codes), m_names(content.names), m_codeOffsets(content.codeOffsets),
      m_nameOffsets(content.nameOffsets), m_relations(content.relations)
{
    m_byCode.resize(m_relations.size());
    std::iota(m_byCode.begin(), m_byCode.end(), 0);
    std::sort(m_byCode.begin(), m_byCode.end(), [this](int a, int b) { return item(a).code < item(b).code; });
}

PreviousRevision::Item PreviousRevision::item(int index) const
{
    const auto i = static_cast<size_t>(index);
    const QStringView code = m_codes.sliced(m_codeOffsets[i], m_codeOffsets[i + 1] - m_codeOffsets[i]);
    return {code, m_names.sliced(m_nameOffsets[i], m_nameOffsets[i + 1] - m_nameOffsets[i]),
            static_cast<Relation>(m_relations[i]), code.size() == 1 ? 0 : static_cast<int>(code.size()) - 1};
}

int PreviousRevision::indexOfCode(QStringView code) const
{
    code = code.trimmed();
    // Codes are ASCII: other text is folded first ("１０２４" is "1024").
    QString folded;
    if (std::any_of(code.begin(), code.end(), [](QChar c) { return c.unicode() > 0x7F; })) {
        // NFKC maps full-width digits and letters to ASCII, for example "１０２４" to "1024". folded
        // keeps that string alive while code views it.
        folded = code.toString().normalized(QString::NormalizationForm_KC);
        code = folded;
    }
    const auto found = std::lower_bound(m_byCode.begin(), m_byCode.end(), code,
                                        [this](int index, QStringView c) { return item(index).code < c; });
    return found != m_byCode.end() && item(*found).code == code ? *found : -1;
}

QString relationName(Relation relation)
{
    switch (relation) {
    case Relation::Same:
        return u"同じ"_s;
    case Relation::Renamed:
        return u"名称変更"_s;
    case Relation::Reused:
        return u"別の産業に再使用"_s;
    case Relation::Gone:
        return u"廃止"_s;
    }
    // Reached for a value that none of the cases match.
    return {};
}

} // namespace jsic
