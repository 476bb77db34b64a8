/*
 * Drives the real main window with a seeded stream of random events: typing, input-method commits,
 * keys, shortcuts, clicks, drags, Clear presses and resizes. After each event it checks the
 * window's search rules. step picks and performs one event and returns a description, and the last
 * five descriptions are kept for the failure report. violation checks the box and list states,
 * rebuilds the expected hit list by scanning the table, and returns a message for the first broken
 * rule or an empty string. The WindowControls members and two widgets looked up by object name are
 * used only after find succeeds on the new form.
 */
#include "Unit1.h"

#include "builtin.h"
#include "classificationtable.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;

// Random user events on the real window, from a fixed seed (JSIC_EVENT_SEED picks another,
// JSIC_EVENT_COUNT another number of events). After every event the window keeps the rules of
// its search: at most one box holds text, the list holds at most 201 rows, and while it shows, its
// rows are those of a plain scan of the table for the box's text and the hit count agrees; the list
// of "事業内容から探す" shows exactly while its box holds words, never beside the hit list, and
// the tree takes input only while neither list covers it.
class TestRandomEvents : public QObject, private WindowControls
{
    Q_OBJECT

private Q_SLOTS:
    void keepsTheSearchRules();

private:
    QString step();
    QString violation() const;
    QWidget *anyPane();
    QPoint anyPoint(const QWidget *widget);
    QString anyText();

    QLineEdit *anyBox();

    // Seeded at the start of the test, so the same seed and count replay the same event sequence.
    QRandomGenerator m_random;
    QLineEdit *m_business = nullptr;
    QTableWidget *m_candidates = nullptr;
    const jsic::ClassificationTable &m_table = jsic::builtInTable();
    // Built inside the test slot rather than the constructor, after the application name is set;
    // owned here so it is destroyed with the test object.
    std::unique_ptr<TForm1> m_form;
};

void TestRandomEvents::keepsTheSearchRules()
{
    // qEnvironmentVariableIntValue gives 0 for a non-numeric value, so a malformed JSIC_EVENT_SEED
    // runs with seed 0, not the default.
    const quint32 seed = qEnvironmentVariableIsSet("JSIC_EVENT_SEED")
                             ? static_cast<quint32>(qEnvironmentVariableIntValue("JSIC_EVENT_SEED"))
                             : 20261213u;
    const int count = qEnvironmentVariableIsSet("JSIC_EVENT_COUNT") ? qEnvironmentVariableIntValue("JSIC_EVENT_COUNT")
                                                                     : 2000;
    m_random.seed(seed);
    QCoreApplication::setApplicationName(u"産業分類"_s);
    m_form = std::make_unique<TForm1>(m_table);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // step, violation and the pane pickers dereference the WindowControls members, so the test
    // stops here unless find binds them.
    QVERIFY(find(m_form.get()));
    m_business = m_form->findChild<QLineEdit *>(u"BusinessEdit"_s);
    m_candidates = m_form->findChild<QTableWidget *>(u"CandidateList"_s);
    QVERIFY(m_business && m_candidates);

    // The font-size selector answers a non-integer with a modal error box: close it at once.
    QTimer closer;
    // The slot runs every 5 ms whenever the event loop turns, including inside processEvents and
    // QTest's event delivery, so an error box opened by an event is closed before it can block the
    // loop.
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(5);

    QStringList recent; // the last events, for the report
    for (int n = 1; n <= count; ++n) {
        // A popup menu, for example one opened by a right click, would grab the next input; it is
        // closed before each new event.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        recent.append(step());
        if (recent.size() > 5)
            recent.removeFirst();
        // Lets posted events and deferred updates run before the rules are checked, so the check
        // sees the settled window.
        QApplication::processEvents();
        // The report gives the seed and event number n; rerunning with JSIC_EVENT_SEED set to that
        // seed and JSIC_EVENT_COUNT set to n stops right at the failure.
        if (const QString fault = violation(); !fault.isEmpty())
            QFAIL(qPrintable(u"seed %1, event %2: %3\nlast events:\n  %4"_s.arg(seed).arg(n).arg(fault,
                                                                                           recent.join(u"\n  "_s))));
    }
    qInfo("seed %u: %d events", seed, count);
}

