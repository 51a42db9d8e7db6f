/*
 * Builds the table window's three menus from lists of items and gives other code a way to reach
 * their actions by name. Choosing an item either calls the window directly or hands the call to
 * the frame's RunCommand. The menus also count how many of them are open, and each one that closes
 * tells the frame to go on. The object names set while the menus are built are the keys for later
 * lookups, so a command can be found only after its menu has been added.
 */
#include "ui/table_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "ui/table_window.h"

namespace lumo {

TableMenu::TableMenu(TableWindow& window, TableFrame& frame)
    : QObject(&window), window_(window), frame_(frame) {
    // One menu row. A null name makes a separator, and an empty run leaves the action unconnected,
    // as for FoldScores, which is wired separately below.
    struct Item {
        const char* name;
        const char* text;
        QKeySequence key;
        std::function<void()> run;
    };
    auto addMenu = [this](const QString& title, std::initializer_list<Item> items) {
        QMenu* menu = window_.menuBar()->addMenu(title);
        // An open menu holds the computers at their next move boundary.
        connect(menu, &QMenu::aboutToShow, this, [this] { ++menusOpen_; });
        connect(menu, &QMenu::aboutToHide, this, [this] {
            // The count drops before GoOnWhenFree is called, so that call already finds this menu
            // closed. If a second menu opens before the first hides, the count goes 1, 2, 1 and
            // still shows one open.
            menusOpen_ = std::max(0, menusOpen_ - 1);
            frame_.GoOnWhenFree();
        });
        for (const Item& item : items) {
            if (item.name == nullptr) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(QString::fromLatin1(item.name));
            action->setShortcut(item.key);
            action->setShortcutContext(Qt::WindowShortcut);
            if (item.run) connect(action, &QAction::triggered, &window_, item.run);
        }
    };
    // The commands that open a dialog or change the game wait for a move boundary; a close
    // waits by itself, and the help opens beside the table at once.
    auto held = [&window = window_, &frame = frame_](void (TableWindow::*command)()) {
        // The command pointer is copied because this closure outlives the call to held; the
        // references name the window and the frame themselves, not locals of the constructor.
        return [&window, &frame, command] {
            frame.RunCommand([&window, command] { (window.*command)(); });
        };
    };
    addMenu(
        QStringLiteral("Игра"),
        {{"NewGame", "Начать новую игру", Qt::Key_F2, held(&TableWindow::NewGame)},
         {"EndGame", "Закончить игру", Qt::Key_F3, held(&TableWindow::EndGame)},
         {nullptr, nullptr, {}, {}},
         {"Advise", "Совет", Qt::Key_F4, held(&TableWindow::Advise)},
         {nullptr, nullptr, {}, {}},
         {"SaveGame", "Сохранить игру", {}, held(&TableWindow::SaveGame)},
         {"LoadGame", "Загрузить игру", {}, held(&TableWindow::LoadGame)},
         {"ResumeOtherGame", "Продолжить другую игру…", {}, held(&TableWindow::ResumeOtherGame)},
         {nullptr, nullptr, {}, {}},
         {"ShowStatistics", "Статистика", {}, held(&TableWindow::ShowStatistics)},
         {nullptr, nullptr, {}, {}},
         {"OpenNetworkTable", "Открыть стол по сети…", {}, held(&TableWindow::OpenNetworkTable)},
         {"JoinNetworkTable", "Подключиться к столу…", {}, held(&TableWindow::JoinNetworkTable)},
         {"LeaveNetworkTable", "Покинуть стол", {}, held(&TableWindow::LeaveNetworkTable)},
         {nullptr, nullptr, {}, {}},
         {"Quit", "Выход", Qt::Key_F10, [this] { window_.Quit(); }}});
    addMenu(QStringLiteral("Настройки"),
            {{"ChoosePlayers", "Игроки", Qt::Key_F6, held(&TableWindow::ChoosePlayers)},
             {"ChooseParameters", "Параметры", Qt::Key_F7, held(&TableWindow::ChooseParameters)},
             {"FoldScores", "Свернуть таблицу очков", Qt::Key_F8, {}},
             {nullptr, nullptr, {}, {}},
             {"SaveSettings", "Сохранить", Qt::Key_F9, held(&TableWindow::SaveSettings)}});
    addMenu(QStringLiteral("Помощь"),
            {{"ShowRules", "Правила игры", {}, [this] { window_.ShowRules(); }},
             {"ShowAbout", "Информация", {}, held(&TableWindow::ShowAbout)}});
    // An item's run takes no argument, so the checked state needs its own connection here.
    QAction* fold = Command("FoldScores");
    fold->setCheckable(true);
    connect(fold, &QAction::triggered, &window_,
            [this](bool folded) { window_.FoldScores(folded); });
    // The desktop's keys besides the game's own.
    Command("NewGame")->setShortcuts(
        {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_N)});
    // setShortcuts replaces the whole list, so F10 is given again beside Ctrl+Q.
    Command("Quit")->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_Q)});
}

QAction* TableMenu::Command(const char* name) const {
    // The search goes down through the window's descendants, which takes in the menus' actions; an
    // unknown name gives null.
    return window_.findChild<QAction*>(QString::fromLatin1(name));
}

void TableMenu::SetCommandEnabled(const char* name, bool enabled) {
    QAction* action = Command(name);
    if (action == nullptr) return;
    action->setEnabled(enabled);
}

}  // namespace lumo
