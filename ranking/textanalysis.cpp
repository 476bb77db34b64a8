#include "textanalysis.h"

#include <QStringList>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace jsic {

namespace {

constexpr char16_t prolongedSoundMark = u'ー';
constexpr char16_t voicedMark = 0x3099;     // combining, as width folding leaves "ﾞ"
constexpr char16_t semiVoicedMark = 0x309A; // "ﾟ"

bool isHiragana(char32_t c)
{
    return c >= 0x3041 && c <= 0x3096;
}

bool isKatakana(char32_t c)
{
    return c >= 0x30A1 && c <= 0x30F6;
}

bool isIdeograph(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF) || c == u'々' || c == u'〆';
}

// Characters that width and case folding leave as they are, the bulk of the content.
bool foldsToItself(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ' || isHiragana(c) ||
           (isKatakana(c) && c != 0x30F4) || (c >= 0x4E00 && c <= 0x9FFF);
}

// Builds folded text one character at a time.
struct Builder
{
    FoldedText out;
    void add(char16_t c, qsizetype origin)
    {
        out.text.append(QChar(c));
        out.origin.push_back(origin);
    }
    FoldedText finish(qsizetype length)
    {
        out.origin.push_back(length);
        return std::move(out);
    }
};

qsizetype lengthOf(const FoldedText &text)
{
    return text.origin.back();
}

// Code points of folded text, which is in the Basic Multilingual Plane except for rare ideographs.
char32_t at(const FoldedText &text, qsizetype i)
{
    const QChar c = text.text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.text.size() && text.text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.text.at(i + 1));
    return c.unicode();
}

// Folds the sentence frames once, as the text they are looked for in is folded.
QStringList foldedList(std::initializer_list<QStringView> words)
{
    QStringList folded;
    for (QStringView word : words)
        folded.append(foldKana(expandIterationMarks(foldWidthAndCase(word))).text);
    return folded;
}

// Words around the business that say nothing of it: who runs it, and the verbs of a sentence
// ("うちは小さな居酒屋をやっています").
const QStringList &sentenceFrames()
{
    // clang-format off
    static const QStringList frames = foldedList({
        u"をやっております", u"をやっています", u"をやってます", u"をやっている", u"をやってる", u"をやる",
        u"をしております", u"をしています", u"をしてます", u"をしている", u"をしてる", u"をする",
        u"を営んでおります", u"を営んでいます", u"を営んでる", u"を営む", u"を経営しています",
        u"を経営している", u"を経営", u"を運営しています", u"を運営", u"を開いています", u"を開業",
        u"をやりたい", u"を始めたい", u"を始めました", u"を始める", u"をやってきました", u"をしてきました",
        u"やっています", u"しています", u"しております", u"営んでいます", u"経営しています",
        u"の仕事をしています", u"の仕事", u"で働いています", u"に勤めています", u"に勤務",
        u"うちの店は", u"うちの会社は", u"うちでは", u"うちは", u"わたしは", u"私は", u"僕は", u"当社は",
        u"弊社は", u"当店は", u"当社では", u"弊社では", u"主に", u"個人で", u"家族で", u"夫婦で", u"一人で",
        u"小さな", u"小さい", u"株式会社", u"有限会社", u"合同会社", u"(株)", u"(有)", u"でございます",
        // the courtesies of a company's or a shop's own description
        u"させていただいております", u"させていただいています", u"させて頂いております", u"させていただきます",
        u"を手がけております", u"を手掛けております", u"を手がけています", u"を手掛けています",
        u"を主たる事業としております", u"を主な事業としております", u"を主な事業としています", u"を事業としております",
        u"お客様のご要望に合わせて", u"お客様のご要望に応じて", u"お客様のニーズに合わせて", u"地域密着で",
        u"地域密着型の", u"創業以来", u"おかげさまで",
        // how the business is organised, not what it does
        u"フランチャイズ加盟店", u"フランチャイズ", u"FC加盟店", u"FC加盟", u"チェーン店", u"チェーン展開",
        // the endings of a verb in the sentence ("米を作っています" -> "米を作")
        u"っております", u"っています", u"っている", u"ってる", u"ております", u"ています", u"ている", u"てます",
    });
    // clang-format on
    return frames;
}

