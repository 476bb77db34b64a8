/*
 * Builds a context menu whose four actions each copy one text of the entry to the clipboard.
 */
#include "copymenu.h"

#include "classificationtable.h"
#include "occurrences.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

using namespace Qt::StringLiterals;

void popUpCopyMenu(const jsic::ClassificationTable &table, int entry, QWidget *parent, QPoint position)
{
    const auto copy = [](QString text) { QGuiApplication::clipboard()->setText(text); };
    auto *menu = new QMenu(parent);
    // popup() returns at once and nothing else keeps the menu, so it deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString code = table.code(entry).toString();
    // Each text is read when the menu opens and captured by value, so an action copies what the
    // entry held then.
    menu->addAction(u"コードをコピー"_s, menu, [copy, code] { copy(code); })->setEnabled(!code.isEmpty());
    const QString name = table.nodeText(entry).toString();
    menu->addAction(u"項目名をコピー"_s, menu, [copy, name] { copy(name); });
    const QString description = jsic::toPlatformLineBreaks(table.Descriptions[entry]);
    menu->addAction(u"説明文をコピー"_s, menu, [copy, description] { copy(description); });
    const QString english = table.EnglishNames[entry].toString();
    menu->addAction(u"英語名をコピー"_s, menu, [copy, english] { copy(english); })->setEnabled(!english.isEmpty());
    menu->popup(position);
}