// One random event; returns what it was.
QString TestRandomEvents::step()
{
    // Twelve equally likely outcomes. Typing, keys and single clicks each take two of them (2/12),
    // and resize takes only the default, 11.
    switch (m_random.bounded(12)) {
    case 0:
    case 1: {
        QLineEdit *box = anyBox();
        const QString text = anyText();
        box->setFocus();
        typeText(box, text);
        return box->objectName() + u" typed "_s + text;
    }
    case 2: {
        QLineEdit *box = anyBox();
        const QString text = anyText();
        box->setFocus();
        // Mimics an input method: first a preedit event showing the text with no attributes, then
        // an event with an empty preedit that commits the same text.
        QInputMethodEvent preedit(text, {});
        QApplication::sendEvent(box, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        return box->objectName() + u" input method "_s + text;
    }
    case 3: {
        // Valid sizes are mixed with non-integers, and the non-integers raise the modal error box
        // that the timer closes.
        static const QStringList sizes{u"1"_s, u"4"_s, u"9"_s, u"a"_s, u" "_s, u"$"_s, u"-"_s, u"0"_s};
        QLineEdit *field = ComboBox1->lineEdit();
        field->setFocus();
        // One time in three the old text is selected and replaced; otherwise the new text is
        // inserted at the cursor.
        if (m_random.bounded(3) == 0)
            field->selectAll();
        const QString text = sizes[m_random.bounded(sizes.size())];
        typeText(field, text);
        return u"font size typed "_s + text;
    }
    case 4:
    case 5: {
        static const std::array keys{Qt::Key_Up,        Qt::Key_Down,   Qt::Key_Left,   Qt::Key_Right,
                                     Qt::Key_Home,      Qt::Key_End,    Qt::Key_Backspace, Qt::Key_Tab,
                                     Qt::Key_Escape,    Qt::Key_Return, Qt::Key_PageDown, Qt::Key_F2};
        // NoModifier fills three of the five slots, so plain keys come three times in five.
        static const std::array modifiers{Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::AltModifier,
                                          Qt::ShiftModifier};
        const Qt::Key key = keys[m_random.bounded(static_cast<int>(keys.size()))];
        const Qt::KeyboardModifier modifier = modifiers[m_random.bounded(static_cast<int>(modifiers.size()))];
        // Falls back to the form when nothing has focus, so keyClick always gets a widget.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, key, modifier);
        return u"key %1 (modifier %2) to %3"_s.arg(key).arg(modifier).arg(target->objectName());
    }
    case 6: {
        static const std::array shortcuts{QKeyCombination(Qt::CTRL, Qt::Key_F),
                                          QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_F),
                                          QKeyCombination(Qt::NoModifier, Qt::Key_F1),
                                          QKeyCombination(Qt::CTRL, Qt::Key_E),
                                          QKeyCombination(Qt::CTRL, Qt::Key_C)};
        const QKeyCombination shortcut = shortcuts[m_random.bounded(static_cast<int>(shortcuts.size()))];
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_form.get();
        QTest::keyClick(target, shortcut.key(), shortcut.keyboardModifiers());
        return u"shortcut %1"_s.arg(shortcut.toCombined());
    }
    case 7:
    case 8: {
        QWidget *pane = anyPane();
        // A right click one time in three, and below, a double click one time in four.
        const Qt::MouseButton button = m_random.bounded(3) == 0 ? Qt::RightButton : Qt::LeftButton;
        const QPoint at = anyPoint(pane);
        if (m_random.bounded(4) == 0)
            QTest::mouseDClick(pane, button, {}, at);
        else
            QTest::mouseClick(pane, button, {}, at);
        return u"%1 click on %2 at %3,%4"_s.arg(button).arg(pane->objectName()).arg(at.x()).arg(at.y());
    }
    case 9: {
        QWidget *pane = anyPane();
        const QPoint from = anyPoint(pane);
        const QPoint to = anyPoint(pane);
        QTest::mousePress(pane, Qt::LeftButton, {}, from);
        QTest::mouseMove(pane, to);
        QTest::mouseRelease(pane, Qt::LeftButton, {}, to);
        if (m_random.bounded(2)) // and search for what was selected
            QTest::mouseClick(pane, Qt::RightButton, {}, to);
        return u"drag over %1"_s.arg(pane->objectName());
    }
    case 10:
        QTest::mouseClick(Button1, Qt::LeftButton);
        return u"Clear"_s;
    default: {
        // Width ranges from 200 to 1199 and height from 150 to 799, since bounded excludes its
        // bound.
        const QSize size(200 + m_random.bounded(1000), 150 + m_random.bounded(650));
        m_form->resize(size);
        return u"resize to %1x%2"_s.arg(size.width()).arg(size.height());
    }
    }
}

