/*
 * Builds the help dialog: a read-only plain text view showing the fixed text from text(), in the
 * 13-pixel fixed-pitch gothic font, above one Close button.
 */
#include "helpwindow.h"

#include "fontchoice.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HelpWindow::HelpWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"HelpWindow"_s);
    setWindowTitle(u"使い方"_s);
    // The view is a child of the dialog, so it goes with it; read-only keeps the user from editing
    // the help while it stays open.
    auto *view = new QPlainTextEdit(text(), this);
    view->setObjectName(u"HelpText"_s);
    view->setAccessibleName(u"使い方"_s);
    view->setReadOnly(true);
    view->setFont(fontchoice::gothic(13));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button's role emits rejected, and close() hides a dialog that was shown without
    // exec().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
    // A starting size in pixels; the user can still resize the dialog, and the view takes the
    // extra room because of its stretch of 1.
    resize(560, 520);
}

QString HelpWindow::text()
{
    // Plain text: the ■ lines stand in for headings, and a blank line separates sections, because
    // a plain text edit shows no formatting. The key names here must agree with the shortcuts the
    // window and dialogs define.
    return u"左の木と「項目名検索」「説明文検索」の使い方は、説明欄の初めの項目（日本標準産業分類の一般原則）に"
           u"あります。このほかに次のことができます。\n"
           u"\n"
           u"■ 事業内容から探す（Ctrl+E）\n"
           u"事業の内容を普段の言葉で入力すると（例: ラーメン屋、歯医者、エアコンの取り付け工事、used car "
           u"dealer）、当てはまる産業（細分類）の候補を順に示します。候補の行のツールチップに、選んだ理由が"
           u"あります。↓ で候補の一覧へ、Enter でその産業を木に表示、Esc で消去します。前の改定（第13回）の"
           u"分類コード（例: 6031）を入れると、それが今どの分類に当たるかを示します（推定です）。\n"
           u"\n"
           u"■ ファイルを一括符号化（Ctrl+O）\n"
           u"CSV ファイル（UTF-8 または Shift_JIS）の事業の内容の列を一括で符号化し、元のファイルの隣に"
           u"「名前.coded.csv」として書き出します。自信のない行には「要確認」の印が付きます。元のファイルは"
           u"変えません。\n"
           u"\n"
           u"■ リンクと履歴\n"
           u"説明文の [0113] のような分類コードをクリックすると、その項目を表示します。"
           u"Alt+← と Alt+→（マウスの戻る・進むボタン）で、表示した項目を行き来します。\n"
           u"\n"
           u"■ コピー\n"
           u"木や一覧の項目で Ctrl+C を押すと、コードと名前（例: 0111 米作農業）をコピーします。右クリックの"
           u"メニューで、コード、項目名、説明文、英語名をコピーできます。\n"
           u"\n"
           u"■ キー\n"
           u"Ctrl+F 項目名検索へ　Ctrl+Shift+F 説明文検索へ　Ctrl+E 事業内容から探すへ\n"
           u"↓ 検索欄から一覧へ　Enter 一覧の項目を木に表示　Esc 検索を消去\n"
           u"Ctrl+O ファイルを一括符号化　F1 この説明\n"
           u"\n"
           u"■ 英語名\n"
           u"木や一覧の項目、上の三つの見出しにマウスを置くと、英語名が出ます。\n"
           u"\n"
           u"■ コマンドライン\n"
           u"jsic-browser suggest（文から候補）、jsic-browser code（CSV の一括符号化）、"
           u"jsic-browser convert（前の改定のコード）。それぞれ --help で説明を表示します。\n"_s;
}