// Frames that end a sentence; looked for only where a word ends.
const QStringList &sentenceEnds()
{
    static const QStringList ends = foldedList({u"です", u"でした", u"ます", u"など", u"等"});
    return ends;
}

// Endings that name the kind of business rather than its trade ("ラーメン屋", "運送会社",
// "居酒屋チェーン").
const QStringList &tradeSuffixes()
{
    static const QStringList suffixes = foldedList({u"業者", u"会社", u"屋", u"店", u"業", u"ショップ", u"チェーン"});
    return suffixes;
}

const QStringList &honorifics()
{
    static const QStringList words = foldedList({u"さん"});
    return words;
}

// The characters of `text` where `keep` is true; `flags`, one per character, follow them.
FoldedText keepWhere(const FoldedText &text, const std::vector<bool> &keep, std::vector<bool> *flags = nullptr)
{
    Builder b;
    std::vector<bool> keptFlags;
    std::vector<bool> katakana;
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        const auto k = static_cast<size_t>(i);
        if (!keep[k])
            continue;
        b.add(text.text.at(i).unicode(), text.originOf(i));
        if (flags)
            keptFlags.push_back((*flags)[k]);
        if (!text.katakana.empty())
            katakana.push_back(text.katakana[k]);
    }
    if (flags)
        *flags = std::move(keptFlags);
    FoldedText kept = b.finish(lengthOf(text));
    kept.katakana = std::move(katakana);
    return kept;
}

bool endsWordAt(const FoldedText &text, qsizetype end)
{
    return end >= text.text.size() || !isWordCharacter(at(text, end));
}

// Latin words that carry no meaning for an industry, in English queries and names alike.
bool isEnglishStopWord(QStringView word)
{
    // clang-format off
    static const QStringList words{
        u"a"_s,       u"an"_s,         u"the"_s,        u"of"_s,      u"and"_s,     u"or"_s,      u"for"_s,
        u"in"_s,      u"on"_s,         u"at"_s,         u"to"_s,      u"with"_s,    u"by"_s,      u"from"_s,
        u"we"_s,      u"i"_s,          u"my"_s,         u"our"_s,     u"us"_s,      u"is"_s,      u"are"_s,
        u"am"_s,      u"be"_s,         u"do"_s,         u"doing"_s,   u"run"_s,     u"own"_s,     u"it's"_s,
        u"company"_s, u"business"_s,   u"firm"_s,       u"etc"_s,     u"other"_s,   u"not"_s,     u"elsewhere"_s,
        u"classified"_s, u"except"_s,  u"n"_s,          u"e"_s,       u"c"_s,       u"small"_s,   u"local"_s,
        u"family"_s,  u"that"_s,       u"which"_s,      u"who"_s,     u"as"_s,      u"such"_s,    u"this"_s,
        u"work"_s,    u"working"_s,    u"job"_s,        u"engaged"_s, u"mainly"_s,  u"various"_s, u"inc"_s,
        u"ltd"_s,     u"co"_s,         u"corp"_s,       u"corporation"_s,
    };
    // clang-format on
    return words.contains(word);
}

// A light English stem: plurals and "-ing" ("dealers" -> "dealer", "repairing" -> "repair").
QString englishStem(QString word)
{
    if (word.endsWith(u"'s"))
        word.chop(2);
    const auto ends = [&word](QStringView ending) { return word.endsWith(ending); };
    if (word.size() > 4 && ends(u"ies"))
        word = word.chopped(3) + u'y';
    else if (ends(u"sses") || ends(u"ches") || ends(u"shes") || ends(u"xes"))
        word.chop(2);
    else if (word.size() > 3 && ends(u"s") && !ends(u"ss") && !ends(u"us") && !ends(u"is"))
        word.chop(1);
    if (word.size() > 5 && ends(u"ing"))
        word.chop(3);
    return word;
}

} // namespace