// Returns the first broken rule as text, or an empty string. The box and visibility rules come
// first, so the row comparison runs only when exactly one search box holds text.
QString TestRandomEvents::violation() const
{
    if (!Edit1->text().isEmpty() && !Edit2->text().isEmpty())
        return u"both search boxes hold text"_s;
    if (!m_business->text().isEmpty() && (!Edit1->text().isEmpty() || !Edit2->text().isEmpty()))
        return u"the business box and a search box hold text"_s;
    // The candidate list must show exactly when the business box has non-space text; for example,
    // typing " " there must leave it hidden.
    if (m_candidates->isVisible() != !m_business->text().trimmed().isEmpty())
        return u"the candidate list shows %1 for \"%2\""_s.arg(m_candidates->isVisible()).arg(m_business->text());
    if (m_candidates->isVisible() && ListView1->isVisible())
        return u"both lists show"_s;
    // Equality is the fault: the tree must be enabled exactly when neither list shows.
    if (TreeView1->isEnabled() == (m_candidates->isVisible() || ListView1->isVisible()))
        return u"the tree takes input: %1, with a list showing: %2"_s.arg(TreeView1->isEnabled())
            .arg(m_candidates->isVisible() || ListView1->isVisible());
    // One row past HitLimit is allowed, which is how an overflowing search shows; the scan below
    // stops at the same count.
    if (ListView1->rowCount() > TForm1::HitLimit + 1)
        return u"the list holds %1 rows"_s.arg(ListView1->rowCount());
    if (!ListView1->isVisible())
        return {};

    // Edit1 searches item names and Edit2 searches descriptions. Checking Edit1 first is enough,
    // because the first rule already ensures only one holds text.
    const bool names = !Edit1->text().isEmpty();
    const QString term = names ? Edit1->text() : Edit2->text();
    if (term.isEmpty())
        return u"the list shows while both boxes are empty"_s;
    QStringList expected;
    // Collects names in table order until HitLimit + 1 have matched, the same cap the list keeps,
    // so rows must equal this list in both content and order.
    for (int i = 0; i < m_table.EntryCount && expected.size() <= TForm1::HitLimit; ++i) {
        if ((names ? m_table.ItemNames[i] : m_table.Descriptions[i]).contains(term))
            expected.append(m_table.ItemNames[i].toString());
    }
    QStringList rows;
    for (int r = 0; r < ListView1->rowCount(); ++r)
        rows.append(ListView1->item(r, 0)->text());
    if (rows != expected)
        return u"%1 rows for \"%2\", a plain scan gives %3"_s.arg(rows.size()).arg(term).arg(expected.size());
    // With at most HitLimit hits the label reads the count; with the one extra row it must read
    // the overflow message.
    const QString label = expected.size() <= TForm1::HitLimit
                              ? u"ヒット件数 ＝ "_s + QString::number(expected.size())
                              : u"ヒット件数が200を超えるので全てを表示できません。"_s;
    if (Label3->text() != label)
        return u"the hit count reads \"%1\" for %2 rows"_s.arg(Label3->text()).arg(rows.size());
    return {};
}

QWidget *TestRandomEvents::anyPane()
{
    // Mouse events go to the item views' viewports, where the views take their clicks, and also to
    // the form itself.
    const std::array<QWidget *, 5> panes{TreeView1->viewport(), ListView1->viewport(), m_candidates->viewport(),
                                         RichEdit1->viewport(), m_form.get()};
    return panes[m_random.bounded(static_cast<int>(panes.size()))];
}

QPoint TestRandomEvents::anyPoint(const QWidget *widget)
{
    // std::max(1, …) keeps the bound of bounded positive, so a zero-size widget gives point 0,0
    // instead of an invalid bound.
    return {m_random.bounded(std::max(1, widget->width())), m_random.bounded(std::max(1, widget->height()))};
}

QLineEdit *TestRandomEvents::anyBox()
{
    // The business box is as likely as either search box, so events can set up the rules that at
    // most one box holds text.
    const std::array<QLineEdit *, 3> boxes{Edit1, Edit2, m_business};
    return boxes[m_random.bounded(static_cast<int>(boxes.size()))];
}

// Search terms: frequent and rare ones, codes, full-width forms, English, brackets, and now and
// then a character from anywhere in the kana and kanji ranges.
QString TestRandomEvents::anyText()
{
    static const QStringList words{u"農"_s,   u"業"_s,    u"、"_s,  u"0111"_s, u"A"_s,     u"ａ"_s,  u"製造"_s,
                                   u"Rice"_s, u"x"_s,     u"["_s,   u"漁業"_s, u"事業所"_s, u"○"_s,  u"1"_s,
                                   u"卸売"_s, u"１２"_s, u"を"_s, u" "_s,    u"業、"_s,  u"ー"_s,
                                   u"ラーメン屋"_s, u"うちは"_s, u"used car"_s};
    // One time in five, a single character is drawn from 0x3041 up to, but not including, 0x9FA0,
    // since the upper bound is exclusive.
    if (m_random.bounded(5) == 0)
        return QString(QChar(static_cast<char16_t>(0x3041 + m_random.bounded(0x9FA0 - 0x3041))));
    // Otherwise one of the fixed words, each equally likely.
    return words[m_random.bounded(words.size())];
}

QTEST_MAIN(TestRandomEvents)
#include "tst_randomevents.moc"
