#!/usr/bin/env python3
# Compares the project's ranking of industries with SQLite FTS5 bm25() over the same evidence.
#
# Reads the phrases and query terms that `jsic-evaluate --dump DIR eval/queries.tsv` writes, indexes
# the phrases in an in-memory FTS5 table in two layouts and measures each as jsic-evaluate does:
# the share of queries whose right code comes first and within the first five, by kind, on the
# part tuned on, the part held out and all queries; also the CPU time per query (all rewrites, the
# SQL and the merging; median and mean over queries) and the size of the database. Column weights
# start at the project's field weights and are tuned on the `tune` part only (coordinate ascent
# over a small grid, two rounds); the held-out part then shows what carries over.
#   (a) one row per phrase, one column per field; a code scores by its best row (a-max) or by the
#       sum of its rows (a-sum);
#   (b) one row per industry, each column holding the terms of all its phrases of that field.
# A query is the OR of its terms, each quoted; each rewrite is run too and a code keeps its best.
# The project's figures come from `jsic-evaluate --misses`; its time per query from the CPU time of
# one `jsic-browser suggest` run per query that repeats it REPEAT times, less the start-up.
#
#   mkdir -p /tmp/fts5dump
#   build/tools/jsic-evaluate --dump /tmp/fts5dump eval/queries.tsv
#   python3 tools/fts5-compare.py /tmp/fts5dump [eval/queries.tsv [JSIC_EVALUATE [JSIC_BROWSER]]]
import os, re, sqlite3, statistics, subprocess, sys, time
from collections import defaultdict

FIELDS = ['name', 'example', 'exclusion', 'explanation', 'english', 'vocabulary']
GRID = [0.25, 0.5, 1, 2, 4]
REPEAT = int(os.environ.get('REPEAT', 5000))   # 0: no timing of the project
KINDS = ['english', 'exclusion', 'kana', 'noun', 'okurigana', 'phrase', 'sentence']


def read_dump(folder):
    phrases = []
    for line in open(os.path.join(folder, 'phrases.tsv'), encoding='utf-8'):
        code, field, weight, terms = line.rstrip('\n').split('\t')
        phrases.append((code, int(field), float(weight), terms.split()))
    queries = []
    for line in open(os.path.join(folder, 'queries.tsv'), encoding='utf-8'):
        split, kind, codes, *rewrites = line.rstrip('\n').split('\t')
        queries.append((split, kind, codes.split(','), [r.split() for r in rewrites]))
    return phrases, queries


def check_tokenizer(phrases):
    """Whether unicode61 keeps every term as one token (CJK pairs such as 取付, らめ included)."""
    conn = sqlite3.connect(':memory:')
    conn.execute("create virtual table t using fts5(x, tokenize='unicode61 remove_diacritics 0')")
    conn.execute("create virtual table v using fts5vocab(t, 'row')")
    terms = {t for p in phrases for t in p[3]}
    conn.executemany('insert into t(x) values (?)', [(t,) for t in terms])
    kept = {row[0] for row in conn.execute('select term from v')}
    return '取付' in kept, 'らめ' in kept, sorted(terms - kept)


def build(phrases, layout):
    """An FTS5 table t(code unindexed, six fields); every term becomes an ASCII token t<N>."""
    ids = {}
    tok = lambda terms: ' '.join(ids.setdefault(t, 't%d' % len(ids)) for t in terms)
    start = time.process_time()
    conn = sqlite3.connect(':memory:')
    conn.execute("create virtual table t using fts5(code unindexed, %s, tokenize='unicode61 remove_diacritics 0')"
                 % ', '.join(FIELDS))
    if layout == 'a':
        rows = []
        for code, field, _, terms in phrases:
            cols = [''] * len(FIELDS)
            cols[field] = tok(terms)
            rows.append([code] + cols)
    else:
        by_code = defaultdict(lambda: [[] for _ in FIELDS])
        for code, field, _, terms in phrases:
            by_code[code][field].extend(terms)
        rows = [[code] + [tok(c) for c in cols] for code, cols in sorted(by_code.items())]
    conn.executemany('insert into t values (%s)' % ','.join('?' * (1 + len(FIELDS))), rows)
    conn.execute("insert into t(t) values ('optimize')")
    seconds = time.process_time() - start
    index_bytes = conn.execute('select sum(length(block)) from t_data').fetchone()[0]
    return conn, ids, seconds, len(conn.serialize()), index_bytes