bool isJapanese(char32_t c)
{
    return isHiragana(c) || (c >= 0x309D && c <= 0x309F) || (c >= 0x30A1 && c <= 0x30FA) ||
           (c >= 0x30FC && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || isIdeograph(c) || c == u'ヶ';
}

bool isWordCharacter(char32_t c)
{
    return isJapanese(c) || QChar::isLetterOrNumber(c);
}

FoldedText foldWidthAndCase(QStringView text)
{
    Builder b;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text[i].unicode();
        if (foldsToItself(unit)) {
            b.add(unit, i);
            ++i;
            continue;
        }
        const qsizetype width =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString folded =
            text.sliced(i, width).toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
        for (QChar c : folded) {
            // A half-width voiced mark joins the kana before it: "ｶﾞ" -> "ガ".
            if ((c == QChar(voicedMark) || c == QChar(semiVoicedMark)) && !b.out.text.isEmpty()) {
                const QString joined = (QString(b.out.text.back()) + c).normalized(QString::NormalizationForm_C);
                if (joined.size() == 1) {
                    b.out.text.back() = joined.front();
                    continue;
                }
            }
            b.add(c.unicode(), i);
        }
        i += width;
    }
    return b.finish(text.size());
}

FoldedText expandIterationMarks(const FoldedText &text)
{
    Builder b;
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        char16_t c = text.text.at(i).unicode();
        const char16_t previous = b.out.text.isEmpty() ? 0 : b.out.text.back().unicode();
        if (c == u'々' && previous != 0 && isIdeograph(previous)) {
            c = previous;
        } else if ((c == u'ゝ' || c == u'ヽ') && (isHiragana(previous) || isKatakana(previous))) {
            c = previous;
        } else if ((c == u'ゞ' || c == u'ヾ') && (isHiragana(previous) || isKatakana(previous))) {
            const QString voiced =
                (QString(QChar(previous)) + QChar(voicedMark)).normalized(QString::NormalizationForm_C);
            c = voiced.size() == 1 ? voiced.front().unicode() : previous;
        }
        b.add(c, text.originOf(i));
    }
    return b.finish(lengthOf(text));
}

FoldedText foldKana(const FoldedText &text, std::vector<bool> *wasKatakana)
{
    Builder b;
    if (wasKatakana)
        wasKatakana->clear();
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        const char16_t c = text.text.at(i).unicode();
        if (c == prolongedSoundMark)
            continue;
        const bool katakana = isKatakana(c);
        b.add(katakana ? static_cast<char16_t>(c - 0x60) : c, text.originOf(i));
        b.out.katakana.push_back(katakana);
    }
    FoldedText folded = b.finish(lengthOf(text));
    if (wasKatakana)
        *wasKatakana = folded.katakana;
    return folded;
}

FoldedText dropSentenceFrames(const FoldedText &text, std::vector<bool> *wasKatakana)
{
    std::vector<bool> keep(static_cast<size_t>(text.text.size()), true);
    const auto drop = [&keep](qsizetype from, qsizetype length) { std::fill_n(keep.begin() + from, length, false); };
    for (const QString &frame : sentenceFrames()) {
        for (qsizetype p = text.text.indexOf(frame); p >= 0; p = text.text.indexOf(frame, p + frame.size()))
            drop(p, frame.size());
    }
    for (const QString &end : sentenceEnds()) {
        for (qsizetype p = text.text.indexOf(end); p >= 0; p = text.text.indexOf(end, p + end.size())) {
            if (p > 0 && endsWordAt(text, p + end.size()))
                drop(p, end.size());
        }
    }
    return keepWhere(text, keep, wasKatakana);
}

// Okurigana and particles: one or two hiragana between two ideographs ("取り付け" -> "取付け",
// "車の修理" -> "車修理"), between a katakana word and an ideograph ("エアコンの取付" ->
// "エアコン取付", as the vocabulary writes it), or after an ideograph at the end of a word
// ("取付け" -> "取付").
// Hiragana that were katakana are a word of their own and stay.
FoldedText dropOkurigana(const FoldedText &text, const std::vector<bool> &wasKatakana)
{
    std::vector<bool> keep(static_cast<size_t>(text.text.size()), true);
    const qsizetype size = text.text.size();
    const auto okurigana = [&](qsizetype i) {
        return isHiragana(text.text.at(i).unicode()) && !wasKatakana[static_cast<size_t>(i)];
    };
    for (qsizetype i = 0; i < size;) {
        if (!okurigana(i)) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < size && okurigana(end))
            ++end;
        const bool afterIdeograph = i > 0 && isIdeograph(text.text.at(i - 1).unicode());
        const bool afterKatakana = i > 0 && wasKatakana[static_cast<size_t>(i - 1)];
        const bool beforeIdeograph = end < size && isIdeograph(text.text.at(end).unicode());
        if (end - i <= 2 &&
            ((afterIdeograph && (beforeIdeograph || endsWordAt(text, end))) || (afterKatakana && beforeIdeograph)))
            std::fill(keep.begin() + i, keep.begin() + end, false);
        i = end;
    }
    return keepWhere(text, keep);
}

