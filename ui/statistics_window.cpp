/*
 * Shows the per-player results of the statistics file as a read-only table and empties that file
 * after a confirmation. The constructor opens the file through OpenStatisticsTelling, which
 * reports trouble on the way, then fills the table, widens the window and settles whether clearing
 * is allowed. Clear writes the file first and refills the table with nothing once the write has
 * succeeded, so that the rows on screen do not vanish while the file still holds them.
 * TellRecordedGame needs no window of this class: it puts the same messages over any parent after
 * a finished game.
 */
#include "ui/statistics_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "storage/file_places.h"
#include "ui/dialogs/on_screen.h"
#include "ui/failure_message.h"
#include "ui/help_window.h"

namespace lumo {

namespace {

// Looks for '/' alone as the separator: "data/games.txt" gives "data", and a bare "games.txt"
// gives ".", the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Only a file that was really set aside lets the statistics start afresh; one that could not be
// read stays as it was, and the message says so.
void TellOpened(const OpenedStatistics& opened, QWidget* parent, const QString& notRead) {
    using Outcome = OpenedStatistics::Outcome;
    // Other outcomes pass in silence, so this can be called after any opening. The headline for an
    // unread file comes from the caller, because what the player loses by it differs.
    if (opened.outcome == Outcome::StartedAfresh)
        ReportFailure(parent,
                      QStringLiteral("Файл статистики повреждён; статистика начата заново."),
                      opened.reason + ". Старый файл сохранён как «" + opened.asidePath + "»");
    else if (opened.outcome == Outcome::NotRead)
        ReportFailure(parent, notRead, opened.reason + ". Файл оставлен как есть");
}

}  // namespace

// The result comes back whatever the outcome, so a caller has to ask Writable() before it writes
// to the file.
OpenedStatistics OpenStatisticsTelling(const std::string& path, QWidget* parent) {
    OpenedStatistics opened = OpenStatistics(path);
    TellOpened(opened, parent, QStringLiteral("Статистика не прочитана."));
    return opened;
}

void TellRecordedGame(const RecordedGame& recorded, QWidget* parent) {
    // One message covers both the unread file and the unrecorded game; the return keeps a second
    // one about saving from following it.
    if (!recorded.opened.Writable()) {
        TellOpened(recorded.opened, parent,
                   QStringLiteral("Статистика не прочитана; эта игра в неё не записана."));
        return;
    }
    // The empty text relies on the check above: an opening that was not read does not get this
    // far. A file set aside and a failed save can still give two messages in a row.
    TellOpened(recorded.opened, parent, {});
    if (!recorded.result)
        ReportFailure(parent,
                      QStringLiteral("Статистика не сохранена; эта игра в неё не записана."),
                      recorded.result.reason);
}

StatisticsWindow::StatisticsWindow(std::string path, QWidget* parent)
    : QDialog(parent), path_(std::move(path)) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Статистика"));
    MarkHelpContext(this, kHelpStatistics);
    table_ = new QTableWidget(0, 6, this);
    table_->setObjectName(QStringLiteral("StatisticsTable"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Игрок"), QStringLiteral("Игр"), QStringLiteral("Проиграно"),
         QStringLiteral("Выиграно партий"), QStringLiteral("Лучший результат"),
         QStringLiteral("Худший результат")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    clear_ = new QPushButton(QStringLiteral("Очистить"), this);
    clear_->setObjectName(QStringLiteral("ClearButton"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    // Return closes the window rather than clearing the statistics, unless the focus is on the
    // other button.
    close->setDefault(true);
    connect(clear_, &QPushButton::clicked, this, &StatisticsWindow::Clear);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(640, 320);
    // The message stands over the parent, since this dialog is not on the screen yet.
    const OpenedStatistics opened = OpenStatisticsTelling(path_, parent);
    Fill(opened.statistics);
    WidenToTheTable();
    // A file that was not read is never written over, not even to empty it.
    clear_->setEnabled(opened.Writable() && !opened.statistics.players.empty());
}

// Can be called again on a filled table: the row count drops surplus rows, and setItem deletes the
// item it replaces and takes ownership of the new one.
void StatisticsWindow::Fill(const Statistics& statistics) {
    table_->setRowCount(static_cast<int>(statistics.players.size()));
    int row = 0;
    for (const PlayerStatistics& p : statistics.players) {
        QString name = QString::fromStdString(p.name);
        // A line break or tab in a name would upset its row, so control characters show as U+FFFD.
        // Only this copy changes; the name in the statistics stays.
        for (QChar& c : name)
            if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
        table_->setItem(row, 0, new QTableWidgetItem(name));
        const QString texts[] = {QString::number(p.games), QString::number(p.lost),
                                 QString::number(p.roundsWon),
                                 QString::fromStdString(ResultText(p.lowestResult)),
                                 QString::fromStdString(ResultText(p.highestResult))};
        // Column 0 holds the name, so the five texts go to columns 1 to 5, in the order of the
        // header labels.
        int column = 1;
        for (const QString& text : texts) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, column++, item);
        }
        ++row;
    }
    clear_->setEnabled(row > 0);
}

// Every column whole without a scroll bar, as far as the screen has room: the computer's names
// and the results with letters are wider than the window's first size.
void StatisticsWindow::WidenToTheTable() {
    // The columns are measured now so that the header length read next already counts the filled
    // rows.
    table_->resizeColumnsToContents();
    // The vertical scroll bar's width is counted even while none shows; otherwise its appearance
    // would bring on a horizontal one.
    const int tableWidth = table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                           table_->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    int wanted = tableWidth + margins.left() + margins.right();
    if (const QScreen* shown = screen()) wanted = std::min(wanted, shown->availableSize().width());
    // The window grows but does not shrink: at a width of 640, a need of 700 widens it and a need
    // of 500 leaves it alone.
    if (wanted > width()) resize(wanted, height());
}

void StatisticsWindow::Clear() {
    const bool yes = confirmClear
                         ? confirmClear()
                         : AskYesNo(this, QStringLiteral("Очистить статистику всех игроков?"),
                                    /*noByDefault=*/true);
    if (!yes) return;
    // The outcome is not looked at here; the write below decides whether clearing worked.
    MakeFolders(FolderOf(path_));
    const FileResult written = ClearStatisticsFile(path_);
    if (!written) {
        // The table and the button stay as they were, so the player can try again.
        ReportFailure(this, QStringLiteral("Статистика не очищена."), written.reason);
        return;
    }
    Fill({});
}

}  // namespace lumo