def rank_fts(conn, ids, rewrites, weights, agg, limit=10):
    """Up to `limit` codes, best first: each rewrite's bm25 ranking, a code keeping its best score."""
    best = {}
    sql = ('with m as materialized (select code, bm25(t, 0, %s) s from t where t match ?)'
           ' select code, %s(s) from m group by code order by 2, code limit %d'
           % (', '.join('%g' % w for w in weights), agg, limit))
    for terms in rewrites:
        tokens = [ids[t] for t in dict.fromkeys(terms) if t in ids]
        if not tokens:
            continue
        for code, score in conn.execute(sql, (' OR '.join('"%s"' % t for t in tokens),)):
            best[code] = min(score, best.get(code, 0.0))   # bm25() is lower for better matches
    return [code for code, _ in sorted(best.items(), key=lambda item: (item[1], item[0]))[:limit]]


def place(ranking, codes):
    return next((k for k, code in enumerate(ranking[:5]) if code in codes), -1)


def tally(queries, places, split):
    """{kind: [count, first, within five]} over the queries of `split` (or all), with rows 'all' and
    'Japanese' (every kind but english)."""
    rows = defaultdict(lambda: [0, 0, 0])
    for (s, kind, _, _), p in zip(queries, places):
        if split in (s, 'all'):
            for key in (kind, 'all') + (('Japanese',) if kind != 'english' else ()):
                rows[key][0] += 1
                rows[key][1] += p == 0
                rows[key][2] += 0 <= p < 5
    return rows


def tune(conn, ids, queries, weights, agg, used):
    """Coordinate ascent over GRID, one column at a time, on the `tune` part only: most right first,
    then most within five."""
    tuning = [q for q in queries if q[0] == 'tune']
    def goal(w):
        places = [place(rank_fts(conn, ids, q[3], w, agg, 5), q[2]) for q in tuning]
        return sum(p == 0 for p in places), sum(0 <= p < 5 for p in places)
    best, weights = goal(weights), list(weights)
    for _ in range(2):
        for column in (c for c in range(len(FIELDS)) if used[c]):
            for value in GRID:
                trial = weights[:column] + [value] + weights[column + 1:]
                score = goal(trial)
                if score > best:
                    best, weights = score, trial
    return weights


def time_fts(conn, ids, queries, weights, agg):
    """CPU seconds per query, the least of three runs of it: median and mean over the queries."""
    def once(q):
        start = time.process_time()
        rank_fts(conn, ids, q[3], weights, agg)
        return time.process_time() - start
    per_query = [min(once(q) for _ in range(3)) for q in queries]
    return statistics.median(per_query), statistics.mean(per_query)


def evaluate_places(evaluate, query_file, lines):
    """The project's place (0-4, -1 beyond five) of the right code per query, from jsic-evaluate's
    list of the queries not right first."""
    misses = {}
    for split in ('tune', 'held'):
        out = subprocess.run([evaluate, '--misses', split, query_file], capture_output=True, text=True).stdout
        for m in re.finditer(r'^  miss \((\w+)\) (.*?) -> want \S+ at (\S+);', out, re.M):
            misses[m[1], m[2]] = -1 if m[3] == '-' else int(m[3]) - 1
    return [misses.get((kind, text), 0) for _, kind, text, _ in lines]