FoldedText dropTradeSuffixes(const FoldedText &text)
{
    std::vector<bool> keep(static_cast<size_t>(text.text.size()), true);
    const qsizetype size = text.text.size();
    for (qsizetype start = 0; start < size;) {
        if (!isWordCharacter(at(text, start))) {
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < size && isWordCharacter(at(text, end)))
            ++end;
        qsizetype kept = end;
        const auto strip = [&](const QStringList &endings) {
            for (const QString &ending : endings) {
                if (kept - start - ending.size() >= 2 &&
                    QStringView(text.text).sliced(start, kept - start).endsWith(ending)) {
                    kept -= ending.size();
                    return;
                }
            }
        };
        strip(honorifics());
        strip(tradeSuffixes());
        std::fill(keep.begin() + kept, keep.begin() + end, false);
        start = end;
    }
    return keepWhere(text, keep);
}

qsizetype nounPhraseStart(QStringView text, qsizetype end)
{
    static constexpr QStringView boundaries = u"、。，．,.!?！？「」『』（）()[]　 \t\nはがをにでとも";
    qsizetype start = end;
    while (start > 0 && !boundaries.contains(text[start - 1]))
        --start;
    return start;
}

QString dropCounterparties(QStringView text, QStringList *parties)
{
    // The noun phrase before a marker goes with it.
    const auto phraseStart = [&text](qsizetype end) { return nounPhraseStart(text, end); };
    std::vector<bool> keep(static_cast<size_t>(text.size()), true);
    const auto drop = [&keep](qsizetype from, qsizetype to) {
        std::fill(keep.begin() + from, keep.begin() + to, false);
    };
    // Those it is made for: "病院・診療所向けにＸ線装置を販売", "スマートフォン向けゲームアプリ".
    for (qsizetype p = text.indexOf(u"向け"); p > 0; p = text.indexOf(u"向け", p + 2)) {
        qsizetype end = p + 2;
        if (end < text.size() && QStringView(u"にのでへ").contains(text[end]))
            ++end;
        drop(phraseStart(p), end);
    }
    // Where it goes: "自動車メーカーへ納入", "全国の小売店へ卸す"; へ after a word, not inside one.
    for (qsizetype p = text.indexOf(u'へ'); p > 0; p = text.indexOf(u'へ', p + 1)) {
        if (!isHiragana(text[p - 1].unicode()) && text[p - 1] != u'ー')
            drop(phraseStart(p), p + 1);
    }
    // Whom it sells to, and whom it has work done by: "スーパーに卸しています", "茶商に販売", "個人客に
    // 直送", "建築は工務店に発注し", "縫製工場に委託".
    for (qsizetype p = text.indexOf(u'に'); p >= 0; p = text.indexOf(u'に', p + 1)) {
        static const QStringList sold{u"卸"_s,   u"販売"_s, u"売"_s,   u"納"_s,   u"出荷"_s, u"直送"_s,
                                      u"供給"_s, u"発注"_s, u"外注"_s, u"委託"_s, u"依頼"_s};
        const QStringView after = text.sliced(p + 1);
        if (p > 0 && !isHiragana(text[p - 1].unicode()) &&
            std::any_of(sold.begin(), sold.end(), [&](const QString &verb) { return after.startsWith(verb); }))
            drop(phraseStart(p), p + 1);
    }
    // Where it comes from: "地元農家さんから仕入れた", "取引先から支給された", "酪農家から集めた".
    for (qsizetype p = text.indexOf(u"から"); p > 0; p = text.indexOf(u"から", p + 2)) {
        const QStringView after = text.sliced(p + 2).first(std::min<qsizetype>(4, text.size() - p - 2));
        static const QStringList supplied{u"仕入"_s, u"買"_s, u"購入"_s,   u"調達"_s, u"支給"_s, u"受"_s,
                                          u"預"_s,   u"集"_s, u"引き取"_s, u"引取"_s, u"委託"_s, u"請け"_s};
        if (std::any_of(supplied.begin(), supplied.end(), [&](const QString &verb) { return after.contains(verb); }))
            drop(phraseStart(p), p + 2);
    }
    // Who owns or runs it, which is classified apart from it ("私鉄が経営するデパート"), whom it works
    // for ("ゼネコンの下請で", "市の委託を受けて"), and what it works with ("旋盤やフライス盤のある町工場",
    // "ＣＮＣ旋盤を備え").
    for (QStringView marker :
         {u"が経営する", u"が運営する", u"が営む", u"の経営する", u"の運営する", u"の下請け", u"の下請", u"の委託",
          u"を備え", u"をそろえ", u"を揃え", u"のある", u"を使って", u"を使い", u"を用いて", u"を完備", u"を導入し"}) {
        for (qsizetype p = text.indexOf(marker); p > 0; p = text.indexOf(marker, p + marker.size()))
            drop(phraseStart(p), p + marker.size());
    }
    // The job a person does at the place the answer names: "病院で看護師", "スーパーのレジ打ち".
    static const QStringList jobs{u"看護師"_s,     u"運転手"_s, u"ドライバー"_s, u"レジ打ち"_s, u"レジ"_s,
                                  u"事務員"_s,     u"店員"_s,   u"販売員"_s,     u"配達員"_s,   u"作業員"_s,
                                  u"アルバイト"_s, u"バイト"_s, u"パート"_s,     u"渉外"_s};
    for (const QString &job : jobs) {
        for (qsizetype p = text.indexOf(job); p > 0; p = text.indexOf(job, p + job.size())) {
            const qsizetype end = p + job.size();
            const bool atPlace = text[p - 1] == u'の' || text[p - 1] == u'で';
            const bool endsThere = end == text.size() || QStringView(u"、。，．）)").contains(text[end]) ||
                                   text.sliced(end).startsWith(u"を") || text.sliced(end).startsWith(u"として") ||
                                   text.sliced(end).startsWith(u"です");
            if (atPlace && endsThere)
                drop(p - 1, end);
        }
    }
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (keep[static_cast<size_t>(i)])
            kept += text[i];
        else if (parties && (i == 0 || keep[static_cast<size_t>(i - 1)]))
            parties->append(QString(text[i]));
        else if (parties)
            parties->back() += text[i];
    }
    return kept;
}

