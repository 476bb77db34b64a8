#pragma once

#include <QPoint>

class QWidget;

namespace jsic {
class ClassificationTable;
} // namespace jsic

// The context menu of a tree node or a hit row, at `position` on the screen: コードをコピー,
// 項目名をコピー ("0111 米作農業"), 説明文をコピー (with the system's line breaks) and 英語名をコピー,
// those with nothing to copy disabled.
void popUpCopyMenu(const jsic::ClassificationTable &table, int entry, QWidget *parent, QPoint position);