def run_project(browser, texts):
    """The project's top five per query; its median and mean CPU seconds per query; the memory
    (max RSS) that loading the table and building its index adds to the process."""
    def run(lines, *options):
        proc = subprocess.Popen([browser, 'suggest', *options], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        proc.stdin.write(''.join(lines).encode('utf-8'))
        proc.stdin.close()
        usage = os.wait4(proc.pid, 0)[2]
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024
    output = subprocess.run([browser, 'suggest'], input='\n'.join(texts) + '\n', capture_output=True,
                            text=True, check=True).stdout
    rankings = [line.split('\t')[1::3] for line in output.splitlines()[1:]]
    empty = [run([]) for _ in range(7)]
    startup = statistics.median(r[0] for r in empty)
    memory = statistics.median(r[1] for r in empty) - statistics.median(run([], '--help')[1] for _ in range(3))
    per_query = [max(0.0, run([t + '\n'] * REPEAT)[0] - startup) / REPEAT for t in texts] if REPEAT else [0]
    return rankings, statistics.median(per_query), statistics.mean(per_query), startup, memory


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1]
    query_file = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, 'eval', 'queries.tsv')
    evaluate = sys.argv[3] if len(sys.argv) > 3 else os.path.join(here, 'build/tools/jsic-evaluate')
    browser = sys.argv[4] if len(sys.argv) > 4 else os.path.join(here, 'build/app/jsic-browser')
    lines = [line.rstrip('\n').split('\t') for line in open(query_file, encoding='utf-8')
             if line.strip() and not line.startswith('#')]
    # The browser first, while this process is small: a child's peak memory counts the parent's.
    rankings, median, mean, startup, memory = run_project(browser, [line[2] for line in lines])
    phrases, queries = read_dump(folder)
    assert [(l[0], l[1], l[3].split(',')) for l in lines] == [q[:3] for q in queries], 'dump of other queries'
    # name -> (places, median s, mean s, note)
    columns = {'project': (evaluate_places(evaluate, query_file, lines), median, mean, '')}
    agree = sum(place(r, q[2]) == p for r, q, p in zip(rankings, queries, columns['project'][0]))
    print('project: jsic-browser places the right code as jsic-evaluate does for %d of %d queries;'
          ' start-up with indexing %.2f s CPU; table and index add %.1f MB to the process'
          % (agree, len(queries), startup, memory / 1e6))
    has_cjk_pair, has_kana_pair, split_terms = check_tokenizer(phrases)
    print('unicode61 keeps 取付: %s, らめ: %s; terms it would change: %d %s (all terms are mapped to t<N> ids)'
          % (has_cjk_pair, has_kana_pair, len(split_terms), ' '.join(split_terms[:5])))
    used = [any(p[1] == c for p in phrases) for c in range(len(FIELDS))]
    start_weights = [max((p[2] for p in phrases if p[1] == c), default=1.0) for c in range(len(FIELDS))]
    for layout, names in (('a', {'a-max': 'min', 'a-sum': 'sum'}), ('b', {'b': 'min'})):
        conn, ids, build_s, db_bytes, index_bytes = build(phrases, layout)
        print('(%s) %d rows, built in %.2f s CPU; database %.2f MB, of which inverted index %.2f MB'
              % (layout, conn.execute('select count(*) from t').fetchone()[0], build_s, db_bytes / 1e6,
                 index_bytes / 1e6))
        for name, agg in names.items():
            tuned = tune(conn, ids, queries, start_weights, agg, used)
            for label, weights in (('', start_weights), ('-tuned', tuned)):
                places = [place(rank_fts(conn, ids, q[3], weights, agg), q[2]) for q in queries]
                median, mean = time_fts(conn, ids, queries, weights, agg)
                columns[name + label] = (places, median, mean, 'weights ' + ' '.join('%g' % w for w in weights))
    postings = sum(len(set(p[3])) for p in phrases)
    print('project: %d phrases, %d distinct terms, %d phrase-term postings (~%.2f MB as 4-byte ids)'
          % (len(phrases), len({t for p in phrases for t in p[3]}), postings, postings * 4 / 1e6))

    print('\nCPU time per query; column weights in the order %s' % ' '.join(FIELDS))
    for name, (_, median, mean, note) in columns.items():
        print('  %-14s per query: median %7.1f us, mean %7.1f us   %s' % (name, median * 1e6, mean * 1e6, note))
    for split, title in (('tune', 'part tuned on'), ('held', 'held-out part'), ('all', 'all queries')):
        print('\nfirst / within 5, %s' % title)
        print('  %-10s %5s' % ('kind', 'n') + ''.join('  %15s' % name for name in columns))
        tallies = {name: tally(queries, c[0], split) for name, c in columns.items()}
        for kind in KINDS + ['Japanese', 'all']:
            n = next(iter(tallies.values()))[kind][0]
            cells = ''.join('  %6.0f%% %6.0f%%' % (100 * t[kind][1] / n, 100 * t[kind][2] / n)
                            for t in tallies.values())
            print('  %-10s %5d%s' % (kind, n, cells))


if __name__ == '__main__':
    main()