QString dropDenials(QStringView text, QStringList *denied)
{
    // Where a clause begins and ends: at a mark, a space, or the が that joins two clauses ("交換は
    // するが", "作っているが").
    static constexpr QStringView boundaries = u"、。，．,.!?！？「」『』（）()[]　 \t\n";
    const auto joins = [&text](qsizetype ga) {
        return text[ga] == u'が' && ga > 0 && QStringView(u"るただす").contains(text[ga - 1]);
    };
    const auto clauseStart = [&](qsizetype end) {
        qsizetype start = end;
        while (start > 0 && !boundaries.contains(text[start - 1]) && !joins(start - 1))
            --start;
        return start;
    };
    const auto clauseEnd = [&](qsizetype start) {
        qsizetype end = start;
        while (end < text.size() && !boundaries.contains(text[end]) && !joins(end))
            ++end;
        return end < text.size() && joins(end) ? end + 1 : end;
    };
    std::vector<bool> keep(static_cast<size_t>(text.size()), true);
    // "販売・製造はしない", "店舗は持たず", "窓口業務なし", "入院の設備はございません".
    static const QStringList denials{u"しない"_s, u"ません"_s, u"せず"_s,   u"ていない"_s, u"ておらず"_s,
                                     u"はない"_s, u"はなく"_s, u"もない"_s, u"がない"_s,   u"わない"_s,
                                     u"わず"_s,   u"たず"_s,   u"たない"_s, u"なし"_s};
    for (const QString &denial : denials) {
        for (qsizetype p = text.indexOf(denial); p >= 0; p = text.indexOf(denial, p + denial.size())) {
            const qsizetype end = p + denial.size();
            // A denial of something said before it; なし as a word of its own, not a pear ("なし園").
            if (p == 0 || (denial == u"なし" && end < text.size() && isWordCharacter(text[end].unicode())))
                continue;
            const qsizetype start = clauseStart(p);
            std::fill(keep.begin() + start, keep.begin() + end, false);
            if (denied)
                denied->append(text.sliced(start, end - start).toString());
        }
    }
    // The whole clause of what is done elsewhere ("販売は本社", "製造は他県の工場", "工場は別の所在地
    // にあり") or only a little ("自分の田んぼも少し作っているが", "肉も少しは売っています").
    static const QStringList asides{u"は本社"_s, u"は他県"_s, u"は他社"_s, u"は別の"_s, u"は親会社"_s,
                                    u"は隣"_s,   u"は外注"_s, u"少し"_s,   u"わずか"_s, u"副業"_s};
    for (const QString &word : asides) {
        for (qsizetype p = text.indexOf(word); p >= 0; p = text.indexOf(word, p + word.size()))
            std::fill(keep.begin() + clauseStart(p), keep.begin() + clauseEnd(p + word.size()), false);
    }
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (keep[static_cast<size_t>(i)])
            kept += text[i];
    }
    return kept;
}

FoldedText foldForMatching(QStringView text, TradeSuffixes suffixes)
{
    // Frames go before okurigana, which would otherwise take their particles.
    std::vector<bool> wasKatakana;
    const FoldedText folded = foldKana(expandIterationMarks(foldWidthAndCase(text)), &wasKatakana);
    const FoldedText framed = dropSentenceFrames(folded, &wasKatakana);
    FoldedText plain = dropOkurigana(framed, wasKatakana);
    return suffixes == TradeSuffixes::Drop ? dropTradeSuffixes(plain) : plain;
}

std::vector<Term> termsOf(const FoldedText &text, SingleCharacters singles)
{
    std::vector<Term> terms;
    const qsizetype size = text.text.size();
    for (qsizetype start = 0; start < size;) {
        const char32_t first = at(text, start);
        const qsizetype firstWidth = QChar::requiresSurrogates(first) ? 2 : 1;
        if (isJapanese(first)) {
            std::vector<qsizetype> starts; // of the run's characters
            qsizetype end = start;
            while (end < size && isJapanese(at(text, end))) {
                starts.push_back(end);
                end += QChar::requiresSurrogates(at(text, end)) ? 2 : 1;
            }
            starts.push_back(end);
            const size_t count = starts.size() - 1;
            const auto katakana = [&text](qsizetype i) {
                return !text.katakana.empty() && text.katakana[static_cast<size_t>(i)];
            };
            size_t wordEnd = 0; // of the katakana word the k-th character is in
            for (size_t k = 0; k < count; ++k) {
                if (k >= wordEnd && katakana(starts[k])) {
                    wordEnd = k;
                    while (wordEnd < count && katakana(starts[wordEnd]))
                        ++wordEnd;
                    if (wordEnd - k > 2)
                        terms.push_back(
                            {text.text.sliced(starts[k], starts[wordEnd] - starts[k]), starts[k], starts[wordEnd]});
                    else
                        wordEnd = k; // a word of two is its one pair
                }
                if (count == 1 || singles == SingleCharacters::Always)
                    terms.push_back({text.text.sliced(starts[k], starts[k + 1] - starts[k]), starts[k], starts[k + 1]});
                if (k + 1 < count)
                    terms.push_back({text.text.sliced(starts[k], starts[k + 2] - starts[k]), starts[k], starts[k + 2],
                                     k + 1 < wordEnd});
            }
            start = end;
        } else if (QChar::isLetterOrNumber(first)) {
            qsizetype end = start;
            while (end < size && !isJapanese(at(text, end)) &&
                   (QChar::isLetterOrNumber(at(text, end)) || text.text.at(end) == u'\''))
                end += QChar::requiresSurrogates(at(text, end)) ? 2 : 1;
            const QString word = text.text.sliced(start, end - start);
            if (!isEnglishStopWord(word))
                terms.push_back({englishStem(word), start, end});
            start = end;
        } else {
            start += firstWidth;
        }
    }
    return terms;
}

} // namespace jsic
